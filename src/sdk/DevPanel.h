#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "sdk/host/OverlayStyle.h"

namespace sdk {

// The development build's switches of the emulated SDKs, in the window: a small tab at the right
// edge opens a panel of toggles (ad fill, network, ad init failure), so a person can walk every
// path of the ads and the sign-in by hand. Presses on it do not reach the game. It stays out of
// the way while an SDK overlay is up.
class DevPanel {
public:
    struct Switch {
        std::string label;
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    explicit DevPanel(std::vector<Switch> switches) : switches_(std::move(switches)) {}

    // Frame thread, in the events phase before the game's UI reads the pointer.
    void Update();
    void Draw(engine::DrawList& out) const;

    bool open() const { return open_; }
    static engine::Rect Tab();
    engine::Rect Panel() const;
    engine::Rect Row(size_t index) const;

private:
    std::vector<Switch> switches_;
    bool open_ = false;
    bool pressOnPanel_ = false;  // the press being held started on the tab or the panel
    style::PointerClicks clicks_;
};

}  // namespace sdk
