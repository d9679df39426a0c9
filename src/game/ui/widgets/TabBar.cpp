/*
 * Builds a row of equally wide tabs and switches which of them looks selected. Each spec becomes a
 * transparent button with both looks, an icon and a caption as its children, and the returned
 * vector keeps the order of the specs, so an index into one fits the other. SelectTab only swaps
 * the looks; no click listener is attached here, so reacting to a press is left to the caller.
 */
#include "game/ui/widgets/TabBar.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/text/LangLabel.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

using engine::Transform;
using engine::ui::RectTransform;

std::vector<Tab> BuildTabBar(engine::Transform* parent, const std::vector<TabSpec>& looks, float left, float top,
                             float width, float height) {
    std::vector<Tab> tabs;
    // Without this, size() - 1 would wrap round to a huge unsigned value and the width would be
    // divided by zero.
    if (looks.empty()) return tabs;
    // Three tabs in a width of 700 get floor((700 - 12) / 3) = 229 each; the 1 unit lost to
    // rounding stays free at the right end.
    constexpr float kSpacing = 6.f;
    // Whole pixels: a sliced sprite at a fractional position shows seams between its slices.
    const float tabWidth =
        std::floor((width - kSpacing * static_cast<float>(looks.size() - 1)) / static_cast<float>(looks.size()));
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const TabSpec& look = looks[i];
        Tab tab;
        // The button's own graphic is an invisible hit area; the looks below it draw the tab.
        engine::ui::Image* hit = engine::ui::UIFactory::CreateImage(look.name, parent, "ui_white");
        hit->color = engine::Color(1.f, 1.f, 1.f, 0.f);
        PlaceIn(hit->gameObject(), left + static_cast<float>(i) * (tabWidth + kSpacing), top, tabWidth, height);
        Transform* t = hit->transform();
        tab.button = hit->gameObject()->AddComponent<engine::ui::Button>();
        tab.button->targetGraphic = hit;
        // A tint on a fully transparent graphic would not show; the On and Off objects carry the
        // state instead.
        tab.button->transition = engine::ui::Selectable::Transition::None;
        tab.button->navigation = engine::ui::Selectable::Navigation::None;
        // Both looks are made before the icon and the label, which therefore draw over whichever
        // look is active.
        tab.on = Panel("On", t, "ui_tab_on")->gameObject();
        Fill(tab.on);
        tab.off = Panel("Off", t, "ui_tab_off")->gameObject();
        Fill(tab.off);
        // The unselected tab sits a little lower, so the selected one stands out.
        RectTransform::Of(tab.off)->SetOffsetMax({0.f, -8.f});
        engine::ui::Image* icon = Picture("Icon", t, look.icon);
        PlaceIn(icon->gameObject(), tabWidth / 2.f - 22.f, 10.f, 44.f, 44.f);
        tab.label = Outlined(Label("Label", t, style::kSmall, style::kTextLight));
        // The caption hangs from the bottom edge: in a tab 100 tall it runs from 60 to 92.
        PlaceIn(tab.label->gameObject(), 4.f, height - 40.f, tabWidth - 8.f, 32.f);
        SetLangLabel(tab.label, look.labelKey);
        tabs.push_back(tab);
    }
    // Until this call no tab has had either of its looks switched off.
    SelectTab(tabs, 0);
    return tabs;
}

// An index past the last tab leaves them all unselected, and a tab lacking one of its looks is
// skipped for that look.
void SelectTab(const std::vector<Tab>& tabs, std::size_t selected) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].on) tabs[i].on->SetActive(i == selected);
        if (tabs[i].off) tabs[i].off->SetActive(i != selected);
    }
}

}  // namespace game::widgets
