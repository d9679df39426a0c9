#pragma once

#include "engine/settings/SettingValue.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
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
//   empty.
// - A file that can be read but not written (a read-only folder or file) is read, the store says
//   that nothing will be saved, and every write stays in memory: the file is never touched.
//   When the file cannot be used at all for another reason (locked, no permission to create it),
//   it is left alone, the error is logged, and the store keeps values in memory only.
//
// Safe to use from several threads. Keep one store per file: a second store on the same file
// would not see the first one's writes in its cache.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.sqlite3";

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
    // value is held in memory, and a persistent store keeps trying to write it.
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

    // The file asked for; empty for a memory store.
    const std::filesystem::path& FilePath() const { return file_; }
    // Whether writes reach the file.
    bool IsPersistent() const;
    // The file was read but cannot be written: nothing of this run is saved.
    bool IsReadOnly() const { return readOnly_; }
    // Changes made but not in the file yet (kept for a later attempt).
    std::size_t PendingCount() const;
    // Where an unreadable file found at open was moved to.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

    // How long a write may wait for the file, and how long Flush() may. Exposed for tests and
    // benchmarks.
    static constexpr int kWriteWaitMs = 2;
    static constexpr int kFlushWaitMs = 500;

private:
    void Open();
    void OpenReadOnly(const std::string& why);
    void PrepareStatements();
    bool Write(std::string_view key, std::optional<SettingValue> value);
    // Writes everything kept in one transaction. Caller holds mutex_.
    bool CommitPendingLocked();
    bool RunUpsert(const std::string& key, const SettingValue& value);
    bool RunDelete(const std::string& key);
    bool Exec(const char* sql);
    // Logs "Cannot WHAT in FILE (sqlite's reason)" once per run of failures.
    void ReportFailure(const std::string& what);
    // Names of the kept changes, for messages.
    std::string PendingKeys() const;
    void StartRetries();
    void RetryLoop();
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
    // Changes not in the file yet: a value to write, or nullopt for a deletion. A DeleteAll that
    // could not be written goes first.
    std::map<std::string, std::optional<SettingValue>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    bool failing_ = false;  // the last attempt failed (and was logged)

    std::thread retrier_;
    std::condition_variable retryWake_;
    bool stopping_ = false;
};

}  // namespace engine
