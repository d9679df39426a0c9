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
// or both. State time is the scaled clock (or the real one) since the state was entered, times
// `speed`.
//
// The renderers show the animation when they are drawn: the drawing brings every animator's
// frame and poses up to date first (ApplyAll), and writes a sprite name or a pose only where it
// changed. In between an animator costs nothing per frame, so a headless run, which draws
// nothing, pays only for the state changes; one whose state has timed events keeps a per-frame
// hook while they are due. A sprite set by other code holds until the animation shows another
// frame. Parameters and states are found by number: names are resolved once (ParameterId; a
// rule's names when it is added).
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

    // What a state change and the drawing read come first.
    Ref<SpriteRenderer> renderer;   // null: the sprite renderer on this object or its children
    bool useUnscaledTime = false;
    bool keepStateOnDisable = false;  // otherwise parameters are cleared when the object goes inactive

private:
    // A few in the animator itself, more on the heap: what a state change reads stays on the
    // animator's own lines.
    template <class T, size_t N> class Inline {
    public:
        size_t size() const { return size_; }
        T& operator[](size_t i) { return i < N ? inline_[i] : more_[i - N]; }
        const T& operator[](size_t i) const { return i < N ? inline_[i] : more_[i - N]; }
        void push_back(const T& t) {
            if (size_ < N)
                inline_[size_] = t;
            else
                more_.push_back(t);
            ++size_;
        }

    private:
        std::array<T, N> inline_{};
        std::vector<T> more_;
        size_t size_ = 0;
    };
    // A parameter: its name (one copy per name in the program) and value.
    struct Parameter {
        const std::string* name = nullptr;
        bool value = false;
    };
    // A rule, resolved: the state it picks (-1 while no state has its name), the parameter it
    // reads and the value it wants.
    struct Rule {
        int16_t state = -1;
        int16_t parameter = 0;
        bool value = true;
    };
    // What entering a state needs of it.
    struct StateInfo {
        bool timeless = true;  // shows the same whatever its time
        bool framed = false;   // it has sprite frames
        float firstEventAt = INFINITY;
    };

    // A state change (SetBool, Pick, Enter) reads these, the parameters, the rules and the states'
    // infos, which lie together from here on.
    int current_ = -1;       // index in states_
    bool stale_ = false;     // entered or stepped since the renderers were last brought up to date
    bool timeless_ = true;   // the current state shows the same whatever its time
    float speed_ = 1.f;
    double enteredAt_ = 0;   // the clock when the state was entered (or the speed last changed)
    float timeBefore_ = 0.f; // state time at enteredAt_ (stepped by hand, or before a change of speed)
    // The frame last put on a renderer: the sprite name is copied only when the frame changes.
    int shownFrame_ = -1;
    float nextEventAt_ = INFINITY;  // state time of the next event not yet run
    int defaultIndex_ = -1;
    size_t nextEvent_ = 0;
    Inline<Parameter, 4> params_;
    Inline<Rule, 4> rules_;
    Inline<StateInfo, 4> stateInfo_;  // beside states_

public:
    std::string defaultState = "Idle";

private:
    std::string defaultResolved_;  // defaultState as last resolved
    const SpriteRenderer* shownOn_ = nullptr;

public:
    void AddState(State state);
    void AddRule(std::string state, std::string parameter, bool value = true);

    // The number of a parameter, to set it without looking its name up (a parameter named here
    // for the first time reads false).
    int ParameterId(std::string_view name);
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value); }
    // False for a parameter never set.
    bool GetBool(std::string_view name) const;

    float speed() const { return speed_; }
    void SetSpeed(float speed);

    const std::string& currentState() const { return current_ >= 0 ? states_[current_].name : noState_; }
    bool IsInState(std::string_view name) const { return currentState() == name; }
    float stateTime() const;
    // Index in the current state's frames, or -1 without frames.
    int currentFrame() const;
    // Leaves the current state and enters the one the rules pick now, from its start.
    void Rebind();

    // Steps the state time on by `dt` seconds (times speed) and shows the result at once.
    void Advance(float dt);
    // Brings the renderers to what the animation shows now: the frame and the poses.
    void Apply();
    // Apply for every animator in play: what drawing does first.
    static void ApplyAll();

    ~Animator() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Runs the current state's timed events as they fall due; without any it leaves the frame.
    void Update() override;

    size_t& registrySlot() { return slot_; }

private:
    int Pick();
    int StateIndex(std::string_view name) const;
    void ResolveRules();
    void Enter(int state);
    double Clock() const;
    void RunEvents();
    SpriteRenderer* MainRenderer();
    // Puts the current frame on the renderer, when it is not there yet.
    void ShowFrame(SpriteRenderer* main);
    void LetGoOfPoses();

    size_t slot_ = SIZE_MAX;
    Ref<SpriteRenderer> ownRenderer_;
    std::vector<State> states_;  // their frame lists are moved to frameLists_
    // Per state, its sprite names: one list for all animators whose state has the same names (a
    // crowd of one kind of enemy reads one list, which stays in the cache), or null without frames.
    using FrameList = std::vector<std::string>;
    std::vector<std::shared_ptr<const FrameList>> frameLists_;
    std::vector<std::string> ruleStates_;  // beside rules_: the names of the states they pick
    std::vector<Ref<SpriteRenderer>> posed_;  // the renderers the last Apply posed
    static inline const std::string noState_;
};

}  // namespace engine
