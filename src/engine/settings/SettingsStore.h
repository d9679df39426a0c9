#pragma once

#include "engine/settings/SettingValue.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Saved settings: ints, floats and strings by key, in one namespace, kept in one SQLite file.
//
// - A key holds one value of one type. Writing it with another type replaces the value; reading
//   it as another type gives the caller's default.
// - Every write is its own committed transaction in a WAL journal, so it survives a crash of the
//   process the moment the call returns true. Flush() also syncs everything to the disk.
// - Writes that belong together (a purchase: the level and the gold) are held back by a
//   Transaction and committed together, so a crash leaves all of them or none.
// - Reads come from a cache loaded at open.
// - A write never waits more than a few milliseconds for the file (another program holding it, a
//   full disk). A write that cannot be done at once is kept and retried in the background, and
//   by every later write and Flush(); Flush() waits longer and says which values it still could
//   not save. Nothing kept is dropped while the store lives; at destruction the store makes a
//   last attempt and logs every value it loses.
// - A row that does not hold a valid value of its type is logged with its key and left out (the
//   key reads as its default); the other rows load as usual.
// - A file that cannot be read as our settings at all (garbage, another database, a damaged one)
//   is moved aside under a new name, the error is logged naming both paths, and the store starts
//   empty. An empty (zero-length) file is reported before a new one is made in its place.
// - A file that another program holds when the store opens is waited for: the background thread
//   keeps trying, and loads it when it is free. Until then the store holds nothing (see State).
// - A disk too full to open the file for writing: the file is read, writes are kept, and saving
//   starts when there is space again.
// - A file that can be read but not written (a read-only folder or file) is read, the store says
//   that nothing will be saved, and every write stays in memory: the file is never touched.
//   When the file cannot be used at all for another reason (no permission to create it), it is
//   left alone, the error is logged, and the store keeps values in memory only.
// - The file (or its whole folder) removed while the store runs is noticed within a second, or
//   at the next write: the folder and the file are made again and every value is written anew.
//
// Safe to use from several threads. Keep one store per file: a second store on the same file
// would not see the first one's writes in its cache.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.sqlite3";

    // What the store can do with this run's progress, for the game to tell the player.
    enum class State {
        Saving,     // writes go to the file
        Waiting,    // the file exists but another program holds it: nothing is loaded yet; it is
                    // loaded, and saving starts, when it is free
        Retrying,   // writes are kept until the file can be written again (a full disk, a lock)
        NotSaving,  // this run's progress is not saved (see Reason)
        Memory,     // a store kept in memory by design (tests, the lab)
    };
    // Why the store is in its state, or what it last had to do.
    enum class Reason {
        None,
        FileBusy,       // another program holds the file
        DiskFull,       // no space to write
        WriteFailed,    // a write failed for another reason (see the log)
        ReadOnly,       // the file or its folder cannot be written
        Unusable,       // the file cannot be opened at all
        StartedWithout, // the file became free after the run had gone on without it: it is left
                        // as it is, and this run is not saved (a restart loads it)
        FolderTaken,    // another copy of the game took the data folder after it was deleted
        FolderRemade,   // the data folder or the file was deleted while the game ran; both were
                        // made again and every value written anew
        LoadedLate,     // the file that was busy at the start is now loaded and saving
    };
    struct Status {
        State state = State::Memory;
        Reason reason = Reason::None;
        std::string detail;       // one sentence for the log, naming the file and the cause
        std::uint32_t serial = 0; // changes whenever the state or the reason changes
    };

    // The writes of one game action, committed together. Every write made while a Transaction
    // lives (on any thread) updates the cache at once and reaches the file when the outermost
    // transaction ends, in one SQLite transaction: a kill at any moment leaves all of them or
    // none. A transaction opened inside another joins it. One line makes an action atomic:
    //
    //     void Buy() {
    //         SettingsStore::Transaction saving(store);
    //         store.SetInt("ATK", level);
    //         store.SetInt("Gold", gold);
    //     }
    class Transaction {
    public:
        explicit Transaction(SettingsStore& store);
        ~Transaction();  // commits, unless Commit() was called
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // Ends the transaction now. For the outermost one, the writes go to the file: false when
        // they are not in it yet (kept and retried, as a single write is). An inner one returns
        // true and leaves the writing to the outermost.
        bool Commit();

    private:
        SettingsStore* store_;  // null once committed
    };

    // Called when the store's folder must be (re)checked: once a second, and before the store
    // makes a deleted folder and file again. Returns false when the folder must not be written
    // any more (another copy of the game holds it now).
    using FolderGuard = std::function<bool()>;

    // A store kept in memory only.
    SettingsStore();
    // Opens or creates `file`.
    explicit SettingsStore(std::filesystem::path file);
    // Opens or creates DIR/settings.sqlite3.
    static std::unique_ptr<SettingsStore> OpenInDir(const std::filesystem::path& dataDir);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Writers return false when the value is not in the file yet (the error is logged once); the
    // value is held in memory, and a persistent store keeps trying to write it. Inside a
    // Transaction they return true: the transaction's Commit() says whether the writes landed.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Writes what is still kept, then syncs the journal and the database file to the disk.
    // False when something could not be written or synced (the error names what is missing).
    bool Flush();

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    std::optional<SettingValue> Get(std::string_view key) const;
    bool HasKey(std::string_view key) const;

    // Every entry with its type, sorted by key.
    std::vector<SettingEntry> Entries() const;
    std::size_t Size() const;
    // Counts every change of a value (writes that change nothing are not counted).
    std::uint64_t Generation() const;

    // The file asked for; empty for a memory store.
    const std::filesystem::path& FilePath() const { return file_; }
    // Whether writes reach the file.
    bool IsPersistent() const;
    // The file was read but cannot be written: nothing of this run is saved.
    bool IsReadOnly() const { return readOnly_; }
    Status GetStatus() const;
    // Waits until the store is no longer Waiting for a busy file, at most `timeout`. True when
    // it is not waiting (any more).
    bool WaitUntilOpen(std::chrono::milliseconds timeout);
    // Changes made but not in the file yet (kept for a later attempt).
    std::size_t PendingCount() const;
    // The keys whose value in this run differs from what the file holds: kept writes, and for a
    // store that cannot save, every key the run changed. Empty when everything is saved (always
    // for a memory store).
    std::vector<std::string> UnsavedKeys() const;
    // Where an unreadable file found at open was moved to.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

    // See FolderGuard. Set it before the game runs; it is called on the store's threads.
    void SetFolderGuard(FolderGuard guard);

    // How long a write may wait for the file, and how long Flush() may. Exposed for tests and
    // benchmarks.
    static constexpr int kWriteWaitMs = 2;
    static constexpr int kFlushWaitMs = 500;
    // How often the background thread retries kept writes and a busy file, and checks that the
    // file is still there.
    static constexpr std::chrono::milliseconds kRetryInterval{200};
    static constexpr std::chrono::milliseconds kWatchInterval{1000};

