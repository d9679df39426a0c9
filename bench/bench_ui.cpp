// The UI of a busy screen: 100 text widgets and 300 images in four scrolling lists with layout
// containers, laid out and appended to a draw list per frame; and a tap cast against it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIRenderSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Four lists of 25 rows, every row in view; a row is a background, an icon, a buy button and a
// label: 300 images and 100 texts.
void BuildScreen() {
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    for (int list = 0; list < 4; ++list) {
        GameObject* view = UIFactory::CreateObject("View" + std::to_string(list), canvas->transform());
        // Each view covers the whole canvas, so the four overlap completely; only the placing of
        // the list frame inside sets them side by side.
        RectTransform::Of(view)->Stretch();
        view->AddComponent<CanvasGroup>()->alpha = 1.f;
        Image* frame = UIFactory::CreateImage("List", view->transform(), "panel");
        // The lists start 175 apart and are 170 wide, which leaves gaps of 5: the first spans x 20
        // to 190, the fourth 545 to 715, still inside a screen 720 wide.
        RectTransform::Of(frame->gameObject())->Place({0.f, 0.f}, {20.f + 175.f * list, 60.f}, {170.f, 1160.f});
        auto* scroll = frame->gameObject()->AddComponent<ScrollRect>();
        GameObject* content = UIFactory::CreateObject("Content", frame->transform());
        RectTransform* crt = RectTransform::Of(content);
        // The content hangs from the top edge of its list: anchored across the full width with its
        // pivot at the top, it grows downwards. A zero sizeDelta means exactly the list's width,
        // and the height is left to the fitter below.
        crt->anchorMin = {0.f, 1.f};
        crt->anchorMax = {1.f, 1.f};
        crt->pivot = {0.5f, 1.f};
        crt->sizeDelta = {0.f, 0.f};
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        // 25 rows of 40 with 24 gaps of 4 come to 1096, less than the list's height of 1160, which
        // is what keeps every row in view. More rows or larger gaps would push some out and change
        // what is measured.
        group->spacing = 4.f;
        group->childControlHeight = true;
        group->childForceExpandHeight = false;
        content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll->content = crt;
        for (int r = 0; r < 25; ++r) {
            Image* row = UIFactory::CreateImage("Row" + std::to_string(r), content->transform(), "row_bg");
            // The group controls its children's height, so the row's 40 has to come from a layout
            // element and not from its own rectangle.
            row->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(40.f);
            Image* icon = UIFactory::CreateImage("Icon", row->transform(), "icon_attack");
            RectTransform::Of(icon->gameObject())->Place({0.f, 0.5f}, {4.f, 0.f}, {32.f, 32.f});
            Button* buy = UIFactory::CreateButton("Buy", row->transform(), "button");
            RectTransform::Of(buy->gameObject())->Place({1.f, 0.5f}, {-4.f, 0.f}, {50.f, 32.f});
            Text* label = UIFactory::CreateText("Name", row->transform(), "攻击力 Lv." + std::to_string(r));
            RectTransform::Of(label->gameObject())->Place({0.f, 0.5f}, {40.f, 0.f}, {76.f, 36.f});
            label->fontSize = 16.f;
        }
    }
}

void BM_UiFrameAppend(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Engine e;
    BuildScreen();
    // One step before the timed loop lets the new objects start up outside the measurement.
    // Nothing changes the screen afterwards, so each pass appends the same UI.
    e.Step();
    DrawList list;
    size_t commands = 0;
    for (auto _ : state) {
        // Without clearing, the list would grow with every pass, and both the time and the command
        // count would depend on the number of iterations.
        list.Clear();
        AppendUI(list);
        commands = list.commands().size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["draw_commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_UiFrameAppend)->Unit(benchmark::kMicrosecond);

void BM_UiRaycastAll(benchmark::State& state) {
    Debug::SetStderrEnabled(false);
    Engine e;
    auto* events = e.AddSystem(std::make_unique<EventSystem>());
    BuildScreen();
    e.Step();
    // Kept outside the loop so that its storage can carry over from one cast to the next; the
    // count reported is that of the last cast.
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        events->RaycastAll({100.f, 950.f}, hits);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_UiRaycastAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
