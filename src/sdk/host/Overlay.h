#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace sdk {

// A screen an emulated SDK puts above the game: a video ad, an interstitial, a sign-in or an exit
// dialog. It is drawn above the UI canvases and, while it is up, holds the input (the game reads
// no key and no press) and the game has lost the focus, as when a phone shows another activity.
// Frame thread only.
class Overlay {
public:
    virtual ~Overlay() = default;

    // Short name for the dump and for scripts: "rewarded", "interstitial", "login", "exit".
    virtual std::string_view Kind() const = 0;
    // A full-screen activity in front of the game (a video ad, an interstitial): while one is up
    // the application is paused, not only unfocused, so the game stands still behind it. A
    // dialog only takes the focus.
    virtual bool CoversGame() const { return false; }
    // Once a frame while it is the top overlay, in the events phase: reads Input::Raw, `now` is
    // the real time in seconds.
    virtual void Update(double now) = 0;
    virtual void Draw(engine::DrawList& out, double now) const = 0;

    bool closed() const { return closed_; }
    // Goes away at the host's next prune (the next frame's events, or after a script action).
    void Close() { closed_ = true; }

private:
    bool closed_ = false;
};

// The overlays on screen, last opened on top.
class OverlayHost {
public:
    // `focus` is told when the first overlay opens (false) and the last one goes (true); `pause`
    // when the first overlay that covers the game opens (true) and the last one goes (false), in a
    // phone's order: focus lost, then paused; resumed, then focus back.
    explicit OverlayHost(std::function<void(bool focused)> focus, std::function<void(bool paused)> pause = {})
        : focus_(std::move(focus)), pause_(std::move(pause)) {}

    void Open(std::shared_ptr<Overlay> overlay);
    // Closed overlays go, then the top one takes this frame's input.
    void Update(double now);
    void Draw(engine::DrawList& out, double now) const;
    // Removes the closed overlays; the game gets the input and the focus back when none is left.
    void Prune();
    // Shutdown: every overlay goes, the game gets its input back (no focus notification).
    void Clear();

    bool empty() const { return stack_.empty(); }
    Overlay* Top() const { return stack_.empty() ? nullptr : stack_.back().get(); }
    template <class T> T* Find() const {
        for (auto& o : stack_)
            if (auto* t = dynamic_cast<T*>(o.get()); t && !t->closed()) return t;
        return nullptr;
    }

private:
    void Capture();
    // Tells `pause_` when whether an overlay covers the game has changed.
    void UpdateCovered();
    std::vector<std::shared_ptr<Overlay>> stack_;
    std::function<void(bool)> focus_;
    std::function<void(bool)> pause_;
    bool covered_ = false;
};

}  // namespace sdk
