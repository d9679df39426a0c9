/*
 * Tests how layout groups and the size fitter place and size child rectangles. Most rows go into
 * one vertical container; a stepped frame or a forced rebuild then runs the layout, and the
 * results are compared with values worked out from padding, spacing and child sizes. Changes to
 * children or group settings are checked after one of those two has run, so a new test needs the
 * same order. Screen y grows upward, so the first row has the highest YMax.
 */
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

class Layouts : public UiFixture {
protected:
    // A 400 x 600 container at (100, 100), rows 50 high laid out top down, 10 apart, padding 5.
    Layouts() {
        GameObject* go = UIFactory::CreateObject("Rows", canvas->transform());
        // The container spans x 100 to 500 and y 100 to 700. Less the padding of 5, rows lie
        // between x 105 and 495, and the first one's top is at 695.
        container = Place(go, {100, 100}, {400, 600});
        group = go->AddComponent<VerticalLayoutGroup>();
        group->spacing = 10.f;
        group->padding = {5, 5, 5, 5};
        // With height control off, rows keep the 50 given in Row(); tests that want heights from
        // layout elements turn it on. Without forced expansion, spare height stays empty under the
        // last row.
        group->childControlHeight = false;
        group->childForceExpandHeight = false;
    }
    RectTransform* Row(const std::string& name) {
        GameObject* go = UIFactory::CreateObject(name, container->transform());
        go->AddComponent<Image>();
        RectTransform* rt = RectTransform::Of(go);
        rt->sizeDelta = {100, 50};
        return rt;
    }
    // Names of the active rows from the top of the screen down.
    std::vector<std::string> TopDown() {
        // YMax is stored negated so that an ascending sort puts the highest row first: tops 695
        // and 635 become -695 and -635. Equal tops would fall back to name order.
        std::vector<std::pair<float, std::string>> rows;
        for (Transform* t : container->transform()->children())
            if (t->gameObject()->activeInHierarchy())
                rows.emplace_back(-t->gameObject()->GetComponent<RectTransform>()->screenRect().YMax(),
                                  t->gameObject()->name);
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (auto& r : rows) names.push_back(r.second);
        return names;
    }
    RectTransform* container = nullptr;
    VerticalLayoutGroup* group = nullptr;
};

TEST_F(Layouts, RowsGoTopDownInSiblingOrderSkippingInactiveOnes) {
    RectTransform* a = Row("A");
    RectTransform* b = Row("B");
    RectTransform* c = Row("C");
    b->gameObject()->SetActive(false);
    e.Step();
    EXPECT_EQ(TopDown(), (std::vector<std::string>{"A", "C"}));
    EXPECT_FLOAT_EQ(a->screenRect().YMax(), 700.f - 5.f);
    // The inactive B takes up neither height nor spacing, so C's top is at 635, one gap below A.
    EXPECT_FLOAT_EQ(c->screenRect().YMax(), 700.f - 5.f - 50.f - 10.f);

    // B returns at its old sibling place, ahead of C, while A moves behind both, which gives B, C,
    // A.
    a->transform()->SetAsLastSibling();
    b->gameObject()->SetActive(true);
    e.Step();
    EXPECT_EQ(TopDown(), (std::vector<std::string>{"B", "C", "A"}));
}

// What the upgrade board does: every row taken out of the container and deactivated, then the
// unlocked ones put back as last children, with their local position reset, in unlock order.
TEST_F(Layouts, RowsPutBackAsLastChildrenShowInTheOrderTheyWereAdded) {
    std::vector<RectTransform*> rows = {Row("Atk"), Row("Crit"), Row("Speed"), Row("Range")};
    // Lays the rows out in their first order, so they carry old positions that the later layout
    // has to replace.
    e.Step();
    for (RectTransform* r : rows) {
        r->gameObject()->SetActive(false);
        r->transform()->SetParent(nullptr);
    }
    // Indexes into rows: Speed, Atk, Range. Crit stays detached and inactive, so it must not show
    // up.
    for (int i : {2, 0, 3}) {
        RectTransform* r = rows[static_cast<size_t>(i)];
        r->gameObject()->SetActive(true);
        r->transform()->SetParent(container->transform());
        r->transform()->SetAsLastSibling();
        // The reset leaves the returned rows at one and the same local position; the next layout
        // has to spread them out by sibling order.
        r->transform()->SetLocalPosition({0, 0, 0});
        r->transform()->SetLocalScale({1, 1, 1});
    }
    e.Step();
    EXPECT_EQ(TopDown(), (std::vector<std::string>{"Speed", "Atk", "Range"}));
    EXPECT_FLOAT_EQ(rows[2]->screenRect().YMax(), 695.f);
}

TEST_F(Layouts, AForcedRebuildPlacesChildrenAtOnce) {
    RectTransform* a = Row("A");
    RectTransform* b = Row("B");
    LayoutRebuilder::ForceRebuildLayoutImmediate(container);
    // No frame has been stepped. B's top is 5 + 50 + 10 = 65 below the container's top, and its
    // pivot, at mid-height, another 25 down: -90 from the top edge.
    EXPECT_FLOAT_EQ(b->anchoredPosition.y, -(5.f + 50.f + 10.f) - 25.f);
    // The transform says the same right away (container pivot at its bottom-left corner).
    EXPECT_FLOAT_EQ(b->transform()->localPosition().y, 600.f - 90.f);
    // A's centre is 5 + 25 = 30 below the top, so 570 above the container's pivot.
    EXPECT_FLOAT_EQ(a->transform()->localPosition().y, 600.f - 30.f);
}

