#include "engine/settings/SettingsStore.h"

#include "engine/log/Debug.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Marks a database as ours, so another program's SQLite file is not taken for saved settings.
constexpr int kApplicationId = 0x54445331;  // "TDS1"
constexpr int kSchemaVersion = 1;

// Why a file could not be opened. `unreadable` means the file itself is bad and may be moved
// aside; otherwise the file may be fine and must be left alone.
struct OpenProblem {
    bool unreadable;
    std::string reason;
};

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void Throw(sqlite3* db, int rc) { throw OpenProblem{IsDamage(rc), sqlite3_errmsg(db)}; }

// A statement used while opening; failures become OpenProblem.
class Query {
public:
    Query(sqlite3* db, const char* sql) : db_(db) {
        if (int rc = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); rc != SQLITE_OK) Throw(db, rc);
    }
    ~Query() { sqlite3_finalize(statement_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // True while there is a row.
    bool Step() {
        int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Throw(db_, rc);
    }
    sqlite3_stmt* Get() const { return statement_; }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }
    sqlite3_int64 Int(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

sqlite3_int64 SingleInt(sqlite3* db, const char* sql) {
    Query query(db, sql);
    return query.Step() ? query.Int(0) : 0;
}

void Exec(sqlite3* db, const char* sql) {
    if (int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK) Throw(db, rc);
}

void CreateSchema(sqlite3* db) {
    // PRAGMA takes no bound parameters; these are our own constants.
    const std::string sql =
        "BEGIN;"
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";"
        "COMMIT;";
    Exec(db, sql.c_str());
}

void CheckSchema(sqlite3* db) {
    sqlite3_int64 applicationId = SingleInt(db, "PRAGMA application_id");
    if (applicationId != kApplicationId) {
        throw OpenProblem{true, "it is not a settings database (application id " + std::to_string(applicationId) + ")"};
    }
    sqlite3_int64 version = SingleInt(db, "PRAGMA user_version");
    if (version != kSchemaVersion) {
        throw OpenProblem{true, "it has settings format " + std::to_string(version) + ", this build reads format " +
                                    std::to_string(kSchemaVersion)};
    }
    Query columns(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid");
    std::string names;
    while (columns.Step()) names += columns.Text(0) + ",";
    if (names != "key,type,value,") throw OpenProblem{true, "its settings table has the wrong columns"};
}

template <class Cache>
void LoadEntries(sqlite3* db, Cache& cache) {
    Query rows(db, "SELECT key, type, value FROM settings");
    while (rows.Step()) {
        sqlite3_stmt* row = rows.Get();
        std::string key = rows.Text(0);
        int valueType = sqlite3_column_type(row, 2);
        auto bad = [&] { return OpenProblem{true, "the entry '" + key + "' does not hold a valid value"}; };
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) throw bad();
        switch (rows.Int(1)) {
            case static_cast<int>(SettingType::Int): {
                sqlite3_int64 value = rows.Int(2);
                if (valueType != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min() ||
                    value > std::numeric_limits<std::int32_t>::max()) {
                    throw bad();
                }
                cache.emplace(std::move(key), static_cast<std::int32_t>(value));
                break;
            }
            case static_cast<int>(SettingType::Float):
                // SQLite keeps a NaN as NULL.
                if (valueType == SQLITE_NULL) {
                    cache.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
                } else if (valueType == SQLITE_FLOAT) {
                    cache.emplace(std::move(key), static_cast<float>(sqlite3_column_double(row, 2)));
                } else {
                    throw bad();
                }
                break;
            case static_cast<int>(SettingType::String):
                if (valueType != SQLITE_TEXT) throw bad();
                cache.emplace(std::move(key), rows.Text(2));
                break;
            default: throw bad();
        }
    }
}

// Opens `file` and fills `cache`, or throws OpenProblem with the connection closed again.
template <class Cache>
sqlite3* OpenDatabase(const std::filesystem::path& file, Cache& cache) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        throw OpenProblem{existed && (rc & 0xff) == SQLITE_CANTOPEN, reason};
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Another copy of the game holding the file briefly should not count as a failure.
    sqlite3_busy_timeout(db.get(), 2000);

    {
        Query check(db.get(), "PRAGMA quick_check");
        if (check.Step() && check.Text(0) != "ok") throw OpenProblem{true, "it is damaged: " + check.Text(0)};
    }

    bool fresh = SingleInt(db.get(), "SELECT count(*) FROM sqlite_master") == 0 &&
                 SingleInt(db.get(), "PRAGMA application_id") == 0 && SingleInt(db.get(), "PRAGMA user_version") == 0;
    if (!fresh) CheckSchema(db.get());

    // WAL: a commit is in the journal file when the call returns, so it survives the process
    // dying. NORMAL skips the per-commit fsync (that only guards against power loss); Flush()
    // checkpoints, which syncs the journal and the database.
    {
        Query mode(db.get(), "PRAGMA journal_mode = WAL");
        if (mode.Step() && mode.Text(0) != "wal") {
            Debug::LogWarning("[SettingsStore] " + file.string() + " cannot use a WAL journal here (mode " +
                              mode.Text(0) + ")");
        }
    }
    Exec(db.get(), "PRAGMA synchronous = NORMAL");

    if (fresh) CreateSchema(db.get());
    LoadEntries(db.get(), cache);
    return db.release();
}

std::filesystem::path WithSuffix(std::filesystem::path path, std::string_view suffix) {
    path += std::string(suffix);
    return path;
}

// Moves `file` and its journal to FILE.corrupt-YYYYmmdd-HHMMSS[-N]. The journal goes along
// because a stale journal left beside a new database would be replayed into it.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path base = WithSuffix(file, std::string(".corrupt-") + stamp);

    std::error_code ec;
    std::filesystem::path target = base;
    for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(WithSuffix(target, "-wal"), ec); ++n) {
        target = WithSuffix(base, "-" + std::to_string(n));
    }
    std::filesystem::rename(file, target, ec);
    if (ec) throw std::system_error(ec, "cannot rename it to " + target.string());
    for (const char* journal : {"-wal", "-journal"}) {
        if (std::filesystem::exists(WithSuffix(file, journal), ec)) {
            std::filesystem::rename(WithSuffix(file, journal), WithSuffix(target, journal), ec);
            if (ec) throw std::system_error(ec, "cannot move its journal " + WithSuffix(file, journal).string());
        }
    }
    std::filesystem::remove(WithSuffix(file, "-shm"), ec);
    return target;
}

