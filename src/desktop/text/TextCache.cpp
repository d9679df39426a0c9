#include "desktop/text/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/ui/TextMetrics.h"

namespace desktop {

TextCache::TextCache(SDL_Renderer* renderer, FontService& fonts) : renderer_(renderer), fonts_(fonts) {}

// The renderer must still exist here: SDL frees a renderer's textures along with it, and Clear
// would then destroy them a second time.
TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    bytes_ = 0;
}

TextCache::Entries::iterator TextCache::Add(std::string key, const Entry& entry) {
    auto [it, added] = entries_.emplace(std::move(key), entry);
    if (added) bytes_ += entry.bytes();
    it->second.lastUsed = frame_;
    return it;
}

TextCache::Entries::iterator TextCache::Drop(Entries::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes();
    return entries_.erase(it);
}

namespace {

// Appends the value's raw bytes, so floats match bit for bit: 0.f and -0.f give different keys,
// which costs a second render but never a wrong hit.
template <typename T>
void AppendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// The result refers to key_, which the next call overwrites, so Prepare copies it before going on.
// The zero byte after the text and the file keeps "ab" + "c" apart from "a" + "bc".
const std::string& TextCache::KeyFor(const engine::DrawText& t, const FontFace& face, float scale, SDL_Color color) {
    std::string& key = key_;
    key.clear();
    key.append(t.text).push_back('\0');
    key.append(face.file).push_back('\0');
    AppendBytes(key, face.index);
    AppendBytes(key, t.size);  // with the scale, the pixel size; alone, where lines break by default
    AppendBytes(key, scale);
    AppendBytes(key, t.lineAdvance);
    key.push_back(static_cast<char>('0' + static_cast<int>(t.align)));
    // The tags 'L' and 'W' keep given line ranges apart from a wrap width. A text with neither
    // breaks only at its own newlines or not at all, as the layout's rule decides, so nothing more
    // is needed.
    if (t.lines && !t.lines->empty()) {
        key.push_back('L');
        for (const engine::TextLine& line : *t.lines) AppendBytes(key, line);
    } else if (t.wrap) {
        // Broken here at the box's logical width: the width is what the lines depend on.
        key.push_back('W');
        AppendBytes(key, std::fabs(t.rect.width));
    }
    if (tintOnRender_) key.append({'\0', char(color.r), char(color.g), char(color.b), char(color.a)});
    return key;
}

const TextCache::Entry& TextCache::Get(const engine::DrawText& t, const FontFace& face, float scale,
                                       SDL_Color color) {
    color = ColorFor(color);
    const std::string& key = KeyFor(t, face, scale, color);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry made;
        if (Job job; MakeJob(t, face, scale, color, job)) {
            std::string error;
            SDL_Surface* surface = RenderSurface(job, error);
            made = MakeEntry(job, surface, error);
        }
        it = Add(key, made);
    }
    it->second.lastUsed = frame_;
    return it->second;
}

