#pragma once
// The battle scene is assembled in parts, one per subsystem, in this order: camera, waves (maps,
// spawner), turret (with its shots and the map's borders), enemies (types and templates),
// allies, rewards (gifts, floating texts, coin effects), the views, then the crowd of movers.
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace engine::ui {
class Button;
}

namespace game {

class AddSidebarPanel;
class AdsControl;
class GameManager;
struct GameSignals;
class UIManager;

// The audio manager with the game's sound sources. It is kept across scene loads: the start
// scene builds it first, and the battle scene's copy then removes itself.
void BuildAudio();
void BuildCamera();
void BuildWaves(GameManager* gm);
void BuildTurret(GameManager* gm);
void BuildEnemies(GameManager* gm);
void BuildAllies(GameManager* gm);
void BuildRewards(GameManager* gm);
void BuildViews(GameManager* gm);
// The battle's movers and their frame: made last, so that their pass runs after every other
// per-frame hook of the scene, where the enemies' own hooks ran.
void BuildCrowd(GameManager* gm);
// The platform pieces listen to the game manager's signals: the reward policy's battle start, the
// game center's exit dialog.
void ConnectPlatform(GameSignals& signals);
// The views listen to the game manager's signals (BuildViews connects them).
void ConnectViews(GameSignals& signals, UIManager& ui);
// The reward policy pays an earned video to the view that asked for it.
void ConnectRewards(AdsControl& ads, const UIManager& ui);

// The sidebar invitation: its corner button, and its popup under `parent` (nested in that UI
// layer) or, with no parent, a layer of its own; BuildHomeSidebar puts both in the battle scene.
engine::ui::Button* BuildSidebarButton(engine::Transform* parent, float left, float top);
AddSidebarPanel* BuildSidebarPanel(engine::Transform* parent);
void BuildHomeSidebar(UIManager* ui, engine::Transform* canvas);

// Fields of the automation `dump` line that the parts own; null while they have nothing to say.
nlohmann::ordered_json DumpCurrentWave();
nlohmann::ordered_json DumpCurrentTurnInWave();
nlohmann::ordered_json DumpTurret();
nlohmann::ordered_json DumpEnemiesAlive();
nlohmann::ordered_json DumpIdleReward();
nlohmann::ordered_json DumpUnlockLevels();
// The factory's selected tab and the names of its rows a player sees, top to bottom.
nlohmann::ordered_json DumpFactory();
nlohmann::ordered_json DumpTutorial();
// The offers waiting for the player's choice: "revive", "result" (waves of the world's count),
// "chest" (its gold and gems).
nlohmann::ordered_json DumpWaitingOffers();
nlohmann::ordered_json DumpViews();
nlohmann::ordered_json DumpHud();
nlohmann::ordered_json DumpBoard();

// A child object, the scene builders' shorthand.
inline engine::GameObject* SceneChild(const char* name, engine::Transform* parent) {
    return engine::CreateGameObject(name, parent);
}

}  // namespace game
