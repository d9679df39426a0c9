/*
 * Plays a pooled text's whole life as chained tweens: InitText sets colour and content and starts
 * the rise, whose completion calls Shrink, which returns the object to the pool. That takes 0.25 +
 * 0.35 + 0.25 = 0.85 seconds.
 */
#include "game/core/FloatingText.h"

#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace game {

void FloatingText::InitText(std::string mValue, TYPE currentType) {
    // A reused instance starts its rise afresh.
    engine::Tweens::Kill(transform());

    std::size_t index = 0;
    switch (currentType) {
        case TYPE::COIN: index = 1; break;
        case TYPE::GOLD: index = 0; break;
        case TYPE::CRIT: index = 2; break;
    }
    // Without a widget the tweens below still run, so the object still gets back to the pool.
    if (!contentText) {
        engine::Debug::LogWiringError("[FloatingText] {} has no text widget", name());
    } else {
        if (index < colorArr.size())
            contentText->color = colorArr[index];
        else
            engine::Debug::LogWiringError("[FloatingText] {} has no colour {} ({} configured)", name(), index,
                                    colorArr.size());
        contentText->text = std::move(mValue);
    }
    // Shrink leaves an instance at scale zero, so a reused one would stay invisible without this.
    transform()->SetLocalScale(engine::Vector3::One());

    // Relative, so the rise counts from wherever the text was spawned.
    engine::Tweens::MoveY(transform(), kRise, kRiseTime)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { Shrink(); });
}

void FloatingText::Shrink() {
    engine::Tweens::Scale(transform(), engine::Vector3::Zero(), kShrinkTime)
        .SetDelay(kHold)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { engine::ObjectPool::Despawn(gameObject()); });
}

}  // namespace game
