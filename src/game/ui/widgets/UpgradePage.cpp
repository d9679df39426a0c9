#include "game/ui/widgets/UpgradePage.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/widgets/RowStack.h"
#include "game/ui/widgets/ScrollHint.h"
#include "game/ui/widgets/Style.h"
#include "game/ui/widgets/UpgradeRow.h"
#include "game/ui/widgets/Widgets.h"

namespace game::widgets {

void BuildUpgradePage(const std::string& name, engine::Transform* parent, UpgradeItem::TYPE type,
                      const std::string& icon, PageRect rect, engine::Ref<engine::ui::CanvasGroup>& page,
                      engine::Ref<engine::ui::RectTransform>& root, engine::Ref<UpgradeItem>& templateRow,
                      engine::Template& copy) {
    const float width = rect.width;
    engine::GameObject* go = Node(name, parent, rect.left, rect.top, width, rect.height);
    page = go->AddComponent<engine::ui::CanvasGroup>();
    // The viewport's pivot is its top-left corner, so the container's local height 0 is the top.
    engine::ui::RectTransform* viewport = engine::ui::RectTransform::Of(go);
    engine::GameObject* content = engine::ui::UIFactory::CreateObject("Content", go->transform());
    engine::ui::RectTransform* contentRect = engine::ui::RectTransform::Of(content);
    contentRect->anchorMin = {0.f, 1.f};
    contentRect->anchorMax = {1.f, 1.f};
    contentRect->pivot = {0.f, 1.f};
    contentRect->sizeDelta = {0.f, 0.f};
    content->AddComponent<RowStack>();
    // The rows' pictures take no taps: an invisible face over the whole page takes the finger and
    // the wheel, so a drag or a wheel turn anywhere over the list scrolls it (the rows' buttons,
    // drawn above it, still take their taps).
    engine::ui::Image* face = go->AddComponent<engine::ui::Image>();
    face->sprite = "ui_white";
    face->color = engine::Color(1.f, 1.f, 1.f, 0.f);
    go->AddComponent<engine::ui::RectMask2D>();  // rows scrolled out of the page are not drawn
    auto* scroll = go->AddComponent<engine::ui::ScrollRect>();
    scroll->content = contentRect;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    root = contentRect;
    AddScrollHint(*scroll, style::kListShade);

    templateRow = BuildUpgradeRow("Row", content->transform(), type, icon, width);
    copy = engine::Template(name + "Row", [type, icon, width] {
        return BuildUpgradeRow("Row", nullptr, type, icon, width)->gameObject();
    });
}

engine::ui::Text* BuildStatChip(const std::string& name, engine::Transform* parent, const std::string& icon, float left,
                                float top, float width) {
    engine::GameObject* chip = Node(name, parent, left, top, width, 50.f);
    Fill(Panel("Pill", chip->transform(), "ui_pill")->gameObject());
    PlaceIn(Picture("Icon", chip->transform(), icon)->gameObject(), 6.f, 3.f, 44.f, 44.f);
    engine::ui::Text* value = Label("Value", chip->transform(), style::kBody, style::kTextLight);
    PlaceIn(value->gameObject(), 52.f, 0.f, width - 60.f, 50.f);
    return value;
}

}  // namespace game::widgets
