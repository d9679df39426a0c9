#include "game/settings/ChineseFontManager.h"

#include "engine/core/Engine.h"

namespace game {

ChineseFontManager* ChineseFontManager::Instance() {
    if (!instance) {
        engine::GameObject* go = engine::CreateGameObject("ChineseFontManager");
        engine::DontDestroyOnLoad(go);
        instance = go->AddComponent<ChineseFontManager>();
        instance->Init();
    }
    return instance;
}

ChineseFontManager::~ChineseFontManager() {
    if (instance == this) instance = nullptr;
}

void ChineseFontManager::Init() {
    if (isInitialized) return;
    // The search through font assets, files and system fonts comes with the text widgets; until
    // then it ends at once without a font and the widgets keep their default one.
    isInitialized = true;
}

void ChineseFontManager::ApplyChineseFontToAll() {}

}  // namespace game
