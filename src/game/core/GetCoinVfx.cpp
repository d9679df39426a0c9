#include "game/core/GetCoinVfx.h"

#include "engine/scene/GameObject.h"
#include "game/core/FlyCoin.h"

namespace game {

void GetCoinVfx::SpawnCoinVfx() { StartCoroutine(SpawnCoinVfxIE()); }

engine::Routine GetCoinVfx::SpawnCoinVfxIE() {
    for (size_t i = 0; i < coinObjectList.size(); ++i) {
        // Looked up at each launch: a coin removed from the scene meanwhile is skipped.
        if (FlyCoin* coin = coinObjectList[i].get()) {
            coin->gameObject()->SetActive(true);
            coin->StartFly();
        }
        co_await engine::WaitForSeconds(kLaunchGap);
    }
}

}  // namespace game
