#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <mutex>
#include <utility>

#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
using Registry = render_detail::Registry<Animator>;

// The frame lists in use, by their names; an entry whose last animator is gone is dropped when
// the next new list comes in.
std::shared_ptr<const std::vector<std::string>> SharedFrameList(std::vector<std::string> names) {
    if (names.empty()) return nullptr;
    static std::mutex mutex;
    static std::map<std::vector<std::string>, std::weak_ptr<const std::vector<std::string>>> lists;
    std::lock_guard lock(mutex);
    if (auto it = lists.find(names); it != lists.end())
        if (auto list = it->second.lock()) return list;
    std::erase_if(lists, [](const auto& entry) { return entry.second.expired(); });
    auto list = std::make_shared<const std::vector<std::string>>(names);
    lists.insert_or_assign(std::move(names), list);
    return list;
}

// sin(2π·turns) from a polynomial: the motions of a crowd are worked out for every animator
// drawn, and a call into the maths library for each costs more than the rest of the pose. Within
// a float's rounding of std::sin.
float SinOfTurns(float turns) {
    float r = turns - std::nearbyint(turns);  // [-0.5, 0.5]
    // sin(π - x) = sin x: fold into [-0.25, 0.25] turns.
    if (r > 0.25f) r = 0.5f - r;
    else if (r < -0.25f) r = -0.5f - r;
    const float x = r * 6.28318530718f;
    const float x2 = x * x;
    return x * (1.f + x2 * (-1.f / 6 + x2 * (1.f / 120 + x2 * (-1.f / 5040 + x2 * (1.f / 362880 + x2 * (-1.f / 39916800))))));
}

bool SamePose(const SpriteRenderer::Pose& a, const SpriteRenderer::Pose& b) {
    return a.offset == b.offset && a.scale == b.scale && a.rotation == b.rotation;
}

// A state shows the same whatever its time: at most one frame and no motion.
bool Timeless(const Animator::State& s, size_t frames) { return frames <= 1 && s.motions.empty(); }

// One copy of every parameter name in the program, never freed: an animator keeps a pointer.
const std::string* Interned(std::string_view name) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> names;
    std::lock_guard lock(mutex);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return &*it;
}
}  // namespace

Animator::~Animator() { Registry::Remove(this, slot_); }

void Animator::AddState(State state) {
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    std::shared_ptr<const FrameList> frames = SharedFrameList(std::exchange(state.frames, {}));
    const StateInfo info{Timeless(state, frames ? frames->size() : 0), frames != nullptr,
                         state.events.empty() ? INFINITY : state.events.front().time};
    const auto it = std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.name == state.name; });
    if (it != states_.end()) {
        const auto index = static_cast<size_t>(it - states_.begin());
        *it = std::move(state);
        frameLists_[index] = std::move(frames);
        stateInfo_[index] = info;
        if (static_cast<int>(index) == current_) {
            // Switched off with its state kept: the frames it plays are the new ones.
            shownFrame_ = -1;
            stale_ = true;
            timeless_ = info.timeless;
        }
    } else {
        states_.push_back(std::move(state));
        frameLists_.push_back(std::move(frames));
        stateInfo_.push_back(info);
    }
    ResolveRules();
    if (isActiveAndEnabled()) Rebind();
}

void Animator::AddRule(std::string state, std::string parameter, bool value) {
    const int id = ParameterId(parameter);
    rules_.push_back({static_cast<int16_t>(StateIndex(state)), static_cast<int16_t>(id), value});
    ruleStates_.push_back(std::move(state));
    const int picked = Pick();
    if (picked != current_ && isActiveAndEnabled()) Enter(picked);
}

int Animator::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::ResolveRules() {
    for (size_t i = 0; i < rules_.size(); ++i) rules_[i].state = static_cast<int16_t>(StateIndex(ruleStates_[i]));
    defaultResolved_ = defaultState;
    defaultIndex_ = StateIndex(defaultState);
}

int Animator::ParameterId(std::string_view name) {
    for (size_t i = 0; i < params_.size(); ++i)
        if (*params_[i].name == name) return static_cast<int>(i);
    params_.push_back({Interned(name), false});
    return static_cast<int>(params_.size() - 1);
}

