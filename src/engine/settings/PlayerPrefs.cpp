/*
 * Passes each settings call on to the store of the current Context: the installed one, or else one
 * in memory made on first need. The store is looked up anew in every call, so a change made by
 * Use() counts from the next call on. GetIntInRange adds a range check of its own on top of the
 * store.
 */
#include "engine/settings/PlayerPrefs.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Context.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// The store the running engine's game uses: the one installed, else one in memory of its own.
struct Stores {
    // Not owned; null selects the memory store.
    SettingsStore* installed = nullptr;
    // Kept while another store is installed, so its values are there again after Use(nullptr).
    std::unique_ptr<SettingsStore> memory;
};

Stores& TheStores() { return Context::Current().Get<Stores>(); }

}  // namespace

SettingsStore* PlayerPrefs::Use(SettingsStore* store) { return std::exchange(TheStores().installed, store); }

SettingsStore& PlayerPrefs::Current() {
    Stores& stores = TheStores();
    if (stores.installed) return *stores.installed;
    if (!stores.memory) stores.memory = std::make_unique<SettingsStore>();
    return *stores.memory;
}

SettingsStore::Status PlayerPrefs::Status() { return Current().GetStatus(); }

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Current().SetInt(key, value); }

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Current().GetInt(key, defaultValue);
}

std::int32_t PlayerPrefs::GetIntInRange(std::string_view key, std::int32_t min, std::int32_t max,
                                        std::int32_t defaultValue) {
    // std::clamp needs min <= max; a reversed range such as min 5, max 3 shrinks to 5 alone.
    max = std::max(min, max);
    const std::int32_t stored = Current().GetInt(key, defaultValue);
    // A stored 12 in the range 0 to 10 gives 10 and a warning.
    const std::int32_t value = std::clamp(stored, min, max);
    if (value != stored) {
        Debug::LogWarning("[PlayerPrefs] the saved \"{}\" is {}, {} {}: using {}", key, stored,
                          stored < min ? "below" : "above", stored < min ? min : max, value);
    }
    return value;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Current().HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }

void PlayerPrefs::DeleteAll() { Current().DeleteAll(); }

// The result of Flush is dropped here; the store logs a failure itself.
void PlayerPrefs::Save() { Current().Flush(); }

}  // namespace engine