void TextCache::Prepare(const std::vector<Request>& requests, float scale, unsigned threads) {
    // The jobs of the texts not cached yet, one per key, grouped by font.
    std::vector<std::string> keys;
    std::vector<Job> jobs;
    for (const Request& r : requests) {
        const SDL_Color color = ColorFor(r.color);
        const std::string& key = KeyFor(*r.text, *r.face, scale, color);
        if (entries_.count(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        Job job;
        if (!MakeJob(*r.text, *r.face, scale, color, job)) continue;
        keys.push_back(key);
        jobs.push_back(std::move(job));
    }
    // The jobs of one face at one size, longest first.
    struct Group {
        OpenFont* shared;
        int pixelSize;
        size_t bytes = 0;
        std::vector<size_t> jobs;
    };
    std::vector<Group> groups;
    for (size_t i = 0; i < jobs.size(); ++i) {
        auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) {
            return x.shared == jobs[i].font && x.pixelSize == jobs[i].pixelSize;
        });
        if (g == groups.end()) g = groups.insert(groups.end(), Group{jobs[i].font, jobs[i].pixelSize, 0, {}});
        g->bytes += jobs[i].text->text.size();
        g->jobs.push_back(i);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.bytes > b.bytes; });

    // What each thread renders: a lane per font. A face has its shared font; while threads are
    // left, the face with the most text per font among those with more sizes than fonts gets a
    // spare.
    struct Face {
        OpenFont* shared;
        const FontFace* face;
        size_t bytes = 0, sizes = 0, fonts = 1;
    };
    std::vector<Face> faces;
    for (const Group& g : groups) {
        auto f = std::find_if(faces.begin(), faces.end(), [&](const Face& x) { return x.shared == g.shared; });
        if (f == faces.end()) f = faces.insert(faces.end(), Face{g.shared, jobs[g.jobs.front()].face});
        f->bytes += g.bytes;
        ++f->sizes;
    }
    struct Lane {
        OpenFont* shared;  // of its face
        OpenFont* font;    // what it renders with: the shared font or a spare
        size_t bytes = 0;
        std::vector<size_t> jobs;
    };
    std::vector<Lane> lanes;
    for (const Face& f : faces) lanes.push_back({f.shared, f.shared, 0, {}});
    std::vector<std::unique_ptr<OpenFont>> spares;
    while (lanes.size() < std::max(1u, threads)) {
        Face* busiest = nullptr;
        for (Face& f : faces)
            if (f.sizes > f.fonts && (!busiest || f.bytes * busiest->fonts > busiest->bytes * f.fonts)) busiest = &f;
        if (!busiest) break;
        std::unique_ptr<OpenFont> spare = fonts_.OpenSpare(*busiest->face);
        if (!spare) break;
        ++busiest->fonts;
        lanes.push_back({busiest->shared, spare.get(), 0, {}});
        spares.push_back(std::move(spare));
    }
    // Each size (the longest first) to the least loaded font of its face.
    for (const Group& g : groups) {
        Lane* least = nullptr;
        for (Lane& l : lanes)
            if (l.shared == g.shared && (!least || l.bytes < least->bytes)) least = &l;
        if (!least) continue;  // every face has the lane of its shared font, so not reached
        least->bytes += g.bytes;
        for (size_t i : g.jobs) {
            jobs[i].font = least->font;
            least->jobs.push_back(i);
        }
    }
    std::stable_sort(lanes.begin(), lanes.end(), [](const Lane& a, const Lane& b) { return a.bytes > b.bytes; });

    std::vector<SDL_Surface*> surfaces(jobs.size(), nullptr);
    std::vector<std::string> errors(jobs.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t l; (l = next.fetch_add(1)) < lanes.size();)
            for (size_t i : lanes[l].jobs) surfaces[i] = RenderSurface(jobs[i], errors[i]);
    };
    // SDL shares one pixel-format record among all surfaces of a format and counts its users under
    // a lock of its own (which the thread sanitizer cannot see). Kept alive here, the ARGB record the
    // text surfaces use is neither made nor freed on a helper.
    SDL_Surface* formatKeeper = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    std::vector<std::thread> helpers;
    const size_t helperCount = std::min<size_t>(std::max(1u, threads) - 1, lanes.empty() ? 0 : lanes.size() - 1);
    for (size_t h = 0; h < helperCount; ++h) helpers.emplace_back(work);
    work();
    for (std::thread& t : helpers) t.join();
    if (formatKeeper) SDL_FreeSurface(formatKeeper);

    for (size_t i = 0; i < jobs.size(); ++i) Add(std::move(keys[i]), MakeEntry(jobs[i], surfaces[i], errors[i]));
    spares.clear();  // here, on the frame thread, after every thread is done with them
}

bool TextCache::MakeJob(const engine::DrawText& t, const FontFace& face, float scale, SDL_Color color, Job& job) {
    OpenFont* font = fonts_.Shared(face);
    if (!font || t.text.empty()) return false;
    job.text = &t;
    job.face = &face;
    job.font = font;
    job.pixelSize = FontService::PixelSize(t.size * scale);
    job.color = color;
    if (t.lines) job.lines = *t.lines;
    if (job.lines.empty()) {
        const float box = std::fabs(t.rect.width);  // a box without width (not laid out) does not wrap
        job.lines = engine::ui::BreakTextLines(t.text, t.font, t.size, t.wrap && box >= 1.f ? box : 0.f, &fonts_);
    }
    job.advance =
        std::max(0.f, t.lineAdvance > 0.f ? t.lineAdvance : engine::ui::TextLineHeight(t.font, t.size, &fonts_)) * scale;
    ++renders_;
    return true;
}

