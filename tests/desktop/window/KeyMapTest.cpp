/*
 * Checks how SDL keycodes become the engine's KeyCode, first with a table of chosen keys and then
 * by running through the letters and digits.
 */
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <optional>

#include "desktop/window/KeyMap.h"

namespace {

using engine::KeyCode;

// Several SDL keys may share one KeyCode: Escape and the Android back key, the two Enter keys, or
// a digit and its keypad twin. A key without a counterpart gives nullopt.
TEST(KeyMap, MapsTheKeysTheGameReads) {
    const struct {
        SDL_Keycode sdl;
        std::optional<KeyCode> expected;
    } cases[] = {
        {SDLK_ESCAPE, KeyCode::Escape},  {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_SPACE, KeyCode::Space},
        {SDLK_a, KeyCode::A},            {SDLK_g, KeyCode::G},            {SDLK_q, KeyCode::Q},
        {SDLK_r, KeyCode::R},            {SDLK_s, KeyCode::S},            {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},       {SDLK_9, KeyCode::Alpha9},       {SDLK_KP_0, KeyCode::Alpha0},
        {SDLK_KP_1, KeyCode::Alpha1},    {SDLK_KP_9, KeyCode::Alpha9},    {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
        {SDLK_UP, KeyCode::UpArrow},     {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},        {SDLK_LSHIFT, std::nullopt},     {SDLK_F13, std::nullopt},
        {SDLK_MINUS, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktop::MapSdlKey(c.sdl), c.expected) << "SDL key " << c.sdl;
    }
}

// SDL's keycodes for these keys are their ASCII codes, lower case for letters, so a plain char can
// be passed. For 'c' the expected name is 'c' - 'a' + 'A', "C"; for '7' it is "Alpha7".
TEST(KeyMap, EveryLetterAndDigitLandsOnItsOwnKey) {
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        const auto key = desktop::MapSdlKey(ch);
        ASSERT_TRUE(key);
        EXPECT_EQ(engine::KeyCodeName(*key), std::string(1, static_cast<char>(ch - 'a' + 'A')));
    }
    for (char ch = '0'; ch <= '9'; ++ch) {
        const auto key = desktop::MapSdlKey(ch);
        ASSERT_TRUE(key);
        EXPECT_EQ(engine::KeyCodeName(*key), "Alpha" + std::string(1, ch));
    }
}

}  // namespace
