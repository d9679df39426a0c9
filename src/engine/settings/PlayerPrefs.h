#pragma once

#include "engine/settings/SettingsStore.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The game's saved-settings calls, over the store the application installed with Use() for the
// running engine. Until one is installed (and in tests of other parts) a store kept in memory
// stands in, one for each engine.
// Writes go to the file at once and survive a crash; Save() also syncs them to the disk.
class PlayerPrefs {
public:
    // Installs `store` (not owned; it must outlive its use here). nullptr goes back to the memory
    // store. Returns the store that was installed before, or nullptr for the memory store.
    static SettingsStore* Use(SettingsStore* store);
    static SettingsStore& Current();

    // The writes of one game action, saved together: a kill at any moment leaves all of them or
    // none (see SettingsStore::Transaction). One line at the top of the action:
    //
    //     engine::PlayerPrefs::Transaction saving;
    class Transaction : public SettingsStore::Transaction {
    public:
        Transaction() : SettingsStore::Transaction(Current()) {}
    };
    // What the installed store can do with this run's progress, for a notice to the player.
    static SettingsStore::Status Status();

    static void SetInt(std::string_view key, std::int32_t value);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    // The int under `key` brought into [min, max] (an absent key gives `defaultValue` as it is).
    // A stored value outside the range is logged with its key and what it became; the store is
    // not changed by the read.
    static std::int32_t GetIntInRange(std::string_view key, std::int32_t min, std::int32_t max,
                                      std::int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
