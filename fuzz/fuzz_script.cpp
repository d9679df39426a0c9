// The automation script language, run line by line against the widget scene, as
// `turret-defence --headless --scene widgets --script FILE` runs it.
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>

#include "FuzzInput.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/automation/WidgetScene.h"
#include "engine/core/Engine.h"
#include "engine/StandardSystems.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"

namespace {

// A wait or a frame count longer than a few frames is run as one frame: the time a script may
// take is the player's to choose, and a fuzzer has no day to spend on one input. The parsing of
// the line is kept as it was written when the number is not one.
std::string Bounded(std::string_view line) {
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    for (std::string_view command : {"wait", "frames"}) {
        if (!rest.starts_with(command) || rest.size() == command.size() || rest[command.size()] != ' ') continue;
        std::string_view number = rest.substr(command.size() + 1);
        while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
        double value = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
        if (ec == std::errc() && (value > 4 || value < 0)) return std::string(command) + " 1";
        (void)end;
    }
    return std::string(line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz::Text(data, size);
    engine::PlayerPrefs::DeleteAll();  // pref-set lines of earlier inputs
    engine::Engine engine;
    engine::InstallStandardSystems(engine);
    engine::SceneManager::RegisterScene(engine::WidgetScene::kName, engine::WidgetScene::Build);
    engine::SceneManager::LoadSceneNow(engine::WidgetScene::kName);
    std::ostringstream out, err;
    engine::ScriptRunner runner(engine, out, err);
    runner.SetScriptName("fuzz.td");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; !runner.ended() && std::getline(lines, line); ++number) runner.RunLine(Bounded(line), number);
    return 0;
}
