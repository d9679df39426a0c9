#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderHub.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIRenderSystem.h"
#include "game/core/CoinFXTarget.h"
#include "game/core/FloatingText.h"
#include "game/core/FlyCoin.h"
#include "game/core/GameManager.h"
#include "game/core/GetCoinVfx.h"
#include "game/core/GiftItem.h"
#include "game/core/PinToWidget.h"
#include "game/core/SortingLayerBaseOnYAxis.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The world's layer drawn over the interface (below what the SDKs draw above the game): the
// effects that answer a tap, a purchase or a reward play there.
constexpr const char* kOverInterface = "UI";
constexpr int kOverInterfaceOrder = engine::ui::UIRenderSystem::kHubOrder + 50;

// A burst of sparks that plays once where it is put.
struct BurstLook {
    const char* sprite = "ui_spark";
    int count = 16;
    Color from = Color::White(), to = Color::White();  // the sparks' tint at birth, and as they fade
    engine::ParticleSystem::Range size{0.14f}, speed{3.f}, lifetime{0.4f};
    float radius = 0.1f;
    float gravity = 0.f;
    float spin = 0.f;  // degrees a second, either way
};

engine::ParticleSystem* OneShotEffect(const char* name, engine::Transform* parent, const BurstLook& look) {
    auto* fx = SceneChild(name, parent)->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    fx->looping = false;
    fx->duration = 0.3f;
    fx->emissionRate = 0.f;
    fx->bursts = {{0.f, look.count}};
    fx->startLifetime = look.lifetime;
    fx->startSize = look.size;
    fx->startSpeed = look.speed;
    fx->startRotation = {0.f, 90.f};
    fx->angularVelocity = {-look.spin, look.spin};
    fx->radius = look.radius;
    fx->gravity = look.gravity;
    fx->drag = 1.5f;
    fx->sprite = look.sprite;
    fx->colorOverLifetimeStart = look.from;
    fx->colorOverLifetimeEnd = look.to.WithAlpha(0.f);
    fx->sizeOverLifetimeEnd = 0.4f;
    fx->sortingLayerName = kOverInterface;
    fx->simulationSpace = engine::ParticleSystem::Space::World;
    return fx;
}

// Where the finger touched a button: a quick ring of white and gold sparks.
const BurstLook kClickBurst{
    .count = 12,
    .from = Color::FromHexRGB(0xfff3a0),
    .to = Color::FromHexRGB(0xffb000),
    .size = {0.16f, 0.26f},
    .speed = {2.4f, 4.f},
    .lifetime = {0.22f, 0.38f},
    .spin = 360.f,
};
// Over the row just bought: green and gold sparks rising from the whole card.
const BurstLook kUpgradeBurst{
    .count = 28,
    .from = Color::FromHexRGB(0x8dff5e),
    .to = Color::FromHexRGB(0xffc400),
    .size = {0.18f, 0.32f},
    .speed = {1.2f, 3.2f},
    .lifetime = {0.45f, 0.75f},
    .radius = 0.9f,
    .gravity = -2.5f,
    .spin = 180.f,
};
// On the gem counter when gems arrive: white and cyan sparkles.
const BurstLook kGemBurst{
    .count = 22,
    .from = Color::White(),
    .to = Color::FromHexRGB(0x5fe3ff),
    .size = {0.22f, 0.36f},
    .speed = {1.5f, 3.f},
    .lifetime = {0.5f, 0.8f},
    .radius = 0.25f,
    .spin = 240.f,
};

// Floating texts by type: GOLD (element 0) deep gold, COIN (element 1) light yellow, CRIT
// (element 2) red.
const std::vector<Color> kFloatingColours = {
    Color::FromHexRGB(0xffb22e),
    Color::FromHexRGB(0xffe866),
    Color::FromHexRGB(0xff4636),
};

// A floating text: the label stands a little above the point it is spawned at, so a number over
// a drop does not hide the gift.
GameObject* BuildFloatingText(const char* name, float fontSize) {
    GameObject* go = engine::CreateGameObject(name);
    GameObject* label = SceneChild("Text", go->transform());
    label->transform()->SetLocalPosition({0.f, 0.3f, 0.f});
    auto* text = label->AddComponent<WorldText>();
    text->fontSize = fontSize;
    // The labels are Chinese (the critical label) as well as digits: a font with both.
    text->font = "Noto Sans CJK SC";
    auto* floating = go->AddComponent<FloatingText>();
    floating->colorArr = kFloatingColours;
    floating->contentText = text;
    return go;
}

