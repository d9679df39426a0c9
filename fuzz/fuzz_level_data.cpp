// The battle's worlds, waves and turns, with the game's own enemy templates.
#include "FuzzInput.h"
#include "game/combat/EnemyTemplates.h"
#include "game/records/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzz::JsonInput(data, size);
    if (!document) return 0;
    fuzz::Expecting([&] { game::LevelData::FromJson(*document, "level_data.json", game::EnemyTemplates()); });
    return 0;
}
