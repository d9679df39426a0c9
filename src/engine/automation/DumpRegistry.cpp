/*
 * Keeps a list of named producers and runs them on demand to build one JSON object. The
 * constructor and ResetToBuiltIns both fill the list through AddBuiltIns, so a fresh registry and
 * a reset one start with the same fields. Line chains Collect, which calls the producers, and
 * Compact, which turns the result into text.
 */
#include "engine/automation/DumpRegistry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

DumpRegistry& DumpRegistry::Instance() { return Context::Current().Get<DumpRegistry>(); }

DumpRegistry::DumpRegistry() { AddBuiltIns(); }

void DumpRegistry::AddBuiltIns() {
    Add("scene", []() -> json {
        Engine* e = Engine::Current();
        return e ? json(e->activeScene().name()) : json();
    });
    Add("frame", [] { return json(Time::frameCount()); });
    Add("time", [] { return Float(Time::time()); });
    Add("realtime", [] { return Float(Time::realtimeSinceStartup()); });
    Add("timeScale", [] { return Float(Time::timeScale()); });
}

void DumpRegistry::Add(std::string name, Producer producer) {
    // A linear search keeps the vector in registration order. Replacing the producer in place
    // leaves the field's position in the line unchanged.
    for (Field& f : fields_)
        if (f.name == name) {
            f.producer = std::move(producer);
            return;
        }
    fields_.push_back({std::move(name), std::move(producer)});
}

bool DumpRegistry::Remove(std::string_view name) {
    return std::erase_if(fields_, [&](const Field& f) { return f.name == name; }) > 0;
}

bool DumpRegistry::Has(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return f.name == name; });
}

std::vector<std::string> DumpRegistry::Names() const {
    std::vector<std::string> names;
    for (const Field& f : fields_) names.push_back(f.name);
    return names;
}

void DumpRegistry::ResetToBuiltIns() {
    fields_.clear();
    AddBuiltIns();
}

DumpRegistry::json DumpRegistry::Collect() const {
    json out = json::object();
    for (const Field& f : fields_) {
        try {
            // An empty producer counts as null here, because calling an empty std::function would
            // throw and be logged as a failure.
            json value = f.producer ? f.producer() : json();
            if (!value.is_null()) out[f.name] = std::move(value);
        } catch (const std::exception& e) {
            Debug::LogError("[DumpRegistry] field '" + f.name + "' failed: " + e.what());
        }
    }
    return out;
}

std::string DumpRegistry::Line() const { return Compact(Collect()); }

std::string DumpRegistry::Compact(const json& value) {
    // A text with broken UTF-8 (a corrupt saved string, say) must not stop the line.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Goes through text: to_chars writes the shortest digits that identify the float, and from_chars
// reads them back as a double. So 0.1f becomes the text "0.1" and then the double 0.1. If the text
// does not fit the buffer, the plainly widened value is used.
DumpRegistry::json DumpRegistry::Float(float value) {
    if (!std::isfinite(value)) return json();  // JSON has no NaN or infinity
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return json(static_cast<double>(value));
    double shortest = 0;
    std::from_chars(buffer, end, shortest);
    return json(shortest);
}

}  // namespace engine
