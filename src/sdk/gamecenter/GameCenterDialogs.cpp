/*
 * Shows the game center's sign-in and exit dialogs and turns a click or the back key into an
 * answer for GameCenter. The overlay host updates the top dialog once a frame; a hit passes the
 * answer and the stored listener to the center, then marks the dialog closed, and the host prunes
 * it before the next update, so it doesn't answer twice. Update and Draw take their rectangles
 * from style::Dialog with the same height, so the drawn buttons are the ones that react. Each
 * dialog shares ownership of the center and so keeps it alive.
 */
#include "sdk/gamecenter/GameCenterDialogs.h"

#include "engine/input/Input.h"
#include "sdk/gamecenter/GameCenter.h"

namespace sdk::gamecenter {

namespace {

using engine::Color;
using engine::Rect;
namespace st = style;

// Sets both the hit areas and the drawing. At 560 the card spans y 360 to 920 of the 1280 high
// screen and its buttons y 796 to 880.
constexpr float kLoginHeight = 560.f;
constexpr float kExitHeight = 400.f;

// Reads Input::Raw because the host captures the input while an overlay is up, which hides keys
// from the game's ordinary reads.
bool BackPressed() { return engine::Input::Raw::GetKeyDown(engine::KeyCode::Escape); }

// The game center's mark: a blue disc with its initial, and its name beside it.
void DrawHeader(engine::DrawList& out, Rect title) {
    st::Circle(out, Rect(title.x, title.y, 56, 56), st::kAccent);
    st::Label(out, Rect(title.x, title.y, 56, 56), "P", 32.f, Color::White());
    st::Label(out, Rect(title.x + 72, title.y, title.width - 72, 56), "Pelora 游戏中心", 30.f, st::kInk,
              engine::TextAlign::Left);
}

}  // namespace

// ---- sign-in -----------------------------------------------------------------------------------

LoginDialog::LoginDialog(std::shared_ptr<GameCenter> center, engine::java::JavaObject listener, std::string accountName)
    : center_(std::move(center)), listener_(std::move(listener)), accountName_(std::move(accountName)) {}

Rect LoginDialog::CancelButton() { return st::Dialog(kLoginHeight).left; }
Rect LoginDialog::LoginButton() { return st::Dialog(kLoginHeight).right; }

void LoginDialog::Update(double) {
    clicks_.Update();
    // Clicked judges this frame's release, so clicks_ has to be updated first. With the else a
    // frame gives at most one answer: a click on sign in together with the back key accepts.
    if (clicks_.Clicked(LoginButton())) Accept();
    else if (clicks_.Clicked(CancelButton()) || BackPressed()) Cancel();
}

void LoginDialog::Accept(bool withAccount) {
    // The click in Update comes here with the default, true; AcceptWithoutAccount needs a caller
    // that passes false.
    center_->Answer(withAccount ? GameCenter::LoginAnswer::Accept : GameCenter::LoginAnswer::AcceptWithoutAccount, listener_);
    Close();
}

void LoginDialog::Cancel() {
    center_->Answer(GameCenter::LoginAnswer::Cancel, listener_);
    Close();
}

void LoginDialog::Fail() {
    center_->Answer(GameCenter::LoginAnswer::Fail, listener_);
    Close();
}

void LoginDialog::Draw(engine::DrawList& out, double) const {
    const st::DialogLayout l = st::Dialog(kLoginHeight);
    st::Dim(out);
    st::Card(out, l.card);
    DrawHeader(out, l.title);
    st::Label(out, Rect(l.body.x, l.body.y + 10, l.body.width, 50), "使用游戏中心账号登录", 34.f, st::kInk);
    // The account row.
    const Rect row(l.body.x, l.body.y + 90, l.body.width, 120);
    // With the body starting at y 470, the row covers y 560 to 680 and the consent line below it y
    // 696 to 732, clear of the buttons at 796.
    st::Panel(out, row, Color::FromHexRGB(0xf1f3f4));
    st::Circle(out, Rect(row.x + 24, row.y + 24, 72, 72), Color::FromHexRGB(0x9aa0a6));
    st::Label(out, Rect(row.x + 24, row.y + 24, 72, 72), "玩", 32.f, Color::White());
    st::Label(out, Rect(row.x + 120, row.y + 18, row.width - 140, 44), accountName_, 30.f, st::kInk, engine::TextAlign::Left);
    st::Label(out, Rect(row.x + 120, row.y + 64, row.width - 140, 36), "上次登录的账号", 24.f, st::kInkSoft,
              engine::TextAlign::Left);
    st::Label(out, Rect(l.body.x, row.y + 136, l.body.width, 36), "登录即表示同意《用户协议》与《隐私政策》", 22.f, st::kInkSoft);
    st::Button(out, l.left, "取消", st::ButtonKind::Secondary);
    st::Button(out, l.right, "登录", st::ButtonKind::Primary);
}

// ---- exit ---------------------------------------------------------------------------------------

ExitDialog::ExitDialog(std::shared_ptr<GameCenter> center, engine::java::JavaObject listener)
    : center_(std::move(center)), listener_(std::move(listener)) {}

Rect ExitDialog::LeaveButton() { return st::Dialog(kExitHeight).left; }
Rect ExitDialog::StayButton() { return st::Dialog(kExitHeight).right; }

void ExitDialog::Update(double) {
    clicks_.Update();
    if (clicks_.Clicked(LeaveButton())) Leave();
    else if (clicks_.Clicked(StayButton()) || BackPressed()) Stay();
}

void ExitDialog::Leave() {
    center_->AnswerExit(true, listener_);
    Close();
}

void ExitDialog::Stay() {
    center_->AnswerExit(false, listener_);
    Close();
}

void ExitDialog::Draw(engine::DrawList& out, double) const {
    const st::DialogLayout l = st::Dialog(kExitHeight);
    st::Dim(out);
    st::Card(out, l.card);
    DrawHeader(out, l.title);
    st::Label(out, Rect(l.body.x, l.body.y + 10, l.body.width, 50), "确定要退出游戏吗？", 34.f, st::kInk);
    st::Label(out, Rect(l.body.x, l.body.y + 66, l.body.width, 40), "进度已自动保存", 24.f, st::kInkSoft);
    st::Button(out, l.left, "退出游戏", st::ButtonKind::Secondary);
    st::Button(out, l.right, "再玩一会", st::ButtonKind::Primary);
}

}  // namespace sdk::gamecenter