private:
    using Changes = std::map<std::string, std::optional<SettingValue>, std::less<>>;

    void Open();
    // Handles what kept the file from opening read-write at the start.
    void OpenFailed(int kind, const std::string& reason);  // kind: an OpenProblem::Kind
    void OpenReadOnly(const std::string& why, bool forGood);
    bool AttachLocked(sqlite3* db);
    void PrepareStatementsLocked();
    void CloseDatabaseLocked();
    bool Write(std::string_view key, std::optional<SettingValue> value);
    // Records a change made in memory: staged in a transaction, kept, or written.
    bool SaveLocked(Changes changes, bool deleteAll);
    // Writes everything kept in one transaction. Caller holds mutex_.
    bool CommitPendingLocked();
    bool RunUpsert(const std::string& key, const SettingValue& value);
    bool RunDelete(const std::string& key);
    bool Exec(const char* sql);
    // Logs "Cannot WHAT in FILE (sqlite's reason)" once per run of failures.
    void ReportFailure(const std::string& what);
    // Names of the kept changes, for messages.
    std::string PendingKeys() const;
    void SetStatusLocked(State state, Reason reason, std::string detail);
    void StartBackgroundLocked();
    void BackgroundLoop();
    // Another try at a file that could not be opened read-write.
    void TryReopenLocked();
    // False (after making them again) when the file or its folder is gone.
    bool CheckFileLocked();
    void FileGoneLocked();
    void FolderTakenLocked();
    void Close();

    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAsideTo_;
    bool readOnly_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    mutable std::mutex mutex_;
    std::map<std::string, SettingValue, std::less<>> cache_;
    // What the file held when it was read, for a store that cannot write it (UnsavedKeys).
    std::map<std::string, SettingValue, std::less<>> loaded_;
    // Changes not in the file yet: a value to write, or nullopt for a deletion. A DeleteAll that
    // could not be written goes first.
    Changes pending_;
    bool pendingDeleteAll_ = false;
    // Changes of the open transaction(s), not handed to pending_ yet.
    Changes staged_;
    bool stagedDeleteAll_ = false;
    int transactionDepth_ = 0;
    bool failing_ = false;  // the last attempt failed (and was logged)
    std::uint64_t generation_ = 0;

    // The file could not be opened read-write; the background thread tries again.
    bool reopen_ = false;
    // ... because another program held it at the start: nothing is loaded yet.
    bool waiting_ = false;
    // Something read or wrote the store while it was waiting: the run has gone on without the
    // file, so the file, once free, must not be loaded under it nor written from it.
    mutable bool usedWhileWaiting_ = false;
    bool remaking_ = false;
    FolderGuard guard_;
    Status status_;

    std::thread background_;
    std::condition_variable wake_;    // the background thread: work, or stop
    std::condition_variable opened_;  // WaitUntilOpen: no longer waiting
    bool stopping_ = false;
};

}  // namespace engine
