#pragma once
#include <memory>
#include <string>

#include "engine/java/JavaValue.h"
#include "sdk/host/Overlay.h"
#include "sdk/host/OverlayStyle.h"

namespace sdk::gamecenter {

class GameCenter;

// The game center's sign-in dialog: the account it would sign in with, cancel and sign in. The
// back key cancels.
class LoginDialog final : public Overlay {
public:
    LoginDialog(std::shared_ptr<GameCenter> center, engine::java::JavaObject listener, std::string accountName);

    std::string_view Kind() const override { return "login"; }
    void Update(double now) override;
    void Draw(engine::DrawList& out, double now) const override;

    void Accept(bool withAccount = true);
    void Cancel();
    void Fail();

    static engine::Rect CancelButton();
    static engine::Rect LoginButton();

private:
    std::shared_ptr<GameCenter> center_;
    engine::java::JavaObject listener_;
    std::string accountName_;
    style::PointerClicks clicks_;
};

// The game center's exit dialog: leave or stay. The back key stays.
class ExitDialog final : public Overlay {
public:
    ExitDialog(std::shared_ptr<GameCenter> center, engine::java::JavaObject listener);

    std::string_view Kind() const override { return "exit"; }
    void Update(double now) override;
    void Draw(engine::DrawList& out, double now) const override;

    void Leave();
    void Stay();

    static engine::Rect LeaveButton();
    static engine::Rect StayButton();

private:
    std::shared_ptr<GameCenter> center_;
    engine::java::JavaObject listener_;
    style::PointerClicks clicks_;
};

}  // namespace sdk::gamecenter
