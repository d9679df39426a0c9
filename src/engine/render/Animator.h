#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class SpriteRenderer;

// Plays states chosen from boolean parameters. The scene gives the states and the rules: the
// first rule whose parameter has its value picks the state, else `defaultState`. The choice is
// made again at every SetBool, so the state follows the parameters at once. A state cycles sprite
// frames on the renderer, drives procedural motions (bob, lunge, squash, sway) on renderer poses,
// or both. Time is the scaled clock times `speed`. The renderer's sprite is set when the frame
// changes (on entering a state and as its frames cycle), so a sprite set by other code in the
// meantime holds until the next frame of the animation.
class Animator final : public Component {
public:
    enum class MotionKind : uint8_t {
        Bob,     // offset up by amplitude × |sin|, one hop per period (walking)
        Lunge,   // offset along `direction` out and back once per period (a strike)
        Squash,  // scale (1 + a·s, 1 − a·s) with s = sin over the period (breathing, impact)
        Sway,    // rotation amplitude° × sin over the period (swinging an arm)
    };
    struct Motion {
        MotionKind kind = MotionKind::Bob;
        float amplitude = 0.1f;          // world units (Bob, Lunge), fraction (Squash), degrees (Sway)
        float period = 0.5f;             // seconds of state time
        float phase = 0.f;               // fraction of a period added to the state time
        Vector2 direction{1.f, 0.f};     // Lunge, in the object's local space
        Ref<SpriteRenderer> target{};    // null: the animator's renderer
    };
    struct Event {
        float time = 0.f;                // seconds into the state
        std::function<void()> action{};
    };
    struct State {
        std::string name{};
        std::vector<std::string> frames{};  // sprite names; empty leaves the sprite as it is
        float fps = 8.f;
        bool loop = true;                 // without it, the last frame (and pose) holds
        std::vector<Motion> motions{};
        std::vector<Event> events{};      // each runs once per entry into the state
    };
    struct Rule {
        std::string state{};
        std::string parameter{};
        bool value = true;
    };

    // The fields a frame reads come first, with the playing state below, so that a frame reads
    // the animator's first three cache lines and no more.
    Ref<SpriteRenderer> renderer;   // null: the sprite renderer on this object or its children
    float speed = 1.f;
    bool useUnscaledTime = false;
    bool keepStateOnDisable = false;  // otherwise parameters are cleared when the object goes inactive

private:
    // What a frame reads of the current state, copied when the state is entered, so that a frame
    // touches the animator and its renderers and not the lists the states keep on the heap. Up to
    // two motions on the animator's renderer are copied (without their target).
    static constexpr size_t kInlineMotions = 2;
    struct InlineMotion {
        MotionKind kind;
        float amplitude, period, phase;
        Vector2 direction;
    };
    struct Playing {
        const std::string* frameNames = nullptr;  // the state's shared list
        int frames = 0;
        float fps = 0.f;
        bool loop = true;
        bool motionsInline = true;  // otherwise the state's own list is read
        uint8_t motionCount = 0;
        float nextEventAt = INFINITY;  // state time of the next event not yet run
        std::array<InlineMotion, kInlineMotions> motions{};
    };

    int current_ = -1;  // index in states_
    float stateTime_ = 0.f;
    // The frame last put on a renderer: the sprite name is copied only when the frame changes.
    int shownFrame_ = -1;
    const SpriteRenderer* shownOn_ = nullptr;
    Playing playing_;

public:
    std::string defaultState = "Idle";

    void AddState(State state);
    void AddRule(std::string state, std::string parameter, bool value = true);

    void SetBool(std::string_view name, bool value);
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;

    const std::string& currentState() const { return current_ >= 0 ? states_[current_].name : noState_; }
    bool IsInState(std::string_view name) const { return currentState() == name; }
    float stateTime() const { return stateTime_; }
    // Index in the current state's frames, or -1 without frames.
    int currentFrame() const;
    // Leaves the current state and enters the one the rules pick now, from its start.
    void Rebind();

    // Advances state time by `dt` seconds (times speed) and applies the frame and motion.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void PrefetchForUpdate() const override;

private:
    int Pick() const;
    void Enter(int state);
    void Apply();
    void RunEvents();
    void ResetPoses(SpriteRenderer* main);
    SpriteRenderer* MainRenderer();
    static SpriteRenderer* TargetOf(const Motion& m, SpriteRenderer* main) { return m.target ? m.target.get() : main; }
    // The sprite names the playing state shows (none: null).
    void PlayFrames(const std::vector<std::string>* list);
    // Calls f(target renderer or null, motion) for each motion of the current state.
    template <class F> void ForEachMotion(SpriteRenderer* main, F&& f) const;

    size_t nextEvent_ = 0;
    Ref<SpriteRenderer> ownRenderer_;
    std::vector<State> states_;  // their frame lists are moved to frameLists_
    // Per state, its sprite names: one list for all animators whose state has the same names (a
    // crowd of one kind of enemy reads one list, which stays in the cache), or null without frames.
    using FrameList = std::vector<std::string>;
    std::vector<std::shared_ptr<const FrameList>> frameLists_;
    std::vector<Rule> rules_;
    std::vector<std::pair<std::string, bool>> params_;
    static inline const std::string noState_;
};

}  // namespace engine
