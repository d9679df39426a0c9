#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The fields of the automation `dump` line. Each layer adds the state it owns:
//
//     DumpRegistry::Instance().Add("currentGold", [] { return gm ? json(gm->currentGold) : json(); });
//
// Fields come out in registration order (nested objects keep their insertion order too, as
// ordered_json does). A field whose producer returns null does not exist right now (no game
// manager in this scene, say) and is left out of the line. The built-in fields are `scene`,
// `frame`, `time`, `realtime` and `timeScale`.
//
// Frame-thread only.
class DumpRegistry {
public:
    using json = nlohmann::ordered_json;
    using Producer = std::function<json()>;

    static DumpRegistry& Instance();

    // Adds a field at the end, or replaces the producer of an existing one in its place.
    void Add(std::string name, Producer producer);
    bool Remove(std::string_view name);
    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;
    // Drops every field added by the layers; the built-ins stay.
    void ResetToBuiltIns();

    // Every field that exists now. A producer that throws is logged and its field left out.
    json Collect() const;
    // Collect() as one compact line.
    std::string Line() const;
    // One compact line of JSON; invalid UTF-8 in strings becomes U+FFFD.
    static std::string Compact(const json& value);

    // A float as the shortest decimal that reads back as the same float (0.1f gives 0.1, not
    // 0.10000000149011612, which is what widening to double would print).
    static json Float(float value);

private:
    friend class Context;  // makes the running engine's registry
    DumpRegistry();
    void AddBuiltIns();

    struct Field {
        std::string name;
        Producer producer;
    };
    std::vector<Field> fields_;
};

}  // namespace engine
