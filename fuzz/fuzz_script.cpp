// The automation script language, run line by line against the widget scene, as
// `turret-defence --headless --scene widgets --script FILE` runs it.
#include "ScriptInput.h"
#include "engine/StandardSystems.h"
#include "engine/automation/WidgetScene.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PlayerPrefs::DeleteAll();  // pref-set lines of earlier inputs
    engine::Engine engine;
    engine::InstallStandardSystems(engine);
    engine::SceneManager::RegisterScene(engine::WidgetScene::kName, engine::WidgetScene::Build);
    engine::SceneManager::LoadSceneNow(engine::WidgetScene::kName);
    fuzz::RunScript(engine, data, size, /*maxWait=*/4.0);
    return 0;
}
