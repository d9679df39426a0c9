/*
 * Chooses a state from boolean parameters and writes its sprite frame and procedural pose to
 * renderers. A change of parameters or rules goes through Pick, and a different result through
 * Enter, which restarts the clock, copies what a frame reads into playing_ and applies the state
 * at time zero. After that Update feeds time to Advance, and Apply derives frame, pose and due
 * events from stateTime_. The entries of states_ and frameLists_ share an index, so both must be
 * extended or replaced together.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr float kPi = Mathf::PI;
constexpr float kTwoPi = 2.f * Mathf::PI;

// The frame lists in use, by their names; an entry whose last animator is gone is dropped when
// the next new list comes in.
std::shared_ptr<const std::vector<std::string>> SharedFrameList(std::vector<std::string> names) {
    if (names.empty()) return nullptr;
    static std::mutex mutex;
    // Weak pointers let a list die with its last animator; a dead entry fails lock() below and is
    // built anew.
    static std::map<std::vector<std::string>, std::weak_ptr<const std::vector<std::string>>> lists;
    std::lock_guard lock(mutex);
    if (auto it = lists.find(names); it != lists.end())
        if (auto list = it->second.lock()) return list;
    std::erase_if(lists, [](const auto& entry) { return entry.second.expired(); });
    // Copies the names, because the original is still needed as the map key on the next line.
    auto list = std::make_shared<const std::vector<std::string>>(names);
    lists.insert_or_assign(std::move(names), list);
    return list;
}
}  // namespace

// Adds a state, or replaces the one of the same name in place so that indices such as current_
// stay valid. Events are sorted because RunEvents only walks forward; the stable sort keeps events
// of equal time in the order given.
void Animator::AddState(State state) {
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    std::shared_ptr<const FrameList> frames = SharedFrameList(std::exchange(state.frames, {}));
    const auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == state.name; });
    if (it != states_.end()) {
        const auto index = static_cast<size_t>(it - states_.begin());
        *it = std::move(state);
        frameLists_[index] = std::move(frames);
        if (static_cast<int>(index) == current_) {
            // Switched off with its state kept: the frames it plays are the new ones.
            PlayFrames(frameLists_[index].get());
            // The new list may show another sprite at the same index, so the next Apply must write
            // it.
            shownFrame_ = -1;
        }
    } else {
        states_.push_back(std::move(state));
        frameLists_.push_back(std::move(frames));
    }
    // Rebind restarts the playing state from time zero even when the pick stays the same.
    if (isActiveAndEnabled()) Rebind();
}

// Rules are tried in the order added, so a new one has the lowest priority. Unlike AddState, this
// leaves the running state alone unless the pick changes.
void Animator::AddRule(std::string state, std::string parameter, bool value) {
    rules_.push_back({std::move(state), std::move(parameter), value});
    const int picked = Pick();
    if (picked != current_ && isActiveAndEnabled()) Enter(picked);
}

void Animator::SetBool(std::string_view name, bool value) {
    auto it = std::find_if(params_.begin(), params_.end(), [&](const auto& p) { return p.first == name; });
    if (it == params_.end())
        params_.emplace_back(std::string(name), value);
    else if (it->second == value)
        return;
    else
        it->second = value;
    const int picked = Pick();
    if (picked != current_) Enter(picked);
}

bool Animator::GetBool(std::string_view name) const {
    for (const auto& p : params_)
        if (p.first == name) return p.second;
    return false;
}

// A rule that names an unknown state is passed over and the search goes on. A rule with value
// false also matches a parameter that was never set. The result is -1 when the default state does
// not exist either.
int Animator::Pick() const {
    auto indexOf = [&](std::string_view name) {
        for (size_t i = 0; i < states_.size(); ++i)
            if (states_[i].name == name) return static_cast<int>(i);
        return -1;
    };
    for (const Rule& r : rules_)
        if (GetBool(r.parameter) == r.value) {
            const int i = indexOf(r.state);
            if (i >= 0) return i;
        }
    return indexOf(defaultState);
}

void Animator::Rebind() { Enter(Pick()); }

void Animator::Enter(int state) {
    // Must come before current_ and playing_ change: the motions of the old state tell which
    // renderers to reset.
    ResetPoses(MainRenderer());
    current_ = state;
    shownFrame_ = -1;
    stateTime_ = 0.f;
    nextEvent_ = 0;
    playing_ = {};
    if (state >= 0) {
        const State& s = states_[state];
        PlayFrames(frameLists_[static_cast<size_t>(state)].get());
        // A negative rate would give negative frame indices; a rate of 0 holds the first frame.
        playing_.fps = std::max(0.f, s.fps);
        playing_.loop = s.loop;
        // A target that is not set now (or gone) stays so until the state is added anew.
        playing_.motionsInline = s.motions.size() <= kInlineMotions &&
                                 std::none_of(s.motions.begin(), s.motions.end(), [](const Motion& m) { return m.target; });
        if (playing_.motionsInline) {
            playing_.motionCount = static_cast<uint8_t>(s.motions.size());
            std::transform(s.motions.begin(), s.motions.end(), playing_.motions.begin(), [](const Motion& m) {
                return InlineMotion{m.kind, m.amplitude, m.period, m.phase, m.direction};
            });
        }
        // The events are sorted, so the first is the earliest; without events the reset above
        // leaves INFINITY.
        if (!s.events.empty()) playing_.nextEventAt = s.events.front().time;
    }
    // Shows the first frame at once and also runs events at time 0, so an action may enter another
    // state before this call returns.
    Apply();
}

// Keeps raw pointers into a list owned by frameLists_, so it must be called again when the playing
// state's entry is replaced.
void Animator::PlayFrames(const FrameList* list) {
    playing_.frameNames = list ? list->data() : nullptr;
    playing_.frames = list ? static_cast<int>(list->size()) : 0;
}

template <class F> void Animator::ForEachMotion(SpriteRenderer* main, F&& f) const {
    if (current_ < 0) return;
    if (playing_.motionsInline) {
        for (uint8_t i = 0; i < playing_.motionCount; ++i) f(main, playing_.motions[i]);
    } else {
        for (const Motion& m : states_[static_cast<size_t>(current_)].motions) f(TargetOf(m, main), m);
    }
}

int Animator::currentFrame() const {
    if (current_ < 0 || playing_.frames == 0) return -1;
    const int n = playing_.frames;
    // With 4 frames at 8 fps, 0.6 s gives floor(4.8) = 4: a looping state wraps to frame 0, the
    // other kind stays on frame 3.
    const int i = static_cast<int>(std::floor(stateTime_ * playing_.fps));
    return playing_.loop ? i % n : std::min(i, n - 1);
}

void Animator::Advance(float dt) {
    if (current_ < 0) return;
    // Time never runs backwards, even with a negative speed, since passed events are not
    // revisited.
    stateTime_ += std::max(0.f, dt * speed);
    Apply();
}

void Animator::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::PrefetchForUpdate() const {
    // The renderer's life block and its pose and sprite; an animator does not read its transform.
    if (!renderer.Prefetch(SpriteRenderer::kAnimatedOffset, SpriteRenderer::kAnimatedBytes))
        ownRenderer_.Prefetch(SpriteRenderer::kAnimatedOffset, SpriteRenderer::kAnimatedBytes);
}

void Animator::OnEnable() { Rebind(); }

// Clears the poses so that no renderer stays frozen in mid-motion. Even with keepStateOnDisable
// the state starts from time zero again, because OnEnable rebinds.
void Animator::OnDisable() {
    ResetPoses(MainRenderer());
    shownFrame_ = -1;
    if (!keepStateOnDisable) {
        params_.clear();
        current_ = -1;
    }
}

SpriteRenderer* Animator::MainRenderer() {
    if (renderer) return renderer.get();
    if (!ownRenderer_) {
        ownRenderer_ = GetComponentInChildren<SpriteRenderer>(true);
        shownFrame_ = -1;  // a renderer found anew shows its own sprite yet
    }
    return ownRenderer_.get();
}

void Animator::ResetPoses(SpriteRenderer* main) {
    ForEachMotion(main, [](SpriteRenderer* r, const auto&) {
        if (r) r->pose = {};
    });
}

void Animator::Apply() {
    if (current_ < 0) return;
    SpriteRenderer* main = MainRenderer();
    if (const int frame = currentFrame(); frame >= 0 && main && (frame != shownFrame_ || main != shownOn_)) {
        main->sprite = playing_.frameNames[frame];
        shownFrame_ = frame;
        shownOn_ = main;
    }

    // Motions add to or multiply the pose so that several can combine on one renderer; without
    // this reset they would pile up from frame to frame.
    ResetPoses(main);
    ForEachMotion(main, [this](SpriteRenderer* r, const auto& m) {
        if (!r || m.period <= 0.f) return;
        float cycles = stateTime_ / m.period + m.phase;
        // A state that does not loop stops after one cycle, where the sines below are back at
        // about zero, so the pose ends at rest.
        if (!playing_.loop) cycles = std::min(cycles, 1.f);
        SpriteRenderer::Pose& pose = r->pose;
        switch (m.kind) {
            case MotionKind::Bob:
                pose.offset.y += m.amplitude * std::fabs(std::sin(kPi * cycles));
                break;
            case MotionKind::Lunge: {
                // The fraction of the cycle keeps the sine between 0 and 1, so the lunge never
                // goes behind its start; it is furthest out at half a cycle.
                const float out = std::sin(kPi * (cycles - std::floor(cycles)));
                pose.offset += m.direction * (m.amplitude * out);
                break;
            }
            case MotionKind::Squash: {
                // With amplitude 0.1, a quarter cycle gives scale (1.1, 0.9) and three quarters
                // give (0.9, 1.1).
                const float w = std::sin(kTwoPi * cycles);
                pose.scale.x *= 1.f + m.amplitude * w;
                pose.scale.y *= 1.f - m.amplitude * w;
                break;
            }
            case MotionKind::Sway:
                pose.rotation += m.amplitude * std::sin(kTwoPi * cycles);
                break;
        }
    });

    if (stateTime_ >= playing_.nextEventAt) RunEvents();
}

void Animator::RunEvents() {
    // Events may change parameters, add states or destroy the object; stop once the state was
    // left (entering a state sets up its own events).
    const int entered = current_;
    while (nextEvent_ < states_[entered].events.size() && states_[entered].events[nextEvent_].time <= stateTime_) {
        // The action is copied since it may add states and so move or replace the stored one. The
        // index advances before the call, so a nested Apply does not run the same event twice.
        const std::function<void()> action = states_[entered].events[nextEvent_++].action;
        if (action) action();
        if (current_ != entered) return;
    }
    const auto& events = states_[entered].events;
    playing_.nextEventAt = nextEvent_ < events.size() ? events[nextEvent_].time : INFINITY;
}

}  // namespace engine
