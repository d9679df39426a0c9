/*
 * Draws a tab with a foldout panel of toggles and turns clicks on them into calls of each switch's
 * set function. Update and Draw share the rectangles from Tab, Panel and Row, so what is drawn is
 * also what can be clicked. The panel stores no switch values: it asks get each time, so a change
 * made elsewhere shows at the next draw.
 */
#include "sdk/DevPanel.h"

#include "engine/input/Input.h"

namespace sdk {

namespace {
using engine::Color;
using engine::Rect;
namespace st = style;
constexpr float kRowHeight = 76.f;
}  // namespace

Rect DevPanel::Tab() { return Rect(st::kScreenW - 44, 560, 44, 140); }

// Grows with the number of switches and stays centred on the tab, whose middle is y 630. Three
// switches give a height of 96 + 228 + 16 = 340, from y 460 to 800.
Rect DevPanel::Panel() const {
    const float h = 96.f + kRowHeight * static_cast<float>(switches_.size()) + 16.f;
    return Rect(st::kScreenW - 44 - 380, 630 - h / 2, 380, h);
}

Rect DevPanel::Row(size_t index) const {
    const Rect p = Panel();
    // Rows are 76 apart but 68 high, which leaves a gap of 8 where a click hits no switch.
    return Rect(p.x + 16, p.y + 84 + kRowHeight * static_cast<float>(index), p.width - 32, kRowHeight - 8);
}

void DevPanel::Update() {
    using engine::Input;
    clicks_.Update();
    const bool onPanel = clicks_.PressedIn(Tab()) || (open_ && clicks_.PressedIn(Panel()));
    // Decided only when the button goes down, so dragging off the panel or onto it does not change
    // who owns the press.
    if (Input::Raw::GetMouseButtonDown(0)) pressOnPanel_ = onPanel;
    // The press and its release belong to the panel, not to what lies under it.
    if (pressOnPanel_ && (Input::Raw::GetMouseButtonDown(0) || Input::Raw::GetMouseButton(0) || Input::Raw::GetMouseButtonUp(0)))
        Input::ConsumePointer();
    // Cleared after the check above, so that the frame of the release is still consumed.
    if (Input::Raw::GetMouseButtonUp(0)) pressOnPanel_ = false;

    if (clicks_.Clicked(Tab())) {
        open_ = !open_;
        // Returns so that the click on the tab cannot also flip a row.
        return;
    }
    if (!open_) return;
    for (size_t i = 0; i < switches_.size(); ++i)
        if (clicks_.Clicked(Row(i))) switches_[i].set(!switches_[i].get());
}

void DevPanel::Draw(engine::DrawList& out) const {
    const Rect tab = Tab();
    st::Fill(out, tab, Color(st::kAccent.r, st::kAccent.g, st::kAccent.b, 0.9f));
    st::Label(out, Rect(tab.x, tab.y + 10, tab.width, 40), "S", 24.f, Color::White());
    st::Label(out, Rect(tab.x, tab.y + 50, tab.width, 40), "D", 24.f, Color::White());
    st::Label(out, Rect(tab.x, tab.y + 90, tab.width, 40), "K", 24.f, Color::White());
    if (!open_) return;
    const Rect p = Panel();
    st::Card(out, p, Color(0.12f, 0.12f, 0.14f, 0.94f));
    st::Label(out, Rect(p.x + 24, p.y + 20, p.width - 48, 48), "模拟 SDK（开发）", 28.f, Color::White(), engine::TextAlign::Left);
    for (size_t i = 0; i < switches_.size(); ++i) {
        const Rect r = Row(i);
        const bool on = switches_[i].get();
        st::Label(out, Rect(r.x + 8, r.y, r.width - 120, r.height), switches_[i].label, 26.f, Color(1, 1, 1, 0.9f),
                  engine::TextAlign::Left);
        const Rect track(r.x + r.width - 96, r.y + (r.height - 44) / 2, 88, 44);
        st::Pill(out, track, on ? Color::FromHexRGB(0x34a853) : Color::FromHexRGB(0x5f6368));
        // The 36 wide knob keeps a margin of 4 at either end of the 88 wide track: its offset is
        // 48 when on and 4 when off.
        const float knobX = on ? track.x + track.width - 40 : track.x + 4;
        st::Circle(out, Rect(knobX, track.y + 4, 36, 36), Color::White());
    }
}

}  // namespace sdk
