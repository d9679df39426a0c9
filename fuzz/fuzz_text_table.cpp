// The localisation table: the CSV reader, the table checks, and lookups in what loaded.
#include "FuzzInput.h"
#include "engine/text/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::LocalizationManager;
    LocalizationManager::Reset();
    try {
        LocalizationManager::LoadFromString(fuzz::Text(data, size), "Localization.csv");
    } catch (const engine::LocalizationError&) {
        return 0;
    }
    for (const std::string& language : LocalizationManager::Languages()) {
        LocalizationManager::SetCurrentLanguage(language);
        LocalizationManager::GetText("HOME_BATTLE");
        LocalizationManager::GetText("");
    }
    return 0;
}
