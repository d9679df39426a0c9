#pragma once
// The game of one simulated player: a fresh installation on a device that keeps running.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/LogCapture.h"

namespace engine {
class Engine;
class SettingsStore;
}  // namespace engine

namespace game {
class GameManager;
}

namespace lab {

class GameSession {
public:
    enum class Frame {
        // Every frame system of the running game.
        FULL,
        // The same without the UI's pointer and layout pass and the buttons' colour transitions:
        // nobody taps, the views' operations are called as the buttons would call them, and
        // nothing is drawn. What the game does does not change; the frame costs a fifth.
        NO_POINTER,
    };

    // Saved settings in memory (a fresh installation), the engine seeded with `seed`, the
    // assets of `assets` (empty: the game's own), and the battle scene "Game" after its first
    // frame, as the start scene would hand it over. One session at a time on a thread; sessions
    // on other threads share nothing with it.
    GameSession(std::uint32_t seed, const std::filesystem::path& assets, Frame frame = Frame::NO_POINTER);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Why the scene did not start (its authored data is broken), or empty.
    const std::string& error() const { return error_; }

    void Step();
    long frames() const { return frames_; }
    // Play time: frames of 1/60 s of real time.
    double playedSeconds() const { return static_cast<double>(frames_) / kFramesPerSecond; }
    static constexpr double kFramesPerSecond = 60.0;

    game::GameManager& gm() const { return *gm_; }
    // Whether the game has asked to quit (it stops on broken data).
    bool quit() const;
    // The last error this session's game logged (its last line when it logged none).
    std::string LastErrorLine() const;

private:
    engine::LogCapture log_;  // what this thread logs: this session's game
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    game::GameManager* gm_ = nullptr;
    long frames_ = 0;
    std::string error_;
};

}  // namespace lab