void Animator::SetBool(int id, bool value) {
    if (id < 0 || static_cast<size_t>(id) >= params_.size() || params_[static_cast<size_t>(id)].value == value) return;
    params_[static_cast<size_t>(id)].value = value;
    const int picked = Pick();
    if (picked != current_) Enter(picked);
}

bool Animator::GetBool(std::string_view name) const {
    for (size_t i = 0; i < params_.size(); ++i)
        if (*params_[i].name == name) return params_[i].value;
    return false;
}

int Animator::Pick() {
    for (size_t i = 0; i < rules_.size(); ++i) {
        const Rule& r = rules_[i];
        if (r.state >= 0 && params_[static_cast<size_t>(r.parameter)].value == r.value) return r.state;
    }
    // The default is a field the scene may set at any time.
    if (defaultState != defaultResolved_) {
        defaultResolved_ = defaultState;
        defaultIndex_ = StateIndex(defaultState);
    }
    return defaultIndex_;
}

void Animator::Rebind() { Enter(Pick()); }

double Animator::Clock() const { return useUnscaledTime ? Time::playingUnscaledTimeAsDouble() : Time::timeAsDouble(); }

void Animator::Enter(int state) {
    // A state without frames leaves the sprite as the state before left it, drawn or not.
    if (state >= 0 && current_ >= 0 && !stateInfo_[static_cast<size_t>(state)].framed &&
        stateInfo_[static_cast<size_t>(current_)].framed)
        ShowFrame(MainRenderer());
    current_ = state;
    shownFrame_ = -1;
    stale_ = true;
    enteredAt_ = Clock();
    timeBefore_ = 0.f;
    nextEvent_ = 0;
    nextEventAt_ = INFINITY;
    timeless_ = true;
    if (state >= 0) {
        const StateInfo& info = stateInfo_[static_cast<size_t>(state)];
        timeless_ = info.timeless;
        nextEventAt_ = info.firstEventAt;
    }
    // A per-frame hook only while timed events are to come.
    WantUpdates(nextEventAt_ != INFINITY);
}

float Animator::stateTime() const {
    if (current_ < 0) return 0.f;
    const double elapsed = std::max(0.0, Clock() - enteredAt_);
    return timeBefore_ + static_cast<float>(elapsed * static_cast<double>(std::max(0.f, speed_)));
}

void Animator::SetSpeed(float speed) {
    if (speed == speed_) return;
    // The time so far at the old speed, from now on at the new one.
    timeBefore_ = stateTime();
    enteredAt_ = Clock();
    speed_ = speed;
}

int Animator::currentFrame() const {
    if (current_ < 0) return -1;
    const FrameList* frames = frameLists_[static_cast<size_t>(current_)].get();
    if (!frames || frames->empty()) return -1;
    const int n = static_cast<int>(frames->size());
    const float fps = std::max(0.f, states_[static_cast<size_t>(current_)].fps);
    const int i = static_cast<int>(std::floor(stateTime() * fps));
    return states_[static_cast<size_t>(current_)].loop ? i % n : std::min(i, n - 1);
}

void Animator::Advance(float dt) {
    if (current_ < 0) return;
    timeBefore_ += std::max(0.f, dt * speed_);
    stale_ = true;
    Apply();
    if (stateTime() >= nextEventAt_) RunEvents();
}

void Animator::Update() {
    if (current_ < 0 || nextEventAt_ == INFINITY) {
        WantUpdates(false);
        return;
    }
    if (stateTime() >= nextEventAt_) RunEvents();
}

void Animator::OnEnable() {
    Registry::Add(this, slot_);
    Rebind();
}

void Animator::OnDisable() {
    Registry::Remove(this, slot_);
    LetGoOfPoses();
    shownFrame_ = -1;
    if (!keepStateOnDisable) {
        for (size_t i = 0; i < params_.size(); ++i) params_[i].value = false;
        current_ = -1;
    }
}

void Animator::OnDestroy() { Registry::Remove(this, slot_); }

SpriteRenderer* Animator::MainRenderer() {
    if (renderer) return renderer.get();
    if (!ownRenderer_) {
        ownRenderer_ = GetComponentInChildren<SpriteRenderer>(true);
        shownFrame_ = -1;  // a renderer found anew shows its own sprite yet
    }
    return ownRenderer_.get();
}

