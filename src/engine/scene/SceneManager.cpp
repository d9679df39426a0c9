/*
 * Keeps scene builders by name and turns load requests into a new active scene. LoadScene and
 * LoadSceneAsync only record a request; ProcessLoads carries out at most one per call, a
 * background load before a plain one. LoadSceneNow does the work: it replaces the active scene,
 * runs the builder, then the loaded handlers. All of it shares one State, held by the current
 * Context.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"

namespace engine {

struct SceneManager::State {
    std::map<std::string, Builder> builders;
    std::vector<std::pair<int, LoadedHandler>> loaded;
    int nextToken = 1;
    // One slot: a second LoadScene before ProcessLoads replaces the first. Empty means no request.
    std::string pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> async;
};

namespace {
void LogNotRegistered(const std::string& name) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been registered");
}
}  // namespace

SceneManager::State& SceneManager::state() { return Context::Current().Get<State>(); }

void SceneManager::RegisterScene(const std::string& name, Builder builder) { state().builders[name] = std::move(builder); }

bool SceneManager::HasScene(const std::string& name) { return state().builders.count(name) != 0; }

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        LogNotRegistered(name);
        return;
    }
    state().pendingLoad = name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    if (!HasScene(name)) {
        LogNotRegistered(name);
        // Marked done although no scene was built, so that a caller waiting on isDone() does not
        // wait forever.
        op->done_ = true;
        return op;
    }
    state().async.push_back(op);
    return op;
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? &e->activeScene() : nullptr;
}

int SceneManager::AddSceneLoaded(LoadedHandler handler) {
    const int token = state().nextToken++;
    state().loaded.emplace_back(token, std::move(handler));
    return token;
}

void SceneManager::RemoveSceneLoaded(int token) {
    std::erase_if(state().loaded, [token](auto& p) { return p.first == token; });
}

void SceneManager::LoadSceneNow(const std::string& name) {
    auto it = state().builders.find(name);
    if (it == state().builders.end()) {
        LogNotRegistered(name);
        return;
    }
    Engine* e = Engine::Current();
    auto scene = std::make_unique<Scene>(name);
    Scene& ref = *scene;
    e->ReplaceActiveScene(std::move(scene));
    Builder builder = it->second;  // the builder may register scenes itself
    e->BeginBuild();
    builder(ref);
    e->EndBuild();
    // A copy, because a handler may add or remove handlers while the loop runs; such changes count
    // from the next load.
    auto handlers = state().loaded;
    for (auto& [token, h] : handlers) h(ref);
}

void SceneManager::ProcessLoads() {
    State& s = state();
    // Background loads take a few frames to reach 0.9, then wait for activation.
    for (auto& op : s.async) {
        // Progress goes 0.3, 0.6, 0.9, so an operation can activate in its third call at the
        // earliest.
        if (op->progress_ < 0.9f) op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
    }
    std::shared_ptr<AsyncOperation> activate;
    for (auto& op : s.async)
        if (op->progress_ >= 0.9f && op->allowSceneActivation) {
            activate = op;
            break;
        }
    if (activate) {
        std::erase(s.async, activate);
        LoadSceneNow(activate->scene_);
        activate->progress_ = 1.f;
        activate->done_ = true;
        return;
    }
    if (!s.pendingLoad.empty()) {
        // Taken out before the build, so that a LoadScene made by the builder or a handler stays
        // queued for the next call.
        std::string name = std::move(s.pendingLoad);
        s.pendingLoad.clear();
        LoadSceneNow(name);
    }
}

// Builders stay registered and tokens keep counting up.
void SceneManager::Reset() {
    State& s = state();
    s.pendingLoad.clear();
    s.async.clear();
    s.loaded.clear();
}

}  // namespace engine