TEST_F(Layouts, ChildAlignmentAndSizeControlPlaceChildrenAcross) {
    // Rows have 400 - 2 x 5 = 390 to lie in, from 105 to 495. A row 100 wide centred there leaves
    // 145 on either side and spans 250 to 350; controlled and expanded, it fills the 390.
    struct Case {
        TextAnchor alignment;
        bool controlWidth, expandWidth;
        float xMin, xMax;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, false, false, 105.f, 205.f},
        {TextAnchor::UpperCenter, false, false, 250.f, 350.f},
        {TextAnchor::UpperRight, false, false, 395.f, 495.f},
        {TextAnchor::UpperCenter, false, true, 250.f, 350.f},  // expanding without control: centred in the cell
        {TextAnchor::UpperLeft, true, true, 105.f, 495.f},
    };
    RectTransform* a = Row("A");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        group->childAlignment = c.alignment;
        group->childControlWidth = c.controlWidth;
        group->childForceExpandWidth = c.expandWidth;
        // Controlling the width changes the row's size, so each case starts again from 100 wide.
        a->sizeDelta = {100, 50};
        LayoutRebuilder::ForceRebuildLayoutImmediate(container);
        EXPECT_FLOAT_EQ(a->screenRect().XMin(), c.xMin);
        EXPECT_FLOAT_EQ(a->screenRect().XMax(), c.xMax);
    }
}

TEST_F(Layouts, ControlledHeightsComeFromLayoutElementsAndShareTheSurplusByFlexibility) {
    group->childControlHeight = true;
    RectTransform* a = Row("A");
    RectTransform* b = Row("B");
    auto* la = a->gameObject()->AddComponent<LayoutElement>();
    la->SetPreferredHeight(80);
    auto* lb = b->gameObject()->AddComponent<LayoutElement>();
    lb->SetPreferredHeight(40);
    lb->SetFlexibleHeight(1);
    e.Step();
    // A has no flexible height set, so it stays at its preferred 80, and B, with flexibility 1,
    // takes the whole surplus: its preferred 40 plus 460.
    EXPECT_FLOAT_EQ(a->size().y, 80.f);
    // 600 - padding 10 - spacing 10 - 80 = 500 for B.
    EXPECT_FLOAT_EQ(b->size().y, 500.f);
    lb->SetIgnoreLayout(true);
    // An ignored child keeps the size written to it, so 33 survives the next layout even though
    // the group controls heights.
    b->sizeDelta = {100, 33};
    e.Step();
    EXPECT_FLOAT_EQ(b->size().y, 33.f);
}

// A list's content grows with its rows; a label row wraps to the content's width.
TEST_F(Layouts, ASizeFitterGrowsTheContentToItsRows) {
    group->childControlHeight = true;
    group->childControlWidth = true;
    auto* fitter = container->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // The top-left pivot makes the content grow downward with its top fixed. The position has to
    // change with it: (100, 700) is the container's top-left corner, where (100, 100) was its
    // bottom-left.
    container->pivot = {0.f, 1.f};
    container->anchoredPosition = {100, 700};
    for (int i = 0; i < 5; ++i) Row("Row" + std::to_string(i))->gameObject()->AddComponent<LayoutElement>()->SetPreferredHeight(60);
    e.Step();
    // The sum is 350, so the fitter also shrinks the container from the 600 it started with.
    EXPECT_FLOAT_EQ(container->size().y, 5.f + 5 * 60.f + 4 * 10.f + 5.f);
    EXPECT_FLOAT_EQ(container->screenRect().YMax(), 700.f);

    Text* label = UIFactory::CreateText("Note", container->transform(), "");
    label->fontSize = 20;
    e.Step();
    // Measured with the empty label already in place, so its extra spacing is in the baseline and
    // the growth checked below comes from the text.
    const float withEmpty = container->size().y;
    label->text.clear();
    for (int i = 0; i < 40; ++i) label->text += "word ";  // far wider than 390 px: wraps
    e.Step();
    // One line at size 20 would not add more than 40 px, so the bound holds only if the label
    // wrapped onto several lines.
    EXPECT_GT(container->size().y, withEmpty + 2 * 20.f);
}

TEST_F(Layouts, AHorizontalGroupPlacesChildrenLeftToRightCentredDown) {
    GameObject* bar = UIFactory::CreateObject("TabBar", canvas->transform());
    Place(bar, {0, 0}, {720, 120});
    auto* row = bar->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20.f;
    row->childControlWidth = row->childControlHeight = false;
    // With control and expansion off the tabs keep their 200 x 100, and the 80 px left over stays
    // outside the row, half on each side.
    row->childForceExpandWidth = row->childForceExpandHeight = false;
    row->childAlignment = TextAnchor::MiddleCenter;
    std::vector<RectTransform*> tabs;
    for (const char* name : {"Factory", "Home", "Store"}) {
        tabs.push_back(RectTransform::Of(UIFactory::CreateObject(name, bar->transform())));
        tabs.back()->sizeDelta = {200, 100};
    }
    e.Step();
    // 3 x 200 + 2 x 20 = 640 wide, centred in 720.
    EXPECT_EQ(tabs[0]->screenRect(), Rect(40, 10, 200, 100));
    // Each tab starts 200 + 20 = 220 after the one before: 40, 260, 480. Down the bar, (120 - 100)
    // / 2 = 10 is left above and below.
    EXPECT_EQ(tabs[1]->screenRect(), Rect(260, 10, 200, 100));
    EXPECT_EQ(tabs[2]->screenRect(), Rect(480, 10, 200, 100));
}

}  // namespace
}  // namespace uitest
