/*
 * Serves settings from a map in memory and carries each change into a one-table SQLite file. A
 * write changes cache_ first, then goes through staged_ while a transaction is open, and on to
 * pending_, which is emptied only by a successful commit. A background thread retries failed
 * commits, reopens a file that was busy or had no space, and watches for its deletion. Failures to
 * open are sorted by kind, which decides whether the file is waited for, read only, moved aside or
 * left alone. The shared state is guarded by mutex_, and methods ending in Locked expect the
 * caller to hold it.
 */
#include "engine/settings/SettingsStore.h"

#include "engine/log/Debug.h"
#include "engine/log/Excerpt.h"

#include <sqlite3.h>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Marks a database as ours, so another program's SQLite file is not taken for saved settings.
constexpr int kApplicationId = 0x54445331;  // "TDS1"
// CheckSchema wants exactly this number. Raising it without a step that converts older files makes
// them count as Damaged, and they are then moved aside.
constexpr int kSchemaVersion = 1;

// Why a file could not be opened, and so what may be done about it.
struct OpenProblem {
    enum Kind {
        Damaged,      // the file itself is bad: it may be moved aside
        NotWritable,  // the file may be fine but cannot be written here: read it, write nothing
        Busy,         // another program holds it: wait for it
        NoSpace,      // the disk is full: read it, keep the writes until there is space
        Other,        // anything else: leave the file alone
    };
    Kind kind;
    std::string reason;
};

// The system error is looked at first, since a full disk can also arrive as a general I/O error,
// which would count as NotWritable and end the retries. The mask cuts an extended code down to its
// primary one: SQLITE_IOERR_WRITE is 778, and 778 & 0xff is 10, SQLITE_IOERR.
OpenProblem::Kind KindOf(int rc, int systemError) {
    if (systemError == ENOSPC || systemError == EDQUOT) return OpenProblem::NoSpace;
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return OpenProblem::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenProblem::Busy;
        case SQLITE_FULL: return OpenProblem::NoSpace;
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_IOERR: return OpenProblem::NotWritable;
        default: return OpenProblem::Other;
    }
}

// Copies the message and the system error at once: both belong to the connection, which is closed
// while the exception travels up.
[[noreturn]] void Throw(sqlite3* db, int rc) {
    throw OpenProblem{KindOf(rc, sqlite3_system_errno(db)), sqlite3_errmsg(db)};
}