GameObject* BuildGift() {
    GameObject* go = engine::CreateGameObject("GiftItem");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "gift_coin";
    sprite->sortingLayerName = "Effect";
    go->transform()->SetLocalScale({0.8f, 0.8f, 1.f});
    auto* gift = go->AddComponent<GiftItem>();
    gift->spriteList = {"gift_coin", "gift_gold"};
    // Gifts lower on the map draw over those above them, sorted where they fall.
    go->AddComponent<SortingLayerBaseOnYAxis>()->type = SortingLayerBaseOnYAxis::TypeSorting::OneTime;
    return go;
}

// The coin burst: pieces of gold (the gold counter's own look) leave from around the middle of the
// screen (where rewards are shown), swing through a common bend and end on the gold counter in
// the top-left corner.
constexpr int kBurstCoins = 8;
constexpr Vector3 kBurstCentre{0.f, -0.4f, 0.f};
constexpr float kBurstRadius = 0.45f;
constexpr Vector3 kBend{-1.4f, 3.1f, 0.f};
// Where the target stands until its first frame puts it on the screen's corner (the same point
// with the scene's camera).
constexpr Vector3 kCounterCorner{-3.1f, 5.9f, 0.f};

void BuildCoinBurst(GameManager* gm, Transform* effects) {
    GameObject* target = SceneChild("CoinFXTarget", effects);
    target->transform()->SetPosition(kCounterCorner);
    target->AddComponent<CoinFXTarget>();

    GameObject* burstGo = SceneChild("CoinVfx", effects);
    auto* burst = burstGo->AddComponent<GetCoinVfx>();
    GameObject* bend = SceneChild("CoinPathBend", burstGo->transform());
    bend->transform()->SetPosition(kBend);

    for (int i = 0; i < kBurstCoins; ++i) {
        const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / kBurstCoins;
        GameObject* start = SceneChild(("CoinPathStart" + std::to_string(i)).c_str(), burstGo->transform());
        start->transform()->SetPosition(kBurstCentre + Vector3(std::cos(angle), std::sin(angle), 0.f) * kBurstRadius);

        GameObject* coinGo = SceneChild(("FlyCoin" + std::to_string(i)).c_str(), burstGo->transform());
        coinGo->transform()->SetPosition(start->transform()->position());
        coinGo->transform()->SetLocalScale({1.1f, 1.1f, 1.f});
        auto* sprite = coinGo->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = "gift_gold";
        sprite->sortingLayerName = kOverInterface;
        sprite->sortingOrder = i;
        auto* coin = coinGo->AddComponent<FlyCoin>();
        coin->path = {start->transform(), bend->transform(), target->transform()};
        coinGo->SetActive(false);  // shown only while it flies
        burst->coinObjectList.push_back(coin);
    }
    gm->getCoinVfx = burst;
}

}  // namespace

void BuildRewards(GameManager* gm) {
    if (engine::RenderHub* hub = engine::RenderHub::Current())
        hub->DrawSortingLayersAsOverlay(kOverInterface, kOverInterfaceOrder);
    engine::Transform* effects = engine::CreateGameObject("Effects")->transform();
    gm->clickFx = OneShotEffect("ClickFx", effects, kClickBurst);
    // The purchase puts it on the row it bought.
    gm->upgradeTurretFx = OneShotEffect("UpgradeTurretFx", effects, kUpgradeBurst);
    // The views pin it on the gem counter.
    gm->gemsFx = OneShotEffect("GemsFx", effects, kGemBurst);
    gm->gemsFx->gameObject()->AddComponent<PinToWidget>();

    gm->giftItem = engine::Template("GiftItem", [] { return BuildGift(); });
    gm->giftFLoatingTxt = engine::Template("GiftFloatingText", [] { return BuildFloatingText("GiftFloatingText", 0.32f); });
    gm->effectFLoatingTxt =
        engine::Template("EffectFloatingText", [] { return BuildFloatingText("EffectFloatingText", 0.4f); });
    BuildCoinBurst(gm, effects);
}

}  // namespace game
