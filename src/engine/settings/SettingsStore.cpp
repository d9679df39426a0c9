/*
 * Keeps settings in a memory cache and writes changes through to a SQLite file. Opening checks the
 * file, fills the cache and ends with a writable database, a one-time read with nothing written
 * back, or memory only. Reads use the cache alone. A set or delete updates the cache, joins the
 * pending changes and is committed at once; if that fails it stays pending and a background thread
 * retries. One mutex guards the cache and the pending changes. Closing stops the thread, tries one
 * last commit and releases the database.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/log/Debug.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Marks a database as ours, so another program's SQLite file is not taken for saved settings.
constexpr int kApplicationId = 0x54445331;  // "TDS1"
constexpr int kSchemaVersion = 1;

// Why a file could not be opened, and so what may be done about it.
struct OpenProblem {
    enum Kind {
        Damaged,      // the file itself is bad: it may be moved aside
        NotWritable,  // the file may be fine but cannot be written here: read it, write nothing
        Other,        // anything else (locked, say): leave the file alone
    };
    Kind kind;
    std::string reason;
};

// The low byte of an extended SQLite code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
// 0xff is 10, SQLITE_IOERR. Only the two codes that condemn the content itself give Damaged,
// because Open moves such a file away.
OpenProblem::Kind KindOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return OpenProblem::Damaged;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR: return OpenProblem::NotWritable;
        default: return OpenProblem::Other;
    }
}

// The message is copied into the exception here, since the connection that owns the text is closed
// while the exception unwinds.
[[noreturn]] void Throw(sqlite3* db, int rc) { throw OpenProblem{KindOf(rc), sqlite3_errmsg(db)}; }

// A statement used while opening; failures become OpenProblem.
class Query {
public:
    Query(sqlite3* db, const char* sql) : db_(db) {
        // A constructor that throws gets no destructor call, but SQLite leaves the statement null
        // when preparing fails, so nothing leaks.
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
        // The byte count is asked for after the text, because fetching the text may convert the
        // value and change its length. Using the count keeps zero bytes inside a string.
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

// One transaction, so a crash leaves either an empty database, which the next start treats as
// fresh, or a complete one. The value column has no declared type, so SQLite keeps each value in
// the form it was bound; LoadEntries depends on that to check types.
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

// Each mismatch is reported as Damaged, so on a writable open the file is moved aside and a new
// one is started. That includes a settings format newer or older than kSchemaVersion: raising the
// constant without a conversion step sets existing files aside.
void CheckSchema(sqlite3* db) {
    sqlite3_int64 applicationId = SingleInt(db, "PRAGMA application_id");
    if (applicationId != kApplicationId) {
        throw OpenProblem{OpenProblem::Damaged,
                          "it is not a settings database (application id " + std::to_string(applicationId) + ")"};
    }
    sqlite3_int64 version = SingleInt(db, "PRAGMA user_version");
    if (version != kSchemaVersion) {
        throw OpenProblem{OpenProblem::Damaged, "it has settings format " + std::to_string(version) +
                                                    ", this build reads format " + std::to_string(kSchemaVersion)};
    }
    // Joins the column names in table order, each followed by a comma, so a missing, extra or
    // reordered column changes the string.
    Query columns(db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid");
    std::string names;
    while (columns.Step()) names += columns.Text(0) + ",";
    if (names != "key,type,value,") throw OpenProblem{OpenProblem::Damaged, "its settings table has the wrong columns"};
}

// How a stored value is described in messages: "text 'lots'", "integer 9999999999", "null".
std::string Describe(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: return "integer " + std::to_string(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT: return "number " + std::to_string(sqlite3_column_double(row, column));
        case SQLITE_NULL: return "null";
        case SQLITE_BLOB: return "binary data";
        default: break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    std::string value = text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, column))) : "";
    if (value.size() > 40) value = value.substr(0, 40) + "...";
    return "text '" + value + "'";
}

// Fills `cache` with every valid row. A row that does not hold a valid value of its type is
// logged with its key and left out, so the key reads as its default; the others still load.
template <class Cache>
void LoadEntries(sqlite3* db, const std::filesystem::path& file, Cache& cache) {
    Query rows(db, "SELECT key, type, value FROM settings");
    while (rows.Step()) {
        sqlite3_stmt* row = rows.Get();
        const std::string key = rows.Text(0);
        const int valueType = sqlite3_column_type(row, 2);
        auto skip = [&](std::string_view wanted) {
            Debug::LogError("[SettingsStore] " + file.string() + ": the saved '" + key + "' does not hold " +
                            std::string(wanted) + " (found " + Describe(row, 2) +
                            "); it is left out and reads as its default");
        };
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            skip("a value under a text key");
            continue;
        }
        switch (rows.Int(1)) {
            case static_cast<int>(SettingType::Int): {
                // Read as 64 bits and checked before narrowing: 9999999999 cast straight to 32
                // bits would turn into 1410065407.
                const sqlite3_int64 value = rows.Int(2);
                if (valueType != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min() ||
                    value > std::numeric_limits<std::int32_t>::max()) {
                    skip("a 32-bit integer");
                    break;
                }
                cache.emplace(key, static_cast<std::int32_t>(value));
                break;
            }
            case static_cast<int>(SettingType::Float):
                // SQLite keeps a NaN as NULL.
                if (valueType == SQLITE_NULL) {
                    cache.emplace(key, std::numeric_limits<float>::quiet_NaN());
                } else if (valueType == SQLITE_FLOAT) {
                    // RunUpsert widens a float to a double, which is exact, so narrowing gives
                    // back the same float.
                    cache.emplace(key, static_cast<float>(sqlite3_column_double(row, 2)));
                } else {
                    skip("a float");
                }
                break;
            case static_cast<int>(SettingType::String):
                if (valueType != SQLITE_TEXT) {
                    skip("a string");
                    break;
                }
                cache.emplace(key, rows.Text(2));
                break;
            default: skip("a value of a known type (type " + std::to_string(rows.Int(1)) + ")");
        }
    }
}

enum class Mode {
    ReadWrite,
    ReadOnly,
    // Read-only, and the file taken as it is: for a folder where not even the journal's shared
    // memory can be created. Changes still in the journal are not seen.
    Immutable,
};

// file:PATH?immutable=1, with the path escaped as a URI wants.
std::string ImmutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the ending zero: a space becomes %20.
            // Escaping also stops a ? or # in the path from ending the file name early.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

// Opens `file` and fills `cache`, or throws OpenProblem with the connection closed again.
template <class Cache>
sqlite3* OpenDatabase(const std::filesystem::path& file, Cache& cache, Mode mode) {
    // SQLite does no locking of its own on this connection, so after opening, its users must take
    // turns; the store's mutex sees to that.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    if (mode == Mode::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else {
        flags |= SQLITE_OPEN_READONLY;
    }
    if (mode == Mode::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = ImmutableUri(file);
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // Owns the handle from here on, also after a failed open, because SQLite usually returns a
    // handle then too and it must be closed. Each throw below closes it.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        throw OpenProblem{KindOf(rc), reason};
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Another program holding the file briefly should not count as a failure at start-up.
    sqlite3_busy_timeout(db.get(), 2000);
    // A file the system lets us read but not write opens read-only without a word.
    if (mode == Mode::ReadWrite && sqlite3_db_readonly(db.get(), "main") == 1) {
        throw OpenProblem{OpenProblem::NotWritable, "the file is read-only"};
    }

    {
        // A sound database gives the single row "ok"; otherwise the first row describes a problem.
        // This runs before anything is written to the file.
        Query check(db.get(), "PRAGMA quick_check");
        if (check.Step() && check.Text(0) != "ok") {
            throw OpenProblem{OpenProblem::Damaged, "it is damaged: " + check.Text(0)};
        }
    }

    // Fresh means no tables and both header numbers still zero, as in a file SQLite has just
    // created. All three are needed: a file with tables but no application id belongs to something
    // else and must go through CheckSchema.
    bool fresh = SingleInt(db.get(), "SELECT count(*) FROM sqlite_master") == 0 &&
                 SingleInt(db.get(), "PRAGMA application_id") == 0 && SingleInt(db.get(), "PRAGMA user_version") == 0;
    if (!fresh) CheckSchema(db.get());

    if (mode == Mode::ReadWrite) {
        // WAL: a commit is in the journal file when the call returns, so it survives the process
        // dying. NORMAL skips the per-commit fsync (that only guards against power loss); Flush()
        // checkpoints, which syncs the journal and the database.
        {
            // The block ends the query before the next statements run on the connection.
            Query journal(db.get(), "PRAGMA journal_mode = WAL");
            if (journal.Step() && journal.Text(0) != "wal") {
                Debug::LogWarning("[SettingsStore] " + file.string() + " cannot use a WAL journal here (mode " +
                                  journal.Text(0) + ")");
            }
        }
        Exec(db.get(), "PRAGMA synchronous = NORMAL");
        if (fresh) CreateSchema(db.get());
    }
    // A fresh file has no settings table to read. In the read-only modes it is not given one, and
    // the cache simply stays empty.
    if (!fresh) LoadEntries(db.get(), file, cache);
    // The long wait was for opening only; from now on a write may hold up its caller for at most
    // the shorter wait.
    sqlite3_busy_timeout(db.get(), SettingsStore::kWriteWaitMs);
    // Ownership passes to the caller, who must close the connection.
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
    // A rename would replace an existing file, so a free name is looked for: first the plain
    // stamp, then the same with -2, -3 and so on. A leftover journal also makes a name taken, as
    // it would otherwise be paired with the wrong database.
    for (int n = 2; std::filesystem::exists(target, ec) || std::filesystem::exists(WithSuffix(target, "-wal"), ec); ++n) {
        target = WithSuffix(base, "-" + std::to_string(n));
    }
    // The database goes first; if this fails nothing has moved and the caller can leave everything
    // in place.
    std::filesystem::rename(file, target, ec);
    if (ec) throw std::system_error(ec, "cannot rename it to " + target.string());
    for (const char* journal : {"-wal", "-journal"}) {
        if (std::filesystem::exists(WithSuffix(file, journal), ec)) {
            // The journal keeps its suffix after the new name, so SQLite still finds it beside the
            // moved database.
            std::filesystem::rename(WithSuffix(file, journal), WithSuffix(target, journal), ec);
            if (ec) throw std::system_error(ec, "cannot move its journal " + WithSuffix(file, journal).string());
        }
    }
    // The shared-memory file is only an index that SQLite rebuilds from the journal, so it is
    // dropped and a failure here is ignored.
    std::filesystem::remove(WithSuffix(file, "-shm"), ec);
    return target;
}

// The value under `key` when it is a T; null when the key is missing or holds another type.
template <class T, class Cache>
const T* Find(const Cache& cache, std::string_view key) {
    auto it = cache.find(key);
    // There is no conversion between types: asking for an int under a key that holds a float gives
    // null, and the getters then return the default.
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

std::unique_ptr<SettingsStore> SettingsStore::OpenInDir(const std::filesystem::path& dataDir) {
    return std::make_unique<SettingsStore>(dataDir / kFileName);
}

SettingsStore::~SettingsStore() { Close(); }

namespace {
// Starts with a space because it is appended to a finished sentence.
const std::string kKeptInMemory = " Settings are kept in memory only and will not be saved.";
}

// Each early return leaves db_ null, which the rest of the class takes as "do not write". The file
// is moved only when its content is at fault, and the second attempt then finds the path free and
// creates a new database.
void SettingsStore::Open() {
    try {
        db_ = OpenDatabase(file_, cache_, Mode::ReadWrite);
    } catch (const OpenProblem& problem) {
        // Loading may have stopped halfway, so entries already read are dropped.
        cache_.clear();
        if (problem.kind == OpenProblem::NotWritable) {
            OpenReadOnly(problem.reason);
            return;
        }
        if (problem.kind == OpenProblem::Other) {
            Debug::LogError("[SettingsStore] Cannot open the saved settings file " + file_.string() + " (" +
                            problem.reason + "). The file is left untouched." + kKeptInMemory);
            return;
        }
        try {
            movedAsideTo_ = MoveAside(file_);
        } catch (const std::exception& e) {
            Debug::LogError("[SettingsStore] The saved settings file " + file_.string() + " cannot be read (" +
                            problem.reason + ") and could not be moved aside (" + e.what() + ")." + kKeptInMemory);
            return;
        }
        Debug::LogError("[SettingsStore] The saved settings file " + file_.string() + " cannot be read (" +
                        problem.reason + "). It was moved to " + movedAsideTo_->string() +
                        " and the settings start from their defaults.");
        try {
            db_ = OpenDatabase(file_, cache_, Mode::ReadWrite);
        } catch (const OpenProblem& again) {
            cache_.clear();
            Debug::LogError("[SettingsStore] Cannot create a new settings file " + file_.string() + " (" +
                            again.reason + ")." + kKeptInMemory);
            return;
        }
    }
    PrepareStatements();
}

// The file (or its folder) cannot be written: what it holds is still the player's progress, so
// read it and leave it exactly as it is.
void SettingsStore::OpenReadOnly(const std::string& why) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        Debug::LogError("[SettingsStore] Cannot create the saved settings file " + file_.string() + " (" + why +
                        ")." + kKeptInMemory);
        return;
    }
    std::string missed;
    try {
        // Only the cache is wanted, so the connection is closed at once and db_ stays null.
        sqlite3_close_v2(OpenDatabase(file_, cache_, Mode::ReadOnly));
    } catch (const OpenProblem&) {
        cache_.clear();
        // Not even the journal's shared memory can be made here: take the file as it stands.
        const std::filesystem::path wal = WithSuffix(file_, "-wal");
        // On an error, such as a missing journal, file_size returns the largest possible number,
        // which passes the first test; the check of ec rules that out.
        if (std::filesystem::file_size(wal, ec) > 0 && !ec) {
            missed = " The changes still in " + wal.string() + " cannot be read here.";
        }
        try {
            sqlite3_close_v2(OpenDatabase(file_, cache_, Mode::Immutable));
        } catch (const OpenProblem& problem) {
            cache_.clear();
            Debug::LogError("[SettingsStore] Cannot read the saved settings file " + file_.string() + " (" +
                            problem.reason + "). The file is left untouched." + kKeptInMemory);
            return;
        }
    }
    // Set only after a successful read. From here writes change the cache but return false, while
    // a store that is memory only returns true.
    readOnly_ = true;
    Debug::LogError("[SettingsStore] The saved settings in " + file_.string() + " were read, but the file cannot be written (" +
                    why + "). Progress made in this run will not be saved." + missed);
}

// The three statements are prepared once and reused for each write. The upsert lets one statement
// serve both new and existing keys. If one fails to prepare, Close releases the others and the
// store goes on in memory.
void SettingsStore::PrepareStatements() {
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
                        sqlite3_errmsg(db_) + ")." + kKeptInMemory);
        Close();
    }
}

void SettingsStore::Close() {
    {
        // Set under the mutex, so RetryLoop cannot miss it between its check and its wait, and
        // StartRetries starts no new thread afterwards.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    retryWake_.notify_all();
    // Joined without holding the mutex, because the thread needs it to leave its wait; joining
    // under the lock would hang.
    if (retrier_.joinable()) retrier_.join();

    std::lock_guard lock(mutex_);
    if (db_ && (!pending_.empty() || pendingDeleteAll_)) {
        // The last chance for what is still kept: wait as long as a flush would.
        sqlite3_busy_timeout(db_, kFlushWaitMs);
        if (!CommitPendingLocked()) {
            Debug::LogError("[SettingsStore] " + std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                            " saved settings could not be written to " + file_.string() + " (" + sqlite3_errmsg(db_) +
                            ") and are lost: " + PendingKeys());
        }
    }
    // Statements are finalized before their connection is closed. Setting the pointers to null
    // makes a second Close harmless, as happens when PrepareStatements fails and the destructor
    // runs later.
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// False also when the file was read but cannot be written, since no connection is kept then.
bool SettingsStore::IsPersistent() const { return db_ != nullptr; }

std::size_t SettingsStore::PendingCount() const {
    std::lock_guard lock(mutex_);
    // A waiting delete-all counts as one change, whatever number of keys it removes.
    return pending_.size() + (pendingDeleteAll_ ? 1 : 0);
}

// Takes no lock itself; the mutex must already be held. A delete-all with two later writes reads:
// (delete every setting), 'a', 'b'.
std::string SettingsStore::PendingKeys() const {
    std::string keys = pendingDeleteAll_ ? "(delete every setting)" : "";
    for (const auto& [key, value] : pending_) keys += (keys.empty() ? "'" : ", '") + key + "'";
    return keys;
}

bool SettingsStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SettingsStore::RunUpsert(const std::string& key, const SettingValue& value) {
    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy. The key and value live in
    // pending_, which must not change until the statement has been stepped and its bindings
    // cleared.
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The variant index is the number LoadEntries later compares with SettingType.
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsert_);
    // A statement must be reset before it can be bound again, and an unfinished one could keep a
    // lock on the file.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

// Deleting a key that has no row also counts as success.
bool SettingsStore::RunDelete(const std::string& key) {
    sqlite3_bind_text(delete_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    return rc == SQLITE_DONE;
}

// Writes all pending changes or none, with the mutex held. The delete-all runs before the keyed
// changes because those were made after it: DeleteAll followed by setting a to 1 gives BEGIN,
// DELETE, upsert of a, COMMIT. Pending changes are cleared only on success, so a failed attempt
// can be repeated whole.
bool SettingsStore::CommitPendingLocked() {
    if (pending_.empty() && !pendingDeleteAll_) return true;
    // The usual case, one change, is one statement in a transaction of its own.
    const bool single = pending_.size() == 1 && !pendingDeleteAll_;
    // IMMEDIATE takes the write lock at the start, so a busy file shows up here and not midway
    // through the changes.
    bool ok = single || Exec("BEGIN IMMEDIATE");
    if (ok && pendingDeleteAll_) {
        ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
        sqlite3_reset(deleteAll_);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = it->second ? RunUpsert(it->first, *it->second) : RunDelete(it->first);
    if (ok && !single) ok = Exec("COMMIT");
    if (!ok) {
        // Copied before the rollback, which would replace the message.
        const std::string reason = sqlite3_errmsg(db_);
        // Autocommit is off only while a transaction is open. It is already on if BEGIN failed or
        // SQLite rolled back by itself.
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        ReportFailure(reason);
        StartRetries();
        return false;
    }
    if (failing_) {
        Debug::Log("[SettingsStore] " + std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                   " kept settings are now saved in " + file_.string());
        failing_ = false;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
    return true;
}

void SettingsStore::ReportFailure(const std::string& reason) {
    if (failing_) return;  // said once; the retries stay quiet until they succeed
    failing_ = true;
    Debug::LogError("[SettingsStore] Cannot save " + PendingKeys() + " in " + file_.string() + " (" + reason +
                    "). The values are kept and saved as soon as the file can be written.");
}

// Called with the mutex held. At most one thread is started; it runs until Close, so later
// failures, including those in the thread itself, find it joinable and return.
void SettingsStore::StartRetries() {
    if (stopping_ || retrier_.joinable()) return;
    retrier_ = std::thread([this] { RetryLoop(); });
}

void SettingsStore::RetryLoop() {
    constexpr auto kRetryInterval = std::chrono::milliseconds(200);
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        // The wait releases the mutex, so reads and writes go on between attempts. Waking early
        // only means an earlier attempt, and with nothing pending the commit returns at once.
        retryWake_.wait_for(lock, kRetryInterval);
        if (!stopping_ && db_) CommitPendingLocked();
    }
}

// An empty value means delete. The cache changes first, so the next read sees the new state even
// if the file cannot be written. The result tells whether the change reached the file, or, with no
// database open, whether the store is other than read-only.
bool SettingsStore::Write(std::string_view key, std::optional<SettingValue> value) {
    std::lock_guard lock(mutex_);
    if (value) {
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            cache_.emplace(std::string(key), *value);
        } else {
            it->second = *value;
        }
    } else if (auto it = cache_.find(key); it != cache_.end()) {
        cache_.erase(it);
    }
    if (!db_) return !readOnly_;
    // One entry for each key, holding its last change: setting a to 1, then to 2 while the file is
    // locked, later writes only 2.
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        pending_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    return CommitPendingLocked();
}

bool SettingsStore::SetInt(std::string_view key, std::int32_t value) { return Write(key, value); }

bool SettingsStore::SetFloat(std::string_view key, float value) { return Write(key, value); }

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, SettingValue(std::string(value)));
}

bool SettingsStore::DeleteKey(std::string_view key) { return Write(key, std::nullopt); }

bool SettingsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    cache_.clear();
    if (!db_) return !readOnly_;
    // Earlier changes are overtaken by the delete and need not be written. Changes made from now
    // on are queued again and run after it.
    pending_.clear();
    pendingDeleteAll_ = true;
    return CommitPendingLocked();
}

bool SettingsStore::Flush() {
    std::lock_guard lock(mutex_);
    if (!db_) return !readOnly_;
    // Pause and quit may wait a little longer than a frame for what is still kept.
    sqlite3_busy_timeout(db_, kFlushWaitMs);
    const bool written = CommitPendingLocked();
    // Copies the journal into the database and cuts the journal to zero length. It is tried only
    // after a successful commit; if it fails, Flush returns false although the changes are already
    // in the journal.
    const int rc = written ? sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr)
                           : SQLITE_OK;
    // Read before other calls on the connection can change it. The shorter wait is then restored
    // on success and failure alike.
    const std::string reason = sqlite3_errmsg(db_);
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    if (!written) {
        Debug::LogError("[SettingsStore] Cannot write " + PendingKeys() + " to " + file_.string() + " (" + reason +
                        "). They are kept and saved as soon as the file can be written, but lost if the game ends first.");
        return false;
    }
    if (rc != SQLITE_OK) {
        Debug::LogError("[SettingsStore] Cannot flush " + file_.string() + " to the disk (" + reason + ").");
        return false;
    }
    return true;
}

// Returns a copy, as the other getters do, because a reference into the cache could change once
// the mutex is released.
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

// Looks at the key only, whatever its type, so this can be true while GetInt on the same key
// returns its default.
bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return cache_.find(key) != cache_.end();
}

// A snapshot: later writes do not show in the returned list.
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