// A statement used while opening; failures become OpenProblem.
class Query {
public:
    Query(sqlite3* db, const char* sql) : db_(db) {
        // The destructor does not run when the constructor throws, but a failed prepare leaves no
        // statement behind, so nothing leaks.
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
        // The text is asked for before its length, because the conversion to text can change the
        // byte count. Building the string with that length keeps zero bytes inside the value; NULL
        // becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
    }
    sqlite3_int64 Int(int column) const { return sqlite3_column_int64(statement_, column); }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Gives 0 when there is no row. That is also what SQLite reports for an application id or user
// version that was never set, which the test for a fresh file relies on.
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
    // Table, id and version go in as one transaction. A crash in between leaves a file that still
    // counts as fresh, and not one with a table but no id, which CheckSchema would reject.
    Exec(db, sql.c_str());
}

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
    // Joined in column order, the names can be compared as one string. A missing table yields no
    // rows, so an empty string, and is rejected by the same test.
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
            Debug::LogError("[SettingsStore] " + file.string() + ": the saved '" + Excerpt(key) + "' does not hold " +
                            std::string(wanted) + " (found " + Describe(row, 2) +
                            "); it is left out and reads as its default");
        };
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            skip("a value under a text key");
            continue;
        }
        // The number in the type column is the variant index that RunUpsert stored, so SettingType
        // and the order of the alternatives in SettingValue must agree.
        switch (rows.Int(1)) {
            case static_cast<int>(SettingType::Int): {
                const sqlite3_int64 value = rows.Int(2);
                // SQLite integers have 64 bits. A value such as 9999999999 is left out here
                // instead of being cut to some other number.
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
                    // The value column has no declared type, so SQLite converts nothing on the way
                    // in: 2.0 comes back as a float and passes this test, while an integer 2 under
                    // the Float type is left out.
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

// Only ReadWrite may create the file, give it a schema or change its journal mode; the other two
// just fill the cache.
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
        // A '?' in a folder name would otherwise start the options, and a '%' an escape: they
        // become %3F and %25, a space %20. The bytes are unsigned because isalnum is undefined for
        // negative values.
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

// How long an open waits for another program that holds the file, before the store starts
// waiting for it in the background.
constexpr int kOpenWaitMs = 100;

// Opens `file` and fills `cache`, or throws OpenProblem with the connection closed again.
template <class Cache>
sqlite3* OpenDatabase(const std::filesystem::path& file, Cache& cache, Mode mode) {
    // SQLite does no locking of its own on this connection, so after the open every use of it has
    // to happen under mutex_.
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
    // Owned before rc is looked at: a failed open usually still hands back a connection, which
    // holds the message and must be closed.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        throw OpenProblem{KindOf(rc, db ? sqlite3_system_errno(db.get()) : 0), reason};
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Another program holding the file for a moment is not worth a word.
    sqlite3_busy_timeout(db.get(), kOpenWaitMs);
    // A file the system lets us read but not write opens read-only without a word.
    if (mode == Mode::ReadWrite && sqlite3_db_readonly(db.get(), "main") == 1) {
        throw OpenProblem{OpenProblem::NotWritable, "the file is read-only"};
    }

    {
        // A sound file answers with the single row "ok"; otherwise the first row describes the
        // first problem. This comes before the journal mode or the schema is touched, so a damaged
        // file is not written to.
        Query check(db.get(), "PRAGMA quick_check");
        if (check.Step() && check.Text(0) != "ok") {
            throw OpenProblem{OpenProblem::Damaged, "it is damaged: " + check.Text(0)};
        }
    }

    // Fresh means no tables and both numbers still 0. A database with tables but no application id
    // belongs to some other program; it goes to CheckSchema and fails there.
    bool fresh = SingleInt(db.get(), "SELECT count(*) FROM sqlite_master") == 0 &&
                 SingleInt(db.get(), "PRAGMA application_id") == 0 && SingleInt(db.get(), "PRAGMA user_version") == 0;
    if (!fresh) CheckSchema(db.get());

    if (mode == Mode::ReadWrite) {
        // WAL: a commit is in the journal file when the call returns, so it survives the process
        // dying. NORMAL skips the per-commit fsync (that only guards against power loss); Flush()
        // checkpoints, which syncs the journal and the database.
        {
            Query journal(db.get(), "PRAGMA journal_mode = WAL");
            if (journal.Step() && journal.Text(0) != "wal") {
                Debug::LogWarning("[SettingsStore] " + file.string() + " cannot use a WAL journal here (mode " +
                                  journal.Text(0) + ")");
            }
        }
        Exec(db.get(), "PRAGMA synchronous = NORMAL");
        if (fresh) CreateSchema(db.get());
    }
    if (!fresh) LoadEntries(db.get(), file, cache);
    // The short wait was for the open alone; from here on commits wait up to kWriteWaitMs for
    // another program.
    sqlite3_busy_timeout(db.get(), SettingsStore::kWriteWaitMs);
    // The caller owns the connection now and must close it or hand it to AttachLocked.
    return db.release();
}

// Adds to the last name without a separator: "a/b" and "-wal" give "a/b-wal", which is where
// SQLite looks for the journal.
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
    // A second file moved aside within the same second gets -2, the next -3. A journal left under
    // the target name also makes it count as taken, since it would otherwise be joined to the
    // wrong file.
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
    // The shared-memory file is only an index that SQLite rebuilds from the journal, so it is
    // dropped and a failure to do so is ignored.
    std::filesystem::remove(WithSuffix(file, "-shm"), ec);
    return target;
}

// The value under `key` when it is a T; null when the key is missing or holds another type.
template <class T, class Cache>
const T* Find(const Cache& cache, std::string_view key) {
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

// Adds `from` to `into` as later changes: a deletion of everything drops what came before it.
template <class Changes>
void Merge(Changes& into, bool& intoDeleteAll, Changes from, bool fromDeleteAll) {
    // With {a=1, b=2} in `into`, a later deletion of everything followed by c=3 leaves {c=3} and
    // the flag set. Without the flag a later change just replaces the earlier one for the same
    // key.
    if (fromDeleteAll) {
        into.clear();
        intoDeleteAll = true;
    }
    for (auto& [key, value] : from) into.insert_or_assign(key, std::move(value));
}

// A file of zero bytes with no journal beside it that could still hold its content.
bool IsEmptyFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file gives false, so that a first run is not reported as lost settings.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != 0 || ec) return false;
    const auto wal = WithSuffix(file, "-wal");
    return !std::filesystem::exists(wal, ec) || std::filesystem::file_size(wal, ec) == 0;
}

// Other errors, such as a folder that may not be searched for the moment, do not count as missing;
// otherwise FileGoneLocked would start to rebuild a file that is still there.
bool IsMissing(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

const std::string kKeptInMemory = " Settings are kept in memory only and will not be saved.";

}  // namespace

