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
//
// Memory: a window gives the made images a budget (budgetBytes) and trims them after each frame
// (Trim): the sprites asked for least recently go first and are made again when next asked for.
// Art of which one is shown at a time (a world's backdrop) is registered on demand: no worker
// draws it ahead, so it takes memory only while it is shown, whatever the number of worlds.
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
    // placeholder, so a typo shows on screen without stopping the game. The reference lasts until
    // the sprite is replaced or trimmed (look sprites up each frame).
    const Sprite& Get(std::string_view name);
    // The sprite, or null for an unknown name (no warning). The placeholder's own name (what the
    // render hub puts in the draw list for an unknown sprite) finds the placeholder.
    const Sprite* Find(std::string_view name);
    // The sprite if it is made, else null: nothing is generated (nor counted as a use).
    const Sprite* Made(std::string_view name) const;
    bool Has(std::string_view name) const;

    // Registers (or replaces) a generator; the sprite is made when asked for or by BuildAll.
    // Replacing a sprite ends the life of references to the old one (look sprites up each frame).
    void Register(std::string name, Generator generator);
    // The same for a sprite that is made only when asked for: never drawn ahead (PendingJobs).
    void RegisterOnDemand(std::string name, Generator generator);
    // Adds a finished sprite under its own name, replacing any of that name. It has no generator
    // to make it again, so Trim keeps it.
    void Add(Sprite sprite);

    // Making sprites elsewhere: the frame thread takes the jobs of the sprites not made yet,
    // another thread runs their generators, and the frame thread adds the results with AddMade.
    struct Job {
        std::string name;
        Generator generator;
        uint64_t ticket = 0;  // which registration of the name the job was taken from
    };
    // A job for every registered sprite not made yet, sorted by name, but for those on demand.
    std::vector<Job> PendingJobs() const;
    // A job for each of the names not made yet (on demand or not), sorted by name; names never
    // registered are left out.
    std::vector<Job> JobsFor(const std::vector<std::string>& names) const;
    // Adds the sprite made from a job. Changes nothing and returns false when the name has been
    // made meanwhile (asked for on the frame thread) or registered again since.
    bool AddMade(const Job& job, Sprite sprite);

    // The made images' budget, in bytes of pixels (unbounded by default: a headless run keeps
    // what it made).
    size_t budgetBytes = SIZE_MAX;
    // Ends a frame's use of the library: while the made images take more than the budget, drops
    // the one asked for least recently, but none asked for since the last Trim and none added
    // whole. Returns how many went.
    size_t Trim();
    // Bytes of pixels of the sprites made (the placeholder not counted).
    size_t madeBytes() const { return madeBytes_; }

    // Every registered name, sorted.
    std::vector<std::string> Names() const;
    size_t builtCount() const { return built_.size(); }
    // Changes whenever a sprite is generated, added or dropped, so a backend can tell its
    // textures are stale.
    uint64_t version() const { return version_; }

    static constexpr const char* kPlaceholderName = "__placeholder";

private:
    const Sprite& Placeholder();
    // Runs the generator of a name not built yet and keeps its sprite.
    const Sprite* Generate(const std::string& name, const Generator& generator);
    void Keep(const std::string& name, std::unique_ptr<Sprite> sprite);
    void Drop(const std::string& name);
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Registration {
        Generator generator;
        uint64_t ticket = 0;
        bool onDemand = false;
    };
    struct Built {
        std::unique_ptr<Sprite> sprite;
        uint64_t lastUse = 0;  // the Trim period it was last asked for in
    };
    std::unordered_map<std::string, Registration, Hash, std::equal_to<>> generators_;
    std::unordered_map<std::string, Built, Hash, std::equal_to<>> built_;
    std::unordered_set<std::string, Hash, std::equal_to<>> warned_;
    std::unique_ptr<Sprite> placeholder_;
    uint64_t version_ = 0;
    uint64_t tickets_ = 0;
    uint64_t period_ = 1;
    size_t madeBytes_ = 0;
};

}  // namespace engine