const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

// The value under `key` when it is a T; null when the key is missing or holds another type.
template <class T, class Cache>
const T* Find(const Cache& cache, std::string_view key) {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

std::unique_ptr<SettingsStore> SettingsStore::OpenInDir(const std::filesystem::path& dataDir) {
    return std::make_unique<SettingsStore>(dataDir / kFileName);
}

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::Open() {
    const std::string keptInMemory = " Settings are kept in memory only and will not be saved.";
    try {
        db_ = OpenDatabase(file_, cache_);
    } catch (const OpenProblem& problem) {
        cache_.clear();
        if (!problem.unreadable) {
            Debug::LogError("[SettingsStore] Cannot open the saved settings file " + file_.string() + " (" +
                            problem.reason + "). The file is left untouched." + keptInMemory);
            return;
        }
        try {
            movedAsideTo_ = MoveAside(file_);
        } catch (const std::exception& e) {
            Debug::LogError("[SettingsStore] The saved settings file " + file_.string() + " cannot be read (" +
                            problem.reason + ") and could not be moved aside (" + e.what() + ")." + keptInMemory);
            return;
        }
        Debug::LogError("[SettingsStore] The saved settings file " + file_.string() + " cannot be read (" +
                        problem.reason + "). It was moved to " + movedAsideTo_->string() +
                        " and the settings start from their defaults.");
        try {
            db_ = OpenDatabase(file_, cache_);
        } catch (const OpenProblem& again) {
            cache_.clear();
            Debug::LogError("[SettingsStore] Cannot create a new settings file " + file_.string() + " (" +
                            again.reason + ")." + keptInMemory);
            return;
        }
    }
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        return statement;
    };
    upsert_ = prepare(
        "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    delete_ = prepare("DELETE FROM settings WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM settings");
    if (!upsert_ || !delete_ || !deleteAll_) {
        Debug::LogError("[SettingsStore] Cannot prepare the statements for " + file_.string() + " (" +
                        sqlite3_errmsg(db_) + ")." + keptInMemory);
        Close();
    }
}

void SettingsStore::Close() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SettingsStore::Run(sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

bool SettingsStore::ReportFailure(const std::string& what) const {
    Debug::LogError("[SettingsStore] Cannot " + what + " in " + file_.string() + " (" + sqlite3_errmsg(db_) + ").");
    return false;
}

bool SettingsStore::Write(std::string_view key, SettingValue value) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        it = cache_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (!db_) return true;

    const SettingValue& stored = it->second;
    sqlite3_bind_text(upsert_, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(stored.index()));
    if (const auto* i = std::get_if<std::int32_t>(&stored)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&stored)) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(stored);
        sqlite3_bind_text(upsert_, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Run(upsert_) || ReportFailure("save '" + std::string(key) + "'");
}

bool SettingsStore::SetInt(std::string_view key, std::int32_t value) { return Write(key, value); }

bool SettingsStore::SetFloat(std::string_view key, float value) { return Write(key, value); }

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, std::string(value));
}

bool SettingsStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return true;
    cache_.erase(it);
    if (!db_) return true;
    sqlite3_bind_text(delete_, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(delete_) || ReportFailure("delete '" + std::string(key) + "'");
}

bool SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    cache_.clear();
    if (!db_) return true;
    return Run(deleteAll_) || ReportFailure("delete every setting");
}

bool SettingsStore::Flush() {
    std::lock_guard lock(mutex_);
    if (!db_) return true;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Debug::LogError("[SettingsStore] Cannot flush " + file_.string() + " to the disk (" + sqlite3_errmsg(db_) + ").");
    return false;
}

std::optional<SettingValue> SettingsStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto* value = Find<std::int32_t>(cache_, key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto* value = Find<float>(cache_, key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const auto* value = Find<std::string>(cache_, key);
    return value ? *value : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return cache_.find(key) != cache_.end();
}

std::vector<SettingEntry> SettingsStore::Entries() const {
    std::lock_guard lock(mutex_);
    std::vector<SettingEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) entries.push_back({key, value});
    return entries;
}

std::size_t SettingsStore::Size() const {
    std::lock_guard lock(mutex_);
    return cache_.size();
}

}  // namespace engine
