/*
 * Makes sprites from registered generator functions when they are first asked for, keeps the
 * results by name, and drops old ones when their pixels exceed a budget. generators_ holds the
 * recipes and built_ the finished sprites; Keep and Drop change built_ together with the byte
 * count and the version. PendingJobs and JobsFor hand out copies of the recipes so that a caller
 * can run them itself and return the results through AddMade, where a ticket tells whether the
 * recipe is still the current one. Trim also closes a usage period, which is what lastUse is
 * measured in.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Context.h"
#include "engine/log/Debug.h"
#include "engine/render/DefaultSprites.h"
#include "engine/render/Painter.h"

namespace engine {

SpriteLibrary::SpriteLibrary() {
    Register(kDefaultParticleSprite, [] {
        art::Canvas c(16, 16);
        // Radius 7.5 about (8, 8) spans 0.5 to 15.5, which leaves half a pixel on each side for
        // the anti-aliased rim.
        c.Fill(art::Circle({8, 8}, 7.5f), art::Paint::Radial({8, 8}, 7.5f, Color::White(), Color(1, 1, 1, 0.6f)));
        Sprite s;
        s.image = c.ToImage();
        return s;
    });
}

SpriteLibrary& SpriteLibrary::Shared() { return Context::Current().Get<SpriteLibrary>(); }

// Builds on-demand registrations too, unlike PendingJobs, and returns the milliseconds spent.
double SpriteLibrary::BuildAll() {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [name, registration] : generators_)
        if (!built_.contains(name)) Generate(name, registration.generator);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const Sprite* SpriteLibrary::Find(std::string_view name) {
    if (name == kPlaceholderName) return &Placeholder();
    if (auto it = built_.find(name); it != built_.end()) {
        // Marks the sprite as used in this period, which keeps the next Trim from dropping it.
        it->second.lastUse = period_;
        return it->second.sprite.get();
    }
    auto g = generators_.find(name);
    return g == generators_.end() ? nullptr : Generate(g->first, g->second.generator);
}

// Only looks: it generates nothing and does not count as a use.
const Sprite* SpriteLibrary::Made(std::string_view name) const {
    if (name == kPlaceholderName) return placeholder_.get();
    auto it = built_.find(name);
    return it == built_.end() ? nullptr : it->second.sprite.get();
}

const Sprite* SpriteLibrary::Generate(const std::string& name, const Generator& generator) {
    auto sprite = std::make_unique<Sprite>(generator());
    // The registered name replaces whatever the generator set, so a sprite's name always matches
    // its key.
    sprite->name = name;
    // The sprite stays at its address when the unique_ptr moves into built_, so this pointer holds
    // until the entry is dropped or replaced.
    const Sprite* raw = sprite.get();
    Keep(name, std::move(sprite));
    return raw;
}

void SpriteLibrary::Keep(const std::string& name, std::unique_ptr<Sprite> sprite) {
    // Takes the bytes of an earlier sprite of this name off the count before the new ones are
    // added.
    Drop(name);
    madeBytes_ += sprite->image.pixels.size();
    built_[name] = Built{std::move(sprite), period_};
    ++version_;
}

void SpriteLibrary::Drop(const std::string& name) {
    auto it = built_.find(name);
    if (it == built_.end()) return;
    madeBytes_ -= it->second.sprite->image.pixels.size();
    built_.erase(it);
    ++version_;
}

const Sprite& SpriteLibrary::Get(std::string_view name) {
    if (const Sprite* s = Find(name)) return *s;
    if (warned_.insert(std::string(name)).second)
        Debug::LogWarning("[SpriteLibrary] no sprite named \"{}\"; showing the placeholder", name);
    return Placeholder();
}

// Made on first need and held outside built_, so it does not count towards the budget and Trim
// cannot drop it.
const Sprite& SpriteLibrary::Placeholder() {
    if (!placeholder_) {
        // Magenta with a dark diagonal, unmistakable on any background.
        art::Canvas c(32, 32);
        c.Fill(art::Box({0, 0, 32, 32}), Color::Magenta());
        c.Fill(art::Capsule({4, 4}, {28, 28}, 3.f), Color::FromHexRGB(0x400040));
        placeholder_ = std::make_unique<Sprite>();
        placeholder_->name = kPlaceholderName;
        placeholder_->image = c.ToImage();
        placeholder_->placeholder = true;
        ++version_;
    }
    return *placeholder_;
}

bool SpriteLibrary::Has(std::string_view name) const {
    return generators_.find(name) != generators_.end() || built_.find(name) != built_.end();
}

void SpriteLibrary::Register(std::string name, Generator generator) {
    // Drops the picture of the earlier generator, so the next Find runs the new one. It has to
    // come before `name` is moved from.
    Drop(name);
    generators_[std::move(name)] = {std::move(generator), ++tickets_, false};
}

// Differs from Register only in that PendingJobs leaves the sprite out; Find, JobsFor and BuildAll
// still make it.
void SpriteLibrary::RegisterOnDemand(std::string name, Generator generator) {
    Drop(name);
    generators_[std::move(name)] = {std::move(generator), ++tickets_, true};
}

std::vector<SpriteLibrary::Job> SpriteLibrary::PendingJobs() const {
    std::vector<Job> jobs;
    for (const auto& [name, registration] : generators_)
        if (!registration.onDemand && !built_.contains(name)) jobs.push_back({name, registration.generator, registration.ticket});
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.name < b.name; });
    return jobs;
}

std::vector<SpriteLibrary::Job> SpriteLibrary::JobsFor(const std::vector<std::string>& names) const {
    std::vector<std::string> wanted = names;
    std::sort(wanted.begin(), wanted.end());
    // unique removes only neighbouring duplicates, hence the sort before it: b, a, b becomes a, b.
    // Names already built or without a generator are skipped silently below.
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<Job> jobs;
    for (const std::string& name : wanted) {
        auto g = generators_.find(name);
        if (g != generators_.end() && !built_.contains(name)) jobs.push_back({name, g->second.generator, g->second.ticket});
    }
    return jobs;
}

bool SpriteLibrary::AddMade(const Job& job, Sprite sprite) {
    auto g = generators_.find(job.name);
    // A job taken with ticket 3 is refused once the name has been registered again with ticket 4.
    // A sprite built in the meantime also wins, so pointers to it stay valid.
    if (g == generators_.end() || g->second.ticket != job.ticket || built_.contains(job.name)) return false;
    auto made = std::make_unique<Sprite>(std::move(sprite));
    made->name = job.name;
    Keep(job.name, std::move(made));
    return true;
}

void SpriteLibrary::Add(Sprite sprite) {
    std::string name = sprite.name;
    // Without a generator the sprite cannot be made again, so Trim passes it over, and AddMade
    // refuses jobs handed out earlier for this name.
    generators_.erase(name);
    Keep(name, std::make_unique<Sprite>(std::move(sprite)));
}

size_t SpriteLibrary::Trim() {
    size_t dropped = 0;
    if (madeBytes_ > budgetBytes) {
        // Least recently asked for first; ties by name, so a run trims the same way each time.
        std::vector<std::pair<uint64_t, const std::string*>> candidates;
        // Sprites asked for since the last Trim carry the current period and stay, so the total
        // may remain above the budget.
        for (const auto& [name, b] : built_)
            if (b.lastUse < period_ && generators_.contains(name)) candidates.emplace_back(b.lastUse, &name);
        std::sort(candidates.begin(), candidates.end(),
                  [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : *a.second < *b.second; });
        // Names are copied because the candidates point at keys that Drop erases. With a budget of
        // 100, 150 made and candidates of 30, 40 and 20, the first two go (120, then 80) and the
        // third stays.
        std::vector<std::string> names;
        size_t bytes = madeBytes_;
        for (const auto& [use, name] : candidates) {
            if (bytes <= budgetBytes) break;
            bytes -= built_.find(*name)->second.sprite->image.pixels.size();
            names.push_back(*name);
        }
        for (const std::string& name : names) Drop(name);
        dropped = names.size();
    }
    // Advances even when nothing was dropped, since the period is what tells recent uses from old
    // ones.
    ++period_;
    return dropped;
}

std::vector<std::string> SpriteLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, g] : generators_) names.push_back(name);
    // Adds the sprites that came through Add and have no generator; the check keeps a name from
    // appearing twice.
    for (const auto& [name, s] : built_)
        if (!generators_.contains(name)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
