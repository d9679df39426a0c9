// The enemy types and their growth from wave to wave.
#include "FuzzInput.h"
#include "game/records/EnemyCommonConfig.h"
#include "game/records/EnemyConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzz::JsonInput(data, size);
    if (!document) return 0;
    fuzz::Expecting([&] { game::EnemyConfig::FromJson(*document, "enemy_config.json"); });
    fuzz::Expecting([&] { game::EnemyCommonConfig::FromJson(*document, "enemy_common_config.json"); });
    return 0;
}