void Animator::LetGoOfPoses() {
    for (const Ref<SpriteRenderer>& r : posed_)
        if (SpriteRenderer* s = r.get(); s && !SamePose(s->pose, {})) s->pose = {};
    posed_.clear();
}

void Animator::ApplyAll() {
    for (Animator* a : Registry::All())
        if (a->stale_ || !a->timeless_) a->Apply();
}

void Animator::ShowFrame(SpriteRenderer* main) {
    if (const int frame = currentFrame(); frame >= 0 && main && (frame != shownFrame_ || main != shownOn_)) {
        main->sprite = (*frameLists_[static_cast<size_t>(current_)])[static_cast<size_t>(frame)];
        shownFrame_ = frame;
        shownOn_ = main;
    }
}

void Animator::Apply() {
    stale_ = false;
    SpriteRenderer* main = MainRenderer();
    if (current_ < 0) {
        LetGoOfPoses();
        return;
    }
    const State& state = states_[static_cast<size_t>(current_)];
    ShowFrame(main);

    // The poses of this state's targets, summed over their motions.
    constexpr size_t kMostTargets = 8;
    std::array<std::pair<SpriteRenderer*, SpriteRenderer::Pose>, kMostTargets> poses;
    size_t count = 0;
    const float time = stateTime();
    for (const Motion& m : state.motions) {
        SpriteRenderer* r = m.target ? m.target.get() : main;
        if (!r || m.period <= 0.f) continue;
        size_t k = 0;
        while (k < count && poses[k].first != r) ++k;
        if (k == count) {
            if (count == kMostTargets) continue;
            poses[count++] = {r, {}};
        }
        SpriteRenderer::Pose& pose = poses[k].second;
        float cycles = time / m.period + m.phase;
        if (!state.loop) cycles = std::min(cycles, 1.f);
        switch (m.kind) {
            case MotionKind::Bob:
                pose.offset.y += m.amplitude * std::fabs(SinOfTurns(cycles * 0.5f));
                break;
            case MotionKind::Lunge: {
                const float out = SinOfTurns((cycles - std::floor(cycles)) * 0.5f);
                pose.offset += m.direction * (m.amplitude * out);
                break;
            }
            case MotionKind::Squash: {
                const float w = SinOfTurns(cycles);
                pose.scale.x *= 1.f + m.amplitude * w;
                pose.scale.y *= 1.f - m.amplitude * w;
                break;
            }
            case MotionKind::Sway:
                pose.rotation += m.amplitude * SinOfTurns(cycles);
                break;
        }
    }

    // Renderers posed before and not by this state go back to no pose; the others take theirs,
    // written only where it changed.
    for (const Ref<SpriteRenderer>& was : posed_) {
        SpriteRenderer* r = was.get();
        if (!r || std::any_of(poses.begin(), poses.begin() + static_cast<std::ptrdiff_t>(count),
                              [r](const auto& p) { return p.first == r; }))
            continue;
        if (!SamePose(r->pose, {})) r->pose = {};
    }
    bool sameTargets = posed_.size() == count;
    for (size_t k = 0; k < count; ++k) {
        SpriteRenderer* r = poses[k].first;
        if (!SamePose(r->pose, poses[k].second)) r->pose = poses[k].second;
        sameTargets = sameTargets && posed_[k].get() == r;
    }
    if (!sameTargets) {
        posed_.clear();
        for (size_t k = 0; k < count; ++k) posed_.emplace_back(poses[k].first);
    }
}

void Animator::RunEvents() {
    // Events may change parameters, add states or destroy the object; stop once the state was
    // left (entering a state sets up its own events).
    const int entered = current_;
    const float time = stateTime();
    while (nextEvent_ < states_[static_cast<size_t>(entered)].events.size() &&
           states_[static_cast<size_t>(entered)].events[nextEvent_].time <= time) {
        const std::function<void()> action = states_[static_cast<size_t>(entered)].events[nextEvent_++].action;
        if (action) action();
        if (current_ != entered) return;
    }
    const auto& events = states_[static_cast<size_t>(entered)].events;
    nextEventAt_ = nextEvent_ < events.size() ? events[nextEvent_].time : INFINITY;
    if (nextEventAt_ == INFINITY) WantUpdates(false);
}

}  // namespace engine
