// The authoring tool's world file, with three templates in its list.
#include <vector>

#include "FuzzInput.h"
#include "engine/core/Engine.h"
#include "engine/scene/Template.h"
#include "game/records/JsonParse.h"

namespace {

const std::vector<engine::Template>& Templates() {
    // Built once and never changed afterwards, so the addresses that the fuzz target puts into
    // enemyList stay good from one input to the next.
    static const std::vector<engine::Template> templates = [] {
        std::vector<engine::Template> t;
        for (const char* name : {"A", "B", "C"}) t.emplace_back(name, [] { return nullptr; });
        return t;
    }();
    return templates;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = fuzz::JsonInput(data, size);
    if (!document) return 0;
    static engine::Engine engine;
    game::JsonParse tool;
    // The list holds pointers into Templates(), not copies. The tool is new for each input, so its
    // list starts empty and holds these three entries once.
    for (const engine::Template& t : Templates()) tool.enemyList.push_back(&t);
    fuzz::Expecting([&] { tool.ReadWorld(*document, "GameConfig.json"); });
    return 0;
}
