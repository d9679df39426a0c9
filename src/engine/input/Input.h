#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class KeyCode {
    None,
    Escape, Space, Return, Backspace, Tab,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

// Keys pressed this frame and the primary pointer, fed by a backend or a script. Fed events
// take effect in the events phase of the next frame.
//
// Something drawn above the game (a platform dialog, an ad) may hold the input: while it is
// captured the game reads no key and no pointer press or release (the pointer's position stays
// readable), as a phone hands them to the activity on top. The holder reads them through Raw.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Pointer position in screen pixels of the logical 720 x 1280 space, origin bottom-left
    // (as the mobile engine reports it).
    static Vector2 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // This frame's turn of the mouse wheel, in notches: y above 0 turned away from the player, x
    // above 0 to the right. Zero while something above the game holds the input.
    static Vector2 mouseScrollDelta();

    // Takes the input for `owner` (a name for messages, "the ad overlay"); replaces an earlier
    // holder. Frame thread only, like everything here.
    static void Capture(std::string owner);
    static void ReleaseCapture();
    static bool captured();
    static const std::string& captureOwner();
    // This frame's press and release belong to something above the game that does not hold the
    // input (a small panel): the game reads neither.
    static void ConsumePointer();
    // A small panel above the game may hold a key while it is open (the back key that closes
    // it): the game reads no press of that key, the holder reads it with HeldKeyDown. A release
    // takes effect when the next frame begins, so the press that closed the panel does nothing
    // else in its frame, whichever component reads the key first.
    static void HoldKey(KeyCode key, const void* holder);
    static void ReleaseKey(KeyCode key, const void* holder);
    static bool HeldKeyDown(KeyCode key, const void* holder);

    // The input as it came, whoever holds it.
    struct Raw {
        static bool GetKeyDown(KeyCode key);
        static bool GetMouseButtonDown(int button);
        static bool GetMouseButton(int button);
        static bool GetMouseButtonUp(int button);
    };

    // Backend side.
    static void QueueKey(KeyCode key, bool down);
    static void QueuePointer(Vector2 position, std::optional<bool> pressed);
    static void QueueScroll(Vector2 notches);
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
