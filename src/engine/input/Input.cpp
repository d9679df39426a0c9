/*
 * Turns queued key, pointer and wheel events into per-frame input state and answers queries from
 * it. The Queue functions only store events; BeginFrame folds them into the held state and the
 * one-frame press and release marks, which then stand until the next BeginFrame or Reset. Queries
 * for the game first pass the capture, key-hold and consumed-pointer checks, while the Raw ones
 * read the same state without them.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/Context.h"

namespace engine {

namespace {
// Sizes the key arrays, so F12 must stay the last enumerator: a key added after it would index
// past their end.
constexpr size_t kKeyCount = static_cast<size_t>(KeyCode::F12) + 1;

struct PointerEvent {
    Vector2 position;
    // Empty for a plain move, which leaves the button as it was.
    std::optional<bool> pressed;
};

struct State {
    // `held` carries over from frame to frame; `down` and `up` are cleared by each BeginFrame.
    std::array<bool, kKeyCount> held{}, down{}, up{};
    std::vector<std::pair<KeyCode, bool>> queuedKeys;
    std::vector<PointerEvent> queuedPointer;
    Vector2 pointer{};
    Vector2 queuedScroll{}, scroll{};
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    std::string captureOwner;  // empty: the game has the input
    bool pointerConsumed = false;
    // One entry per key and holder, so two panels can hold the same key and the game gets it back
    // only when both entries are gone. The holder pointer is only compared, never dereferenced.
    struct Hold {
        KeyCode key;
        const void* holder;
        bool released;  // goes when the next frame begins
    };
    std::vector<Hold> holds;
};
State& G() { return Context::Current().Get<State>(); }

// KeyCode::None has no entry, so its name does not convert back: KeyCodeName gives "None", but
// KeyCodeFromName("None") gives nullopt.
constexpr std::pair<std::string_view, KeyCode> kNames[] = {
    {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Return", KeyCode::Return},
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
    {"A", KeyCode::A}, {"B", KeyCode::B}, {"C", KeyCode::C}, {"D", KeyCode::D}, {"E", KeyCode::E},
    {"F", KeyCode::F}, {"G", KeyCode::G}, {"H", KeyCode::H}, {"I", KeyCode::I}, {"J", KeyCode::J},
    {"K", KeyCode::K}, {"L", KeyCode::L}, {"M", KeyCode::M}, {"N", KeyCode::N}, {"O", KeyCode::O},
    {"P", KeyCode::P}, {"Q", KeyCode::Q}, {"R", KeyCode::R}, {"S", KeyCode::S}, {"T", KeyCode::T},
    {"U", KeyCode::U}, {"V", KeyCode::V}, {"W", KeyCode::W}, {"X", KeyCode::X}, {"Y", KeyCode::Y},
    {"Z", KeyCode::Z},
    {"Alpha0", KeyCode::Alpha0}, {"Alpha1", KeyCode::Alpha1}, {"Alpha2", KeyCode::Alpha2},
    {"Alpha3", KeyCode::Alpha3}, {"Alpha4", KeyCode::Alpha4}, {"Alpha5", KeyCode::Alpha5},
    {"Alpha6", KeyCode::Alpha6}, {"Alpha7", KeyCode::Alpha7}, {"Alpha8", KeyCode::Alpha8},
    {"Alpha9", KeyCode::Alpha9},
    {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow},
    {"LeftArrow", KeyCode::LeftArrow}, {"RightArrow", KeyCode::RightArrow},
    {"F1", KeyCode::F1}, {"F2", KeyCode::F2}, {"F3", KeyCode::F3}, {"F4", KeyCode::F4},
    {"F5", KeyCode::F5}, {"F6", KeyCode::F6}, {"F7", KeyCode::F7}, {"F8", KeyCode::F8},
    {"F9", KeyCode::F9}, {"F10", KeyCode::F10}, {"F11", KeyCode::F11}, {"F12", KeyCode::F12},
};

size_t Index(KeyCode k) { return static_cast<size_t>(k); }
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (auto& [n, k] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    for (auto& [n, k] : kNames)
        if (k == key) return n;
    return "None";
}

namespace {
bool GameHasKeys() { return G().captureOwner.empty(); }
bool GameHasPointer() { return G().captureOwner.empty() && !G().pointerConsumed; }
// Counts released holds too, which keeps the key from the game until BeginFrame erases them.
bool Held(KeyCode key) {
    return std::any_of(G().holds.begin(), G().holds.end(), [key](const State::Hold& h) { return h.key == key; });
}
bool GameHasKey(KeyCode key) { return GameHasKeys() && !Held(key); }
}  // namespace

bool Input::GetKeyDown(KeyCode key) { return GameHasKey(key) && G().down[Index(key)]; }
bool Input::GetKey(KeyCode key) { return GameHasKey(key) && G().held[Index(key)]; }
// A key let go while the input is captured gives the game no release; GetKey just reads false from
// the capture on.
bool Input::GetKeyUp(KeyCode key) { return GameHasKey(key) && G().up[Index(key)]; }
Vector2 Input::mousePosition() { return G().pointer; }
// Follows capture alone: a consumed pointer still leaves the wheel to the game.
Vector2 Input::mouseScrollDelta() { return GameHasKeys() ? G().scroll : Vector2{}; }
bool Input::GetMouseButtonDown(int button) { return GameHasPointer() && Raw::GetMouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return GameHasPointer() && Raw::GetMouseButton(button); }
bool Input::GetMouseButtonUp(int button) { return GameHasPointer() && Raw::GetMouseButtonUp(button); }

bool Input::Raw::GetKeyDown(KeyCode key) { return G().down[Index(key)]; }
bool Input::Raw::GetMouseButtonDown(int button) { return button == 0 && G().pointerDown; }
bool Input::Raw::GetMouseButton(int button) { return button == 0 && G().pointerHeld; }
bool Input::Raw::GetMouseButtonUp(int button) { return button == 0 && G().pointerUp; }

// An empty owner would read as not captured, so a placeholder name stands in.
void Input::Capture(std::string owner) { G().captureOwner = owner.empty() ? "an overlay" : std::move(owner); }
void Input::ReleaseCapture() { G().captureOwner.clear(); }
bool Input::captured() { return !G().captureOwner.empty(); }
const std::string& Input::captureOwner() { return G().captureOwner; }
void Input::ConsumePointer() { G().pointerConsumed = true; }

// Holding again after a release in the same frame revives the old entry, so BeginFrame does not
// drop it and no duplicate arises.
void Input::HoldKey(KeyCode key, const void* holder) {
    for (State::Hold& h : G().holds)
        if (h.key == key && h.holder == holder) {
            h.released = false;
            return;
        }
    G().holds.push_back({key, holder, false});
}

void Input::ReleaseKey(KeyCode key, const void* holder) {
    for (State::Hold& h : G().holds)
        if (h.key == key && h.holder == holder) h.released = true;
}

// Tests GameHasKeys rather than GameHasKey, which would be false because of the hold itself. Once
// released, the hold no longer gives its holder the press either.
bool Input::HeldKeyDown(KeyCode key, const void* holder) {
    if (!GameHasKeys() || !G().down[Index(key)]) return false;
    return std::any_of(G().holds.begin(), G().holds.end(),
                       [&](const State::Hold& h) { return h.key == key && h.holder == holder && !h.released; });
}

void Input::QueueKey(KeyCode key, bool down) { G().queuedKeys.emplace_back(key, down); }
void Input::QueuePointer(Vector2 position, std::optional<bool> pressed) { G().queuedPointer.push_back({position, pressed}); }
void Input::QueueScroll(Vector2 notches) { G().queuedScroll += notches; }

void Input::BeginFrame() {
    std::erase_if(G().holds, [](const State::Hold& h) { return h.released; });
    G().down.fill(false);
    G().up.fill(false);
    // Events apply in order, so a tap within one frame is not lost: down then up for an idle key
    // sets both marks and leaves `held` false. A repeated down for a held key makes no new press.
    for (auto [key, isDown] : G().queuedKeys) {
        const size_t i = Index(key);
        if (isDown && !G().held[i]) G().down[i] = true;
        if (!isDown && G().held[i]) G().up[i] = true;
        G().held[i] = isDown;
    }
    G().queuedKeys.clear();
    G().pointerDown = G().pointerUp = false;
    G().pointerConsumed = false;
    // The last position wins for the whole frame: a press at (10, 10) followed by a move to (50,
    // 50) is read as a press at (50, 50).
    for (auto& ev : G().queuedPointer) {
        G().pointer = ev.position;
        if (ev.pressed) {
            if (*ev.pressed && !G().pointerHeld) G().pointerDown = true;
            if (!*ev.pressed && G().pointerHeld) G().pointerUp = true;
            G().pointerHeld = *ev.pressed;
        }
    }
    G().queuedPointer.clear();
    // Turns queued since the last frame are summed, so two of (0, 1) read as (0, 2); emptying the
    // sum makes a frame without wheel events read zero.
    G().scroll = std::exchange(G().queuedScroll, Vector2{});
}

// Also drops the capture, the holds and events still queued.
void Input::Reset() { G() = State{}; }

}  // namespace engine