// Transactions nest by a counter in the store, and only the end of the outermost one saves. The
// counter is not tied to a thread: writes made by other threads meanwhile are staged too.
SettingsStore::Transaction::Transaction(SettingsStore& store) : store_(&store) {
    std::lock_guard lock(store.mutex_);
    ++store.transactionDepth_;
}

// There is no rollback. Leaving the scope early, by a return or an exception, still saves the
// writes made so far.
SettingsStore::Transaction::~Transaction() { Commit(); }

bool SettingsStore::Transaction::Commit() {
    if (!store_) return true;
    SettingsStore& store = *store_;
    // Cleared first, so that a second Commit, or the destructor after an explicit one, does not
    // lower the depth again.
    store_ = nullptr;
    std::lock_guard lock(store.mutex_);
    // True from an inner transaction means that its writes are staged, not that they are in the
    // file.
    if (--store.transactionDepth_ > 0) return true;
    if (store.staged_.empty() && !store.stagedDeleteAll_) return true;
    Changes staged = std::move(store.staged_);
    const bool deleteAll = store.stagedDeleteAll_;
    store.staged_.clear();
    store.stagedDeleteAll_ = false;
    // The depth is already 0 here; otherwise SaveLocked would put the changes straight back into
    // staged_.
    return store.SaveLocked(std::move(staged), deleteAll);
}

// The empty file_ marks a memory store: saving and flushing succeed at once, and no thread is
// started.
SettingsStore::SettingsStore() = default;

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) { Open(); }

std::unique_ptr<SettingsStore> SettingsStore::OpenInDir(const std::filesystem::path& dataDir) {
    return std::make_unique<SettingsStore>(dataDir / kFileName);
}

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::Open() {
    std::lock_guard lock(mutex_);
    // Has to come before the open, which writes a schema into an empty file and so removes the
    // sign of the loss.
    if (IsEmptyFile(file_)) {
        Debug::LogError("[SettingsStore] The saved settings file " + file_.string() +
                        " is empty (0 bytes): whatever it held was lost before this run (a copy or a save cut "
                        "short). A new settings file is made in its place and the settings start from their defaults.");
    }
    try {
        if (AttachLocked(OpenDatabase(file_, cache_, Mode::ReadWrite))) SetStatusLocked(State::Saving, Reason::None, "");
    } catch (const OpenProblem& problem) {
        // The open may have failed after some rows were loaded; a partly filled cache must not
        // pass for the whole file.
        cache_.clear();
        OpenFailed(problem.kind, problem.reason);
    }
}

// Called with mutex_ held, from Open and from TryReopenLocked. `kind` is an OpenProblem::Kind,
// passed as an int because that type is local to this source file.
void SettingsStore::OpenFailed(int kind, const std::string& reason) {
    const bool exists = std::filesystem::exists(file_);
    switch (kind) {
        case OpenProblem::Busy:
            if (!exists) break;
            // waiting_ says that the file's values are not known yet, so reads give defaults;
            // reopen_ makes the background thread try again.
            waiting_ = reopen_ = true;
            SetStatusLocked(State::Waiting, Reason::FileBusy,
                            "The saved settings file " + file_.string() + " is held by another program (" + reason +
                                "); it is loaded, and saving starts, as soon as it is free.");
            Debug::LogWarning("[SettingsStore] " + status_.detail);
            StartBackgroundLocked();
            return;
        case OpenProblem::NoSpace:
            OpenReadOnly(reason, /*forGood=*/false);
            return;
        case OpenProblem::NotWritable:
            OpenReadOnly(reason, /*forGood=*/true);
            return;
        case OpenProblem::Damaged: {
            try {
                // Once the damaged file is out of the way, the open below finds nothing under the
                // name and makes a new file.
                movedAsideTo_ = MoveAside(file_);
            } catch (const std::exception& e) {
                SetStatusLocked(State::NotSaving, Reason::Unusable,
                                "The saved settings file " + file_.string() + " cannot be read (" + reason +
                                    ") and could not be moved aside (" + e.what() + ")." + kKeptInMemory);
                Debug::LogError("[SettingsStore] " + status_.detail);
                return;
            }
            Debug::LogError("[SettingsStore] The saved settings file " + file_.string() + " cannot be read (" + reason +
                            "). It was moved to " + movedAsideTo_->string() +
                            " and the settings start from their defaults.");
            try {
                if (AttachLocked(OpenDatabase(file_, cache_, Mode::ReadWrite)))
                    SetStatusLocked(State::Saving, Reason::None, "");
            } catch (const OpenProblem& again) {
                cache_.clear();
                SetStatusLocked(State::NotSaving, Reason::Unusable,
                                "Cannot create a new settings file " + file_.string() + " (" + again.reason + ")." +
                                    kKeptInMemory);
                Debug::LogError("[SettingsStore] " + status_.detail);
            }
            return;
        }
        default: break;
    }
    SetStatusLocked(State::NotSaving, Reason::Unusable,
                    "Cannot open the saved settings file " + file_.string() + " (" + reason +
                        "). The file is left untouched." + kKeptInMemory);
    Debug::LogError("[SettingsStore] " + status_.detail);
}

