#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Handlers behind the automation command `sdk ACTION [ARGS...]`: the emulated SDKs register one
// per answer a script can give to their dialogs ("reward-close", "login-ok", ...).
// Frame-thread only; a handler runs on the frame thread between two frames.
class SdkActions {
public:
    // Returns an error text for the script ("no video is showing"), or an empty string when the
    // action was taken.
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    // Replaces a handler of the same name.
    static void Register(std::string name, Handler handler);
    static bool Unregister(std::string_view name);
    static bool Has(std::string_view name);
    // Registered names, sorted.
    static std::vector<std::string> Names();
    // Runs the handler; an unknown action is an error naming the known ones.
    static std::string Run(std::string_view name, const std::vector<std::string>& args);
    static void Clear();
};

}  // namespace engine
