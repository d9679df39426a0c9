// The upgrade catalogue and the unlock sets, read from the same input: as a catalogue, and as
// unlock sets checked against the shipped catalogue.
#include <filesystem>

#include "FuzzInput.h"
#include "game/records/TurretConfig.h"
#include "game/records/TurretLockConfig.h"

namespace {

const game::TurretConfig& ShippedCatalogue() {
    static const game::TurretConfig catalogue =
        game::TurretConfig::LoadFile(std::filesystem::path(TD_SOURCE_DIR) / "assets/config/turret_config.json");
    return catalogue;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ShippedCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzz::JsonInput(data, size);
    if (!document) return 0;
    fuzz::Expecting([&] { game::TurretConfig::FromJson(*document, "turret_config.json"); });
    fuzz::Expecting([&] { game::TurretLockConfig::FromJson(*document, "turret_lock_config.json", ShippedCatalogue()); });
    return 0;
}