// The file (or its folder) cannot be written: what it holds is still the player's progress, so
// read it and leave it exactly as it is. `forGood` false: the disk is full, and the writes are
// kept until the file can be opened for writing again, unless what it holds cannot be read
// completely (then saving over it later would lose the rest).
void SettingsStore::OpenReadOnly(const std::string& why, bool forGood) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file_, ec);
    std::string missed;
    if (exists) {
        try {
            sqlite3_close_v2(OpenDatabase(file_, cache_, Mode::ReadOnly));
        } catch (const OpenProblem&) {
            cache_.clear();
            // Not even the journal's shared memory can be made here: take the file as it stands.
            const std::filesystem::path wal = WithSuffix(file_, "-wal");
            // Both tests are needed: for a journal that is not there file_size sets ec and returns
            // the largest value, which is also above 0.
            if (std::filesystem::file_size(wal, ec) > 0 && !ec) {
                missed = " The changes still in " + wal.string() + " cannot be read here.";
            }
            try {
                sqlite3_close_v2(OpenDatabase(file_, cache_, Mode::Immutable));
            } catch (const OpenProblem& problem) {
                cache_.clear();
                SetStatusLocked(State::NotSaving, Reason::Unusable,
                                "Cannot read the saved settings file " + file_.string() + " (" + problem.reason +
                                    "). The file is left untouched." + kKeptInMemory);
                Debug::LogError("[SettingsStore] " + status_.detail);
                return;
            }
        }
    }
    if (!forGood && missed.empty()) {
        // With waiting_ left false, TryReopenLocked writes pending_ into the file and ignores what
        // it reads there. Until then each change collects in pending_, as CommitPendingLocked has
        // no connection.
        reopen_ = true;
        SetStatusLocked(State::Retrying, Reason::DiskFull,
                        "The disk is too full to write the saved settings file " + file_.string() + " (" + why +
                            "). " + (exists ? "The settings were read; p" : "P") +
                            "rogress is kept and saved as soon as there is space.");
        Debug::LogError("[SettingsStore] " + status_.detail);
        StartBackgroundLocked();
        return;
    }
    // What the file holds, kept so that UnsavedKeys can later tell which values this run has
    // changed.
    loaded_ = cache_;
    readOnly_ = exists;
    if (!exists) {
        SetStatusLocked(State::NotSaving, Reason::Unusable,
                        "Cannot create the saved settings file " + file_.string() + " (" + why + ")." + kKeptInMemory);
    } else {
        SetStatusLocked(State::NotSaving, forGood ? Reason::ReadOnly : Reason::DiskFull,
                        "The saved settings in " + file_.string() + " were read, but the file cannot be written (" +
                            why + "). Progress made in this run will not be saved." + missed);
    }
    Debug::LogError("[SettingsStore] " + status_.detail);
}

// Takes over the connection. False means that the statements could not be prepared: the connection
// is closed again and the status already set, so the caller must not overwrite it.
bool SettingsStore::AttachLocked(sqlite3* db) {
    db_ = db;
    PrepareStatementsLocked();
    // PrepareStatementsLocked reports failure by closing the connection, which leaves db_ null.
    if (!db_) return false;
    reopen_ = false;
    StartBackgroundLocked();
    return true;
}

void SettingsStore::PrepareStatementsLocked() {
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
        SetStatusLocked(State::NotSaving, Reason::Unusable,
                        "Cannot prepare the statements for " + file_.string() + " (" + sqlite3_errmsg(db_) + ")." +
                            kKeptInMemory);
        Debug::LogError("[SettingsStore] " + status_.detail);
        // Closed only after the message above was built, since its text comes from this
        // connection.
        CloseDatabaseLocked();
        loaded_ = cache_;
    }
}

