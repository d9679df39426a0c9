/*
 * Keeps script action handlers in a name-sorted table held by the current thread's Context, so
 * each engine has its own set, which is destroyed with that context.
 */
#include "engine/automation/SdkActions.h"

#include <map>

#include "engine/core/Context.h"

namespace engine {
namespace {

// The transparent std::less<> lets find take a string_view directly, without building a
// std::string for the lookup.
struct ActionTable {
    std::map<std::string, SdkActions::Handler, std::less<>> handlers;
};

std::map<std::string, SdkActions::Handler, std::less<>>& Handlers() { return Context::Current().Get<ActionTable>().handlers; }

}  // namespace

void SdkActions::Register(std::string name, Handler handler) { Handlers()[std::move(name)] = std::move(handler); }

bool SdkActions::Unregister(std::string_view name) {
    auto it = Handlers().find(name);
    if (it == Handlers().end()) return false;
    Handlers().erase(it);
    return true;
}

bool SdkActions::Has(std::string_view name) { return Handlers().find(name) != Handlers().end(); }

std::vector<std::string> SdkActions::Names() {
    std::vector<std::string> names;
    for (auto& [name, handler] : Handlers()) names.push_back(name);
    return names;
}

std::string SdkActions::Run(std::string_view name, const std::vector<std::string>& args) {
    auto it = Handlers().find(name);
    if (it == Handlers().end()) {
        std::string known;
        // The separator stays empty while the list is, so handlers "a" and "b" give "a, b".
        for (auto& [n, h] : Handlers()) known += (known.empty() ? "" : ", ") + n;
        return "unknown sdk action '" + std::string(name) + "' (" +
               (known.empty() ? std::string("no SDK emulation has registered any") : "known: " + known) + ")";
    }
    // Copied so that a handler may re-register or unregister itself.
    Handler handler = it->second;
    // The handler's text is passed back unchanged; an empty std::function stored under the name
    // throws std::bad_function_call here.
    return handler(args);
}

void SdkActions::Clear() { Handlers().clear(); }

}  // namespace engine
