#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Progress of a background scene load. The scene is built at once when activation is allowed;
// until then progress stops at 0.9, as the mobile engine reports it.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0.f;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedHandler = std::function<void(Scene&)>;

    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // Replaces the active scene at the end of the current frame; objects kept across loads stay.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene* GetActiveScene();
    // Called after a scene has been built and its objects created.
    static int AddSceneLoaded(LoadedHandler handler);
    static void RemoveSceneLoaded(int token);

    // Driven by the engine at the end of each frame.
    static void ProcessLoads();
    // Builds a scene now (used by the engine for the first scene and by tests).
    static void LoadSceneNow(const std::string& name);
    static void Reset();

private:
    struct State;
    static State& state();
};

}  // namespace engine