void SettingsStore::CloseDatabaseLocked() {
    // Statements go before the connection: with one still open, sqlite3_close_v2 would keep the
    // connection alive behind the scenes. Nulling them makes a second call harmless.
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Ends the background thread first, then makes a last attempt to write what is kept, and logs the
// keys that are lost if that fails.
void SettingsStore::Close() {
    {
        // The lock covers just the flag. It must be free again before the join, because the thread
        // needs mutex_ to come out of its wait and see stopping_.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (background_.joinable()) background_.join();

    std::lock_guard lock(mutex_);
    // A transaction still open when the store ends: its writes are as good as any.
    Merge(pending_, pendingDeleteAll_, std::move(staged_), stagedDeleteAll_);
    staged_.clear();
    if (db_ && (!pending_.empty() || pendingDeleteAll_)) {
        // The last chance for what is still kept: wait as long as a flush would.
        sqlite3_busy_timeout(db_, kFlushWaitMs);
        if (!CommitPendingLocked()) {
            Debug::LogError("[SettingsStore] " + std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                            " saved settings could not be written to " + file_.string() + " (" + sqlite3_errmsg(db_) +
                            ") and are lost: " + PendingKeys());
        }
    } else if (!db_ && (!pending_.empty() || pendingDeleteAll_)) {
        Debug::LogError("[SettingsStore] " + std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                        " saved settings could not be written to " + file_.string() + " and are lost: " +
                        PendingKeys());
    }
    CloseDatabaseLocked();
}

bool SettingsStore::IsPersistent() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

SettingsStore::Status SettingsStore::GetStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool SettingsStore::WaitUntilOpen(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Waits for the waiting to end, not for success: it is true at once for a store that never
    // waited, and also when the file turned out to be unusable. GetStatus tells which.
    return opened_.wait_for(lock, timeout, [&] { return !waiting_; });
}

std::size_t SettingsStore::PendingCount() const {
    std::lock_guard lock(mutex_);
    // A deletion of everything counts as one change: followed by two new values it makes 3. Staged
    // writes are not counted.
    return pending_.size() + (pendingDeleteAll_ ? 1 : 0);
}

std::vector<std::string> SettingsStore::UnsavedKeys() const {
    std::lock_guard lock(mutex_);
    std::set<std::string> keys;
    for (const auto& [key, value] : pending_) keys.insert(key);
    for (const auto& [key, value] : staged_) keys.insert(key);
    // In these states SaveLocked refuses changes, so pending_ does not know them. They are found
    // by comparing cache_ with what was loaded: {a=1, b=2} loaded and {a=1, c=3} now gives b and
    // c.
    const bool cannotSave = status_.state == State::NotSaving || (waiting_ && usedWhileWaiting_);
    if (cannotSave || pendingDeleteAll_ || stagedDeleteAll_) {
        for (const auto& [key, value] : cache_) {
            const auto found = loaded_.find(key);
            if (found == loaded_.end() || found->second != value) keys.insert(key);
        }
        for (const auto& [key, value] : loaded_)
            if (!cache_.contains(key)) keys.insert(key);
    }
    return {keys.begin(), keys.end()};
}

// The guard is called later with mutex_ held, on the background thread or in the middle of a
// write, so it must not call back into the store. False from it means that another copy has the
// folder.
void SettingsStore::SetFolderGuard(FolderGuard guard) {
    std::lock_guard lock(mutex_);
    guard_ = std::move(guard);
}

std::string SettingsStore::PendingKeys() const {
    std::string keys = pendingDeleteAll_ ? "(delete every setting)" : "";
    for (const auto& [key, value] : pending_) keys += (keys.empty() ? "'" : ", '") + Excerpt(key, 40) + "'";
    return Excerpt(keys);
}

void SettingsStore::SetStatusLocked(State state, Reason reason, std::string detail) {
    // A repeated failure with the same state and reason keeps the first detail and the same
    // serial, so whoever watches the serial is told once and not at every retry.
    if (state == status_.state && reason == status_.reason) return;
    status_.state = state;
    status_.reason = reason;
    status_.detail = std::move(detail);
    ++status_.serial;
}

// Inside the class this hides the free Exec used while opening: it returns false where the other
// throws.
bool SettingsStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool SettingsStore::RunUpsert(const std::string& key, const SettingValue& value) {
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. They must stay alive until
    // the bindings are cleared below.
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // Every float fits a double exactly, so the value read back is the same. A NaN is stored
        // as NULL, which LoadEntries turns back.
        sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(upsert_, 3, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc == SQLITE_DONE;
}

// Deleting a key that is not in the table also ends in SQLITE_DONE, so it counts as saved.
bool SettingsStore::RunDelete(const std::string& key) {
    sqlite3_bind_text(delete_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    return rc == SQLITE_DONE;
}

// Writes all of pending_ or none of it; true means that nothing is left to save. If the file has
// vanished, the check below rebuilds it from cache_, and the result then tells whether that
// rebuild saved everything.
bool SettingsStore::CommitPendingLocked() {
    if (pending_.empty() && !pendingDeleteAll_) return true;
    if (!db_) return false;
    // A write into a file that was deleted would be lost with it.
    if (!CheckFileLocked()) return db_ && pending_.empty() && !pendingDeleteAll_;
    // The usual case, one change, is one statement in a transaction of its own.
    const bool single = pending_.size() == 1 && !pendingDeleteAll_;
    // IMMEDIATE asks for the write lock at the start, so another writer is waited for here and not
    // halfway through the changes.
    bool ok = single || Exec("BEGIN IMMEDIATE");
    if (ok && pendingDeleteAll_) {
        // Runs before the single changes, because pending_ holds only what came after the deletion
        // of everything.
        ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
        sqlite3_reset(deleteAll_);
    }
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it)
        ok = it->second ? RunUpsert(it->first, *it->second) : RunDelete(it->first);
    if (ok && !single) ok = Exec("COMMIT");
    if (!ok) {
        // Code, system error and message are read before the ROLLBACK, which would replace them.
        const int rc = sqlite3_extended_errcode(db_);
        const OpenProblem::Kind kind = KindOf(rc, sqlite3_system_errno(db_));
        const std::string reason = sqlite3_errmsg(db_);
        // SQLite ends the transaction by itself on some errors, a full disk among them; a ROLLBACK
        // is sent only when one is still open.
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        SetStatusLocked(State::Retrying,
                        kind == OpenProblem::NoSpace ? Reason::DiskFull
                        : kind == OpenProblem::Busy  ? Reason::FileBusy
                                                     : Reason::WriteFailed,
                        "Cannot save " + PendingKeys() + " in " + file_.string() + " (" + reason +
                            "). The values are kept and saved as soon as the file can be written.");
        ReportFailure(reason);
        // The background thread may be asleep until its next look at the file; woken, it goes over
        // to the shorter retry interval.
        wake_.notify_all();
        return false;
    }
    if (failing_) {
        Debug::Log("[SettingsStore] " + std::to_string(pending_.size() + (pendingDeleteAll_ ? 1 : 0)) +
                   " kept settings are now saved in " + file_.string());
        failing_ = false;
    }
    if (status_.state == State::Retrying) SetStatusLocked(State::Saving, Reason::None, "");
    // Dropped only now that the commit went through; every failure above leaves the changes for
    // the next attempt.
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

void SettingsStore::StartBackgroundLocked() {
    // At most one thread per store, so this may be called after every successful open; once Close
    // has begun no new one is started.
    if (stopping_ || background_.joinable()) return;
    background_ = std::thread([this] { BackgroundLoop(); });
}

// Holds mutex_ except while it waits, so its work never overlaps a call from the game, but a slow
// attempt holds such calls up.
void SettingsStore::BackgroundLoop() {
    std::unique_lock lock(mutex_);
    auto nextWatch = std::chrono::steady_clock::now() + kWatchInterval;
    while (!stopping_) {
        const bool retrying = reopen_ || !pending_.empty() || pendingDeleteAll_;
        const auto now = std::chrono::steady_clock::now();
        // While something is unsaved the wait is short, but it never runs past the next look at
        // the file. A wake without cause does no harm: each turn checks the state afresh.
        wake_.wait_until(lock, retrying ? std::min(now + kRetryInterval, nextWatch) : nextWatch);
        if (stopping_) break;
        if (reopen_) TryReopenLocked();
        else if (db_ && (!pending_.empty() || pendingDeleteAll_)) CommitPendingLocked();
        if (std::chrono::steady_clock::now() < nextWatch) continue;
        nextWatch = std::chrono::steady_clock::now() + kWatchInterval;
        if (!db_) continue;
        // Asked before the file check, so that a folder now held by another copy is given up, even
        // if a file with the right name is in it.
        if (guard_ && !guard_()) {
            FolderTakenLocked();
            continue;
        }
        CheckFileLocked();
    }
}

// The mutex is held throughout: the file is small, and the open does not wait for it.
void SettingsStore::TryReopenLocked() {
    // Loaded into a map of its own: cache_ may hold this run's values, and whether the file may
    // replace them is decided further down.
    std::map<std::string, SettingValue, std::less<>> found;
    sqlite3* db = nullptr;
    std::optional<OpenProblem> problem;
    try {
        db = OpenDatabase(file_, found, Mode::ReadWrite);
    } catch (const OpenProblem& p) {
        problem = p;
    }
    if (!waiting_) {
        // A full disk, or a folder made again: what the store holds is this run's truth, and the
        // file gets all that is kept.
        if (!db) return;
        if (!AttachLocked(db)) return;
        // Remembered here because the flag is cleared before the status that depends on it is set.
        const bool remade = remaking_;
        // Still set while the values go in: a file that vanishes again is not chased in a loop.
        const bool saved = CommitPendingLocked();
        remaking_ = false;
        // The connection is open but the changes are still in pending_; the background thread goes
        // on with plain commits from here.
        if (!saved) return;
        SetStatusLocked(State::Saving, remade ? Reason::FolderRemade : Reason::None,
                        remade ? "The saved settings file " + file_.string() +
                                     " was made again; every value of this run is saved in it."
                               : "");
        Debug::Log("[SettingsStore] " + file_.string() + " can be written again; saving");
        return;
    }
    if (problem && problem->kind == OpenProblem::Busy) return;
    waiting_ = false;
    // The woken callers get no further until mutex_ is released, so they see the final status and
    // not this halfway state.
    opened_.notify_all();
    if (usedWhileWaiting_) {
        // The run has shown and changed its own values meanwhile: loading the file under it, or
        // writing those values into it, would mix two games. The file is kept for the next run.
        if (db) sqlite3_close_v2(db);
        reopen_ = false;
        SetStatusLocked(State::NotSaving, Reason::StartedWithout,
                        "The saved settings file " + file_.string() +
                            " became free after this run had gone on without it. It is left as it is, and this "
                            "run's progress is not saved; restart the game to play with it.");
        Debug::LogError("[SettingsStore] " + status_.detail);
        return;
    }
    if (!db) {
        OpenFailed(problem->kind, problem->reason);
        return;
    }
    cache_ = std::move(found);
    // The defaults are replaced by the file's values, so whoever keeps something derived from the
    // settings must read them again.
    ++generation_;
    if (!AttachLocked(db)) return;
    SetStatusLocked(State::Saving, Reason::LoadedLate,
                    "The saved settings file " + file_.string() + " is free now: the settings are loaded and saved.");
    Debug::Log("[SettingsStore] " + status_.detail);
}

// False means that the file was missing, even if it has been made again by now. Callers have to
// look at db_ and pending_ for the outcome, as CommitPendingLocked does.
bool SettingsStore::CheckFileLocked() {
    if (!IsMissing(file_)) return true;
    FileGoneLocked();
    return false;
}

void SettingsStore::FileGoneLocked() {
    // Ends the circle in which the rebuild commits, the commit checks the file, and the check
    // would come back here.
    if (remaking_) return;
    Debug::LogError("[SettingsStore] " + file_.string() +
                    " is gone: the data folder was deleted, or the file removed, while the game ran. Both are made "
                    "again, and every value of this run is written to the new file.");
    // The journal of the deleted file must stay where it is: another copy of the game may have
    // made the folder again by now, with a journal of its own under the same name.
    int persist = 1;
    // By default SQLite deletes the journal when the last connection closes; this switches that
    // off. db_ must be open on entry.
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    CloseDatabaseLocked();
    // Asked before anything is made or removed: if another copy has the folder, the files below
    // are that copy's.
    if (guard_ && !guard_()) {
        FolderTakenLocked();
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // A journal left over from the deleted file could otherwise be replayed into the new one.
    for (const char* leftover : {"-wal", "-shm"}) std::filesystem::remove(WithSuffix(file_, leftover), ec);
    pending_.clear();
    pendingDeleteAll_ = false;
    // The new file starts empty, so the whole cache has to go in; earlier deletions have nothing
    // left to delete.
    for (const auto& [key, value] : cache_) pending_.emplace(key, value);
    remaking_ = reopen_ = true;
    SetStatusLocked(State::Retrying, Reason::FolderRemade,
                    file_.string() + " was deleted while the game ran; it is made again with this run's values.");
    // Tried at once. If it fails, reopen_ stays set and the background thread goes on trying.
    TryReopenLocked();
}

void SettingsStore::FolderTakenLocked() {
    // FileGoneLocked has closed the connection already when it calls this; the background thread
    // has not.
    if (db_) {
        int persist = 1;
        sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    CloseDatabaseLocked();
    reopen_ = remaking_ = false;
    // Nothing of this run is in the other copy's file, so with an empty loaded_ UnsavedKeys lists
    // every key in the cache.
    loaded_.clear();
    pending_.clear();
    pendingDeleteAll_ = false;
    SetStatusLocked(State::NotSaving, Reason::FolderTaken,
                    "Another copy of the game took the data folder " + file_.parent_path().string() +
                        " after it was deleted. This run's progress is not saved.");
    Debug::LogError("[SettingsStore] " + status_.detail);
}

// Changes the cache first, so the new value can be read at once even if saving fails. A null value
// deletes the key. Writing an equal value leaves generation_ alone but is still passed on to be
// saved.
bool SettingsStore::Write(std::string_view key, std::optional<SettingValue> value) {
    std::lock_guard lock(mutex_);
    if (waiting_) usedWhileWaiting_ = true;
    auto it = cache_.find(key);
    if (value) {
        if (it == cache_.end()) {
            cache_.emplace(std::string(key), *value);
            ++generation_;
        } else if (it->second != *value) {
            it->second = *value;
            ++generation_;
        }
    } else if (it != cache_.end()) {
        cache_.erase(it);
        ++generation_;
    }
    Changes change;
    // Moved only here, after the cache has taken its copy.
    change.emplace(std::string(key), std::move(value));
    return SaveLocked(std::move(change), false);
}

bool SettingsStore::SaveLocked(Changes changes, bool deleteAll) {
    if (file_.empty()) return true;  // a memory store
    // Tested before the status, so a write inside a transaction reports true even when the store
    // cannot save; the real outcome comes from Commit.
    if (transactionDepth_ > 0) {
        Merge(staged_, stagedDeleteAll_, std::move(changes), deleteAll);
        return true;
    }
    // The change lives on in cache_ alone. The Retrying state is let through on purpose: there it
    // waits in pending_.
    if (waiting_ || status_.state == State::NotSaving) return false;
    Merge(pending_, pendingDeleteAll_, std::move(changes), deleteAll);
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
    if (waiting_) usedWhileWaiting_ = true;
    if (!cache_.empty()) ++generation_;
    cache_.clear();
    // No single changes, just the flag; Merge then drops whatever was kept before it.
    return SaveLocked({}, true);
}

// Writes what is pending, then has SQLite copy the journal into the database and sync it. False
// means that something is not on the disk yet, with the cause logged.
bool SettingsStore::Flush() {
    std::lock_guard lock(mutex_);
    if (file_.empty()) return true;
    if (!db_) {
        if (!pending_.empty() || pendingDeleteAll_) {
            Debug::LogError("[SettingsStore] Cannot write " + PendingKeys() + " to " + file_.string() + " (" +
                            status_.detail + "). They are kept and saved as soon as the file can be written, but "
                            "lost if the game ends first.");
        }
        return false;
    }
    // Pause and quit may wait a little longer than a frame for what is still kept.
    sqlite3_busy_timeout(db_, kFlushWaitMs);
    const bool written = CommitPendingLocked();
    if (!db_) return false;  // the file was gone and could not be made again
    // TRUNCATE waits for readers and writers, copies the whole journal and cuts it to zero length.
    // With changes still unwritten it is skipped, so that the message below tells of the failed
    // write.
    const int rc = written ? sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr)
                           : SQLITE_OK;
    const std::string reason = sqlite3_errmsg(db_);
    // Set back before either return below, or later writes would go on waiting as long as a flush.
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

std::optional<SettingValue> SettingsStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Even a read counts as use: the caller has seen a default where the file may hold another
    // value. TryReopenLocked then no longer loads the file into this run.
    if (waiting_) usedWhileWaiting_ = true;
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

std::int32_t SettingsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    if (waiting_) usedWhileWaiting_ = true;
    // Types are not converted: a key saved by SetFloat reads here as the default.
    const auto* value = Find<std::int32_t>(cache_, key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    if (waiting_) usedWhileWaiting_ = true;
    const auto* value = Find<float>(cache_, key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    if (waiting_) usedWhileWaiting_ = true;
    const auto* value = Find<std::string>(cache_, key);
    // Returns a copy made under the lock, since another thread may change the cached string right
    // after.
    return value ? *value : std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (waiting_) usedWhileWaiting_ = true;
    return cache_.find(key) != cache_.end();
}

// A snapshot: later writes do not show in it.
std::vector<SettingEntry> SettingsStore::Entries() const {
    std::lock_guard lock(mutex_);
    if (waiting_) usedWhileWaiting_ = true;
    std::vector<SettingEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) entries.push_back({key, value});
    return entries;
}

std::size_t SettingsStore::Size() const {
    std::lock_guard lock(mutex_);
    if (waiting_) usedWhileWaiting_ = true;
    return cache_.size();
}

// Does not count as use while waiting, so it can be polled without keeping a late file from being
// loaded.
std::uint64_t SettingsStore::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

}  // namespace engine
