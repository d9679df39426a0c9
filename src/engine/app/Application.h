#pragma once
#include <functional>
#include <string>

#include "engine/core/Context.h"

namespace engine {

// Application services: identity, frame-rate target, quitting, opening the store page, and the
// development-build flag.
class Application {
public:
    static std::string identifier() { return s().identifier; }
    static std::string productName() { return s().productName; }
    // The project's version ("0.1.0"), as CMakeLists.txt's project() gives it.
    static std::string version();
    static bool isDebugBuild() { return s().debugBuild; }
    static bool isHeadless() { return s().headless; }
    static std::string streamingAssetsPath() { return s().streamingAssets; }
    static std::string persistentDataPath() { return s().dataPath; }
    static int targetFrameRate() { return s().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { s().targetFrameRate = fps; }

    // Ends the program after the current frame (the quit hooks run first). A non-zero exit code
    // says the run failed (a start-up that could not go on, say).
    static void Quit(int exitCode = 0);
    // Hands a fixed address to the desktop's opener (no shell involved). Returns false when no
    // opener is installed or it failed.
    static bool OpenURL(const std::string& url);

    struct Settings {
        std::string identifier = "com.example.turretdefence";
        std::string productName = "turret-defence";
        bool debugBuild = false;
        bool headless = true;
        std::string streamingAssets;
        std::string dataPath;
        int targetFrameRate = -1;
        // Desktop: runs the opener; headless and tests: records the address.
        std::function<bool(const std::string&)> urlOpener;
    };
    static Settings& Configure() { return s(); }
    static const std::string& lastOpenedURL() { return lastUrl(); }

private:
    // The running engine's (see Context): set up before the engine is made, it becomes the
    // engine's.
    struct State {
        Settings settings;
        std::string lastUrl;
    };
    static Settings& s() { return Context::Current().Get<State>().settings; }
    static std::string& lastUrl() { return Context::Current().Get<State>().lastUrl; }
};

}  // namespace engine
