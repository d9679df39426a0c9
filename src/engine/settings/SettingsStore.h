#pragma once

#include "engine/settings/SettingValue.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Saved settings: ints, floats and strings by key, in one namespace, kept in one SQLite file.
//
// - A key holds one value of one type. Writing it with another type replaces the value; reading
//   it as another type gives the caller's default.
// - Every write is its own committed transaction in a WAL journal, so it survives a crash of the
//   process the moment the call returns. Flush() also syncs everything to the disk.
// - Reads come from a cache loaded at open.
// - A file that cannot be read as our settings (garbage, another database, a damaged one) is moved
//   aside under a new name, the error is logged naming both paths, and the store starts empty.
//   When the file cannot be used for another reason (locked, no permission to create it), the
//   file is left alone, the error is logged, and the store keeps values in memory only.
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

    // Writers return false when the value could not be saved to the file (the error is logged);
    // the value is still held in memory for this run.
    bool SetInt(std::string_view key, std::int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Syncs the journal and the database file to the disk.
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
    bool IsPersistent() const { return db_ != nullptr; }
    // Where an unreadable file found at open was moved to.
    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

private:
    void Open();
    bool Write(std::string_view key, SettingValue value);
    // Steps a bound statement once and resets it.
    bool Run(sqlite3_stmt* statement);
    // Logs "Cannot WHAT in FILE (sqlite's reason)" and returns false.
    bool ReportFailure(const std::string& what) const;
    void Close();

    std::filesystem::path file_;
    std::optional<std::filesystem::path> movedAsideTo_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;

    mutable std::mutex mutex_;
    std::map<std::string, SettingValue, std::less<>> cache_;
};

}  // namespace engine
