#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/render/Image.h"

namespace engine {

// Pixel widths of the four edges that stay unscaled when a sprite is drawn 9-sliced.
struct SpriteBorder {
    int left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left || bottom || right || top; }
    friend bool operator==(SpriteBorder, SpriteBorder) = default;
};

struct Sprite {
    std::string name;
    Image image;
    float pixelsPerUnit = 100.f;
    Vector2 pivot{0.5f, 0.5f};  // normalised in the image, from the bottom-left
    SpriteBorder border;        // 9-slice edges (panels, buttons, bars); none for most sprites
    bool placeholder = false;   // the magenta stand-in for an unknown name

    // Size in world units at scale 1.
    Vector2 worldSize() const {
        return {image.width / pixelsPerUnit, image.height / pixelsPerUnit};
    }
};

// Sprites looked up by name. The library starts empty: whoever owns the art (the game, the
// widget scene) registers a generator per name, run when the sprite is first asked for; BuildAll
// runs every one not run yet, for a caller that would rather pay for all of them at once.
// Frame-thread only. Generators may also run on another thread (SpriteLibraryWorker), so they
// draw only from what they captured and never reach into a library.
class SpriteLibrary {
public:
    using Generator = std::function<Sprite()>;

    // An empty library but for the engine's own sprites (DefaultSprites.h).
    SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    // The running engine's library, which its renderers and backends use.
    static SpriteLibrary& Shared();

    // Generates every registered sprite that is not generated yet; returns the milliseconds taken.
    double BuildAll();

    // The sprite of that name. An unknown name logs one warning (per name) and gives the magenta
    // placeholder, so a typo shows on screen without stopping the game.
    const Sprite& Get(std::string_view name);
    // The sprite, or null for an unknown name (no warning). The placeholder's own name (what the
    // render hub puts in the draw list for an unknown sprite) finds the placeholder.
    const Sprite* Find(std::string_view name);
    bool Has(std::string_view name) const;

    // Registers (or replaces) a generator; the sprite is made when asked for or by BuildAll.
    // Replacing a sprite ends the life of references to the old one (look sprites up each frame).
    void Register(std::string name, Generator generator);
    // Adds a finished sprite under its own name, replacing any of that name.
    void Add(Sprite sprite);

    // Making sprites elsewhere: the frame thread takes the jobs of the sprites not made yet,
    // another thread runs their generators, and the frame thread adds the results with AddMade.
    struct Job {
        std::string name;
        Generator generator;
        uint64_t ticket = 0;  // which registration of the name the job was taken from
    };
    // A job for every registered sprite not made yet, sorted by name.
    std::vector<Job> PendingJobs() const;
    // Adds the sprite made from a job. Changes nothing and returns false when the name has been
    // made meanwhile (asked for on the frame thread) or registered again since.
    bool AddMade(const Job& job, Sprite sprite);

    // Every registered name, sorted.
    std::vector<std::string> Names() const;
    size_t builtCount() const { return built_.size(); }
    // Changes whenever a sprite is generated or added, so a backend can tell its textures are stale.
    uint64_t version() const { return version_; }

    static constexpr const char* kPlaceholderName = "__placeholder";

private:
    const Sprite& Placeholder();
    // Runs the generator of a name not built yet and keeps its sprite.
    const Sprite* Generate(const std::string& name, const Generator& generator);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Registration {
        Generator generator;
        uint64_t ticket = 0;
    };
    std::unordered_map<std::string, Registration, Hash, std::equal_to<>> generators_;
    std::unordered_map<std::string, std::unique_ptr<Sprite>, Hash, std::equal_to<>> built_;
    std::unordered_set<std::string, Hash, std::equal_to<>> warned_;
    std::unique_ptr<Sprite> placeholder_;
    uint64_t version_ = 0;
    uint64_t tickets_ = 0;
};

}  // namespace engine