SDL_Surface* TextCache::RenderSurface(const Job& job, std::string& error) {
    const engine::DrawText& t = *job.text;
    const std::vector<engine::TextLine>& lines = job.lines;
    const SDL_Color color = job.color;
    const SDL_Color ink{color.r, color.g, color.b, 255};
    TTF_Font* font = job.font->At(job.pixelSize);
    auto renderLine = [&](const engine::TextLine& line) -> SDL_Surface* {
        const size_t end = std::min<size_t>(line.end, t.text.size());
        const size_t begin = std::min<size_t>(line.begin, end);
        if (begin == end) return nullptr;
        const std::string bytes = t.text.substr(begin, end - begin);
        return TTF_RenderUTF8_Blended(font, bytes.c_str(), ink);
    };
    SDL_Surface* surface = nullptr;
    bool blank = true;
    if (lines.size() == 1) {
        surface = renderLine(lines[0]);
        blank = lines[0].begin >= lines[0].end;
    } else if (!lines.empty()) {
        std::vector<SDL_Surface*> rendered;
        int widest = 0;
        for (const engine::TextLine& line : lines) {
            SDL_Surface* s = renderLine(line);
            if (s) widest = std::max(widest, s->w);
            blank = blank && line.begin >= line.end;
            rendered.push_back(s);
        }
        // Line tops at the layout's advance, rounded one by one so the block keeps its height.
        auto top = [&](size_t i) { return static_cast<int>(std::lround(static_cast<double>(i) * job.advance)); };
        const int height = top(lines.size() - 1) + TTF_FontHeight(font);
        if (widest > 0) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, widest, height, 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface) {
                // Transparent ink, so blending the lines in keeps their edges in the ink's colour.
                SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, ink.r, ink.g, ink.b, 0));
                for (size_t i = 0; i < rendered.size(); ++i) {
                    SDL_Surface* s = rendered[i];
                    if (!s) continue;
                    int x = 0;
                    if (t.align == engine::TextAlign::Center) x = (widest - s->w) / 2;
                    else if (t.align == engine::TextAlign::Right) x = widest - s->w;
                    SDL_Rect dst{x, top(i), s->w, s->h};
                    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(s, nullptr, surface, &dst);
                }
            }
        }
        for (SDL_Surface* s : rendered)
            if (s) SDL_FreeSurface(s);
    }
    if (!surface) {
        if (!blank) error = TTF_GetError();
        return nullptr;
    }
    if (color.a != 255) {
        // The text's own alpha, multiplied in once here rather than on every copy.
        SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? surface
                                : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            for (int y = 0; y < argb->h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < argb->w; ++x) {
                    const uint32_t a = ((row[x] >> 24) * color.a + 127) / 255;
                    row[x] = (row[x] & 0x00FFFFFFu) | (a << 24);
                }
            }
            SDL_UnlockSurface(argb);
            if (argb != surface) {
                SDL_FreeSurface(surface);
                surface = argb;
            }
        }
    }
    return surface;
}

// Takes over the surface and frees it.
TextCache::Entry TextCache::MakeEntry(const Job& job, SDL_Surface* surface, const std::string& error) {
    if (!error.empty()) engine::Debug::LogError("[TextCache] cannot render text in {}: {}", job.face->family, error);
    Entry out;
    if (!surface) return out;
    out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    out.width = surface->w;
    out.height = surface->h;
    SDL_FreeSurface(surface);
    if (out.texture) {
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeNearest);  // drawn pixel for pixel
    }
    return out;
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame_ - it->second.lastUsed >= keepFrames ? Drop(it) : std::next(it);
    if (bytes_ > budgetBytes) {
        std::vector<std::pair<uint64_t, Entries::iterator>> old;
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame_ && it->second.texture) old.emplace_back(it->second.lastUsed, it);
        std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [used, it] : old) {
            if (bytes_ <= budgetBytes) break;
            Drop(it);
        }
    }
    ++frame_;
}

}  // namespace desktop
