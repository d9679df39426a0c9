#include "engine/ui/UIPass.h"

#include <algorithm>
#include <array>
#include <bit>

#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {

// The root canvases that draw, in hierarchy order (active scene first, then the objects kept
// across loads; roots in creation order; then sibling order). A canvas below a disabled canvas
// does not draw; one below an enabled canvas is reached through it.
std::vector<Canvas*> RootCanvases() {
    Engine* e = Engine::Current();
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> roots;
    for (Canvas* c : Canvas::activeCanvases()) {
        if (!c->isActiveAndEnabled()) continue;
        bool root = true;
        std::vector<int> key;
        Transform* top = c->transform();
        if (top->gameObject()->IsDestroying()) continue;
        for (Transform* t = top->parent(); t && root; t = t->parent()) {
            if (t->gameObject()->IsDestroying()) root = false;
            if (NodeOf(t->gameObject()).allKinds & UIBehaviour::kCanvas) root = false;
        }
        if (!root) continue;
        for (Transform* t = top; t->parent(); t = t->parent()) key.push_back(t->GetSiblingIndex());
        key.push_back(top->root()->gameObject()->GetInstanceID());
        key.push_back(e && top->gameObject()->scene() == &e->activeScene() ? 0 : 1);
        std::reverse(key.begin(), key.end());
        roots.push_back({c, std::move(key)});
    }
    std::sort(roots.begin(), roots.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (auto& r : roots) out.push_back(r.canvas);
    return out;
}

// --- preparation ---

// How many entries ahead a pass asks memory for the objects it will compare.
constexpr size_t kPrefetchAhead = 8;

// The settings of a group, a canvas and a scroll view that decide what shows and takes taps.
struct GroupSettings {
    float alpha;
    bool interactable, blocksRaycasts, ignoreParentGroups;
    bool operator==(const GroupSettings&) const = default;
};
GroupSettings SettingsOf(const CanvasGroup& g) { return {g.alpha, g.interactable, g.blocksRaycasts, g.ignoreParentGroups}; }

struct CanvasSettings {
    RenderMode renderMode;
    bool overrideSorting;
    int sortingOrder;
    bool operator==(const CanvasSettings&) const = default;
};
CanvasSettings SettingsOf(const Canvas& c) { return {c.renderMode, c.overrideSorting, c.sortingOrder}; }

struct ScrollSettings {
    RectTransform* content;
    RectTransform* viewport;
    bool horizontal, vertical;
    ScrollRect::MovementType movementType;
    bool operator==(const ScrollSettings&) const = default;
};
ScrollSettings SettingsOf(const ScrollRect& s) {
    return {s.content.get(), s.viewport.get(), s.horizontal, s.vertical, s.movementType};
}

// The upkeep of the UI trees (see PrepareUI). The trees' shape (which objects are active, their
// components, the root canvases, the layout roots and scroll views) is worked out again only when
// a watched object's hierarchy changed; a pass between such changes runs down a flat list of the
// objects in hierarchy order and compares each with where the last pass left it.
class Upkeep final : private Transform::MoveListener {
public:
    void Run();
    const UIRevision& revision() const { return revision_; }
    const std::vector<Canvas*>& roots() const { return roots_; }

private:
    struct Entry {
        Transform* transform;
        RectTransform* rect;  // null for an object without one
        Canvas* canvas;       // a canvas on the object, or null
        int32_t parent;       // the entry of its parent; -1 for a root canvas
        uint32_t end;         // one past the last entry below it
        uint32_t firstGroup;  // its canvas groups: groups_[firstGroup, firstGroup + groupCount)
        uint32_t groupCount;
    };
    // Where an entry stood when the last pass left it: everything of it that places its widgets
    // (the transform by its version). What a pass reads of every entry, one cache line each.
    struct alignas(64) Placed {
        const Transform* transform;
        const RectTransform* rect;
        int32_t parent;
        uint32_t transformVersion;
        RectPlacement placement;  // as constructed, without a RectTransform
    };
    // Whether entry `i` still stands there, read straight from its components, bit for bit (its
    // transform only when the transform said it moved, or says nothing).
    bool StillAt(size_t i) const;
    // The transforms of the entries tell the upkeep when they move (unless someone else listens).
    void TransformMoved(uint32_t ticket) override;
    void MarkMoved(size_t i);
    static void Record(Placed& p);
    // What a pass works out for an entry on the way down: the rectangle its children sit in.
    struct Frame {
        Vector2 size, pivot;
        bool isRect;
        bool moved;    // its placement changed in this pass
        bool changed;  // moved, or the rectangle its children sit in changed
    };
    template <class T, class S> struct Watched {
        T* item;
        S settings;
    };
    struct WatchedScroll {
        ScrollRect* item;
        ScrollSettings settings;
        int32_t content, viewport;  // their entries, or -1
    };

    void Rebuild();
    void Collect(GameObject* go, int32_t parent, bool inLayout);
    // Lists the groups and canvases of an object, and its scroll views when `scrolls`; tells
    // its entry where its groups are and which canvas it has.
    void Note(GameObject* go, const UINode& n, bool scrolls, Entry& entry);
    // What a pass or a check found: something moved, something that may take taps moved.
    struct Moves {
        bool any = false;
        bool tappable = false;
        Moves& operator|=(const Moves& o) {
            any |= o.any;
            tappable |= o.tappable;
            return *this;
        }
    };
    // Brings every entry in step, parents first, and compares each with where it was; after a
    // rebuild every entry counts as moved.
    Moves Pass(bool rebuilt);
    // Whether the entry's groups (and the canvas on it) let it take taps, its parent's let it;
    // for a root canvas, whether the groups above it do.
    bool Blocks(const Entry& e, bool parentBlocks) const;
    static bool RootBlocks(const Entry& root);
    // Whether the entry or one above it moved in this pass (true for no entry: not known).
    bool ChainMoved(int32_t entry) const;
    // Compares entries [from, to) with where they were.
    Moves Recheck(uint32_t from, uint32_t to);
    // Whether an entry that moved in this pass may take taps, or has something below it that may.
    bool TappableMoved() const;
    bool MayTakeTaps(uint32_t entry) const;
    // The entry of a rectangle, or -1.
    int32_t EntryOf(const RectTransform* rect) const;

    uint64_t builtAt_ = UINT64_MAX;  // GameObject::watchedChanges() the lists were made for
    std::vector<Canvas*> roots_;
    std::vector<Entry> entries_;  // hierarchy order: each root canvas, then what lies below it
    std::vector<Placed> placed_;  // beside entries_
    std::vector<uint8_t> listening_;       // beside entries_: its transform tells this upkeep when it moves
    std::vector<uint8_t> transformMoved_;  // beside entries_: ... and it did since the last pass
    std::vector<uint32_t> moved_;          // the entries that moved in this pass
    std::vector<Frame> frames_;   // beside entries_
    std::vector<uint32_t> layoutRoots_;
    std::vector<WatchedScroll> scrolls_;
    std::vector<Watched<CanvasGroup, GroupSettings>> groups_;
    std::vector<Watched<Canvas, CanvasSettings>> canvases_;
    UIRevision revision_;
};

Upkeep& TheUpkeep() { return Context::Current().Get<Upkeep>(); }

void Upkeep::Note(GameObject* go, const UINode& n, bool scrolls, Entry& entry) {
    entry.firstGroup = static_cast<uint32_t>(groups_.size());
    if (!(n.allKinds & (UIBehaviour::kGroup | UIBehaviour::kCanvas | UIBehaviour::kScroll))) return;
    for (size_t i = 0; i < n.ui.size(); ++i) {
        UIBehaviour* ub = n.ui[i];
        const uint32_t k = n.kinds[i];
        if (k & UIBehaviour::kGroup) {
            auto* g = static_cast<CanvasGroup*>(ub);
            groups_.push_back({g, SettingsOf(*g)});
            ++entry.groupCount;
        }
        if (k & UIBehaviour::kCanvas) {
            auto* c = static_cast<Canvas*>(ub);
            canvases_.push_back({c, SettingsOf(*c)});
            entry.canvas = c;
        }
        if (scrolls && (k & UIBehaviour::kScroll) && ub->enabled() && go->activeInHierarchy()) {
            auto* sr = static_cast<ScrollRect*>(ub);
            scrolls_.push_back({sr, SettingsOf(*sr), -1, -1});
        }
    }
}

void Upkeep::Collect(GameObject* go, int32_t parent, bool inLayout) {
    for (Transform* child : go->transform()->children()) {
        GameObject* c = child->gameObject();
        // Watched whether it takes part now or not: switching it on has to be seen.
        c->Watch();
        if (!c->activeInHierarchy() || c->IsDestroying()) continue;
        const UINode& n = NodeOf(c);
        const bool controller = FindEnabled<UIBehaviour>(n, UIBehaviour::kLayoutController) != nullptr;
        const auto index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({child, n.rect, nullptr, parent, 0, 0, 0});
        Note(c, n, true, entries_.back());
        const bool layoutRoot = n.rect && controller && !inLayout;
        if (layoutRoot) layoutRoots_.push_back(index);
        Collect(c, static_cast<int32_t>(index), inLayout || layoutRoot);
        entries_[index].end = static_cast<uint32_t>(entries_.size());
    }
}

void Upkeep::Rebuild() {
    roots_ = RootCanvases();
    entries_.clear();
    layoutRoots_.clear();
    scrolls_.clear();
    groups_.clear();
    canvases_.clear();
    for (Canvas* root : roots_) {
        GameObject* go = root->gameObject();
        // What lies above a root canvas: its groups count, and a change there (switched off,
        // moved to another scene) moves the root.
        for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
            t->gameObject()->Watch();
            Entry above{};
            Note(t->gameObject(), NodeOf(t->gameObject()), false, above);
        }
        go->Watch();
        RectTransform* rt = RectTransform::Of(go);
        const UINode& n = NodeOf(go);
        const auto index = static_cast<uint32_t>(entries_.size());
        entries_.push_back({go->transform(), rt, root, -1, 0, 0, 0});
        Note(go, n, false, entries_.back());
        const bool controller = FindEnabled<UIBehaviour>(n, UIBehaviour::kLayoutController) != nullptr;
        if (controller) layoutRoots_.push_back(index);
        Collect(go, static_cast<int32_t>(index), controller);
        entries_[index].end = static_cast<uint32_t>(entries_.size());
    }
    frames_.assign(entries_.size(), Frame{});
    placed_.resize(entries_.size());
    listening_.assign(entries_.size(), 0);
    transformMoved_.assign(entries_.size(), 0);
    for (size_t i = 0; i < entries_.size(); ++i) {
        Transform* t = entries_[i].transform;
        placed_[i] = {t, entries_[i].rect, entries_[i].parent, 0, {}};
        Record(placed_[i]);
        if (!t->moveListener() || t->moveListener() == this) {
            t->Listen(this, static_cast<uint32_t>(i));
            listening_[i] = 1;
        }
    }
    for (WatchedScroll& w : scrolls_) {
        w.content = EntryOf(w.settings.content);
        w.viewport = EntryOf(w.settings.viewport ? w.settings.viewport : RectTransform::Of(w.item->gameObject()));
    }
    builtAt_ = GameObject::watchedChanges();
}

bool Upkeep::Blocks(const Entry& e, bool parentBlocks) const {
    bool blocks = parentBlocks;
    if (e.canvas) {
        // A disabled canvas hides what is below it; a layer of its own starts afresh.
        if (!e.canvas->enabled()) return false;
        if (e.parent >= 0 && e.canvas->overrideSorting) blocks = true;
    }
    for (uint32_t g = e.firstGroup; g < e.firstGroup + e.groupCount; ++g) {
        const CanvasGroup* group = groups_[g].item;
        if (!group->enabled()) continue;
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    }
    return blocks;
}

void Upkeep::TransformMoved(uint32_t ticket) {
    // A transform that left the trees may still call; it only costs a compare.
    if (ticket < transformMoved_.size()) transformMoved_[ticket] = 1;
}

bool Upkeep::StillAt(size_t i) const {
    using Words = std::array<uint64_t, sizeof(RectPlacement) / sizeof(uint64_t)>;
    static_assert(sizeof(RectPlacement) == sizeof(Words));
    const Placed& p = placed_[i];
    uint64_t diff = (listening_[i] && !transformMoved_[i]) ? 0 : p.transform->localVersion() ^ p.transformVersion;
    if (p.rect) {
        const Words now = std::bit_cast<Words>(p.rect->placement());
        const Words was = std::bit_cast<Words>(p.placement);
        for (size_t i = 0; i < now.size(); ++i) diff |= now[i] ^ was[i];
    }
    return diff == 0;
}

void Upkeep::Record(Placed& p) {
    p.transformVersion = p.transform->localVersion();
    if (p.rect) p.placement = p.rect->placement();
}

void Upkeep::MarkMoved(size_t i) {
    frames_[i].moved = true;
    moved_.push_back(static_cast<uint32_t>(i));
}

Upkeep::Moves Upkeep::Pass(bool rebuilt) {
    Moves moves;
    moved_.clear();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // The objects lie wherever they were made: ask for them a few entries ahead.
        if (i + kPrefetchAhead < n) {
            const Placed& ahead = placed_[i + kPrefetchAhead];
            if (!listening_[i + kPrefetchAhead] || transformMoved_[i + kPrefetchAhead]) ahead.transform->PrefetchPlacement();
            if (ahead.rect) __builtin_prefetch(&ahead.rect->placement());
        }
        Placed& placed = placed_[i];
        Frame& f = frames_[i];
        const Frame* p = placed.parent < 0 ? nullptr : &frames_[static_cast<size_t>(placed.parent)];
        // As the last pass left it, in a parent as it was: bringing it in step would change nothing.
        if (!rebuilt && p && !p->changed && StillAt(i)) {
            f.moved = f.changed = false;
            continue;
        }
        const Entry& e = entries_[i];
        const Frame was = f;
        if (!p) {
            e.canvas->DriveRootRect();
            e.rect->SyncTransform();
            f.size = e.rect->size();
            f.pivot = e.rect->pivot;
            f.isRect = true;
        } else if (e.rect) {
            e.rect->SyncWith(p->size, p->pivot, p->isRect);
            f.size = e.rect->SizeIn(p->size, p->isRect);
            f.pivot = e.rect->pivot;
            f.isRect = true;
        } else {
            f.size = f.pivot = {};
            f.isRect = false;
        }
        const bool moved = rebuilt || !StillAt(i);
        f.moved = false;
        f.changed = moved || !(f.size == was.size) || !(f.pivot == was.pivot) || f.isRect != was.isRect;
        if (moved) {
            Record(placed);
            MarkMoved(i);
            moves.any = true;
        }
    }
    std::fill(transformMoved_.begin(), transformMoved_.end(), uint8_t{0});
    if (moves.any) moves.tappable = TappableMoved();
    return moves;
}

bool Upkeep::TappableMoved() const {
    for (uint32_t i : moved_)
        if (MayTakeTaps(i)) return true;
    return false;
}

bool Upkeep::MayTakeTaps(uint32_t entry) const {
    // Its own groups' say, from the root down.
    std::array<uint32_t, 64> chain;
    size_t depth = 0;
    for (int32_t i = static_cast<int32_t>(entry); i >= 0; i = entries_[static_cast<size_t>(i)].parent) {
        if (depth == chain.size()) return true;  // deeper than any screen: do not guess
        chain[depth++] = static_cast<uint32_t>(i);
    }
    bool blocks = RootBlocks(entries_[chain[depth - 1]]);
    for (size_t k = depth; k-- > 0;) blocks = Blocks(entries_[chain[k]], blocks);
    if (blocks) return true;
    // Below it, a layer of its own or a group that ignores its parents may take taps again.
    for (uint32_t j = entry + 1; j < entries_[entry].end; ++j) {
        const Entry& e = entries_[j];
        if (e.canvas && e.canvas->enabled() && e.canvas->overrideSorting) return true;
        for (uint32_t g = e.firstGroup; g < e.firstGroup + e.groupCount; ++g) {
            const CanvasGroup* group = groups_[g].item;
            if (group->enabled() && group->ignoreParentGroups && group->blocksRaycasts) return true;
        }
    }
    return false;
}

Upkeep::Moves Upkeep::Recheck(uint32_t from, uint32_t to) {
    Moves moves;
    for (uint32_t i = from; i < to; ++i) {
        if (!StillAt(i)) {
            Record(placed_[i]);
            MarkMoved(i);
            moves.any = true;
        }
    }
    if (moves.any) moves.tappable = TappableMoved();
    return moves;
}

int32_t Upkeep::EntryOf(const RectTransform* rect) const {
    if (!rect) return -1;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].rect == rect) return static_cast<int32_t>(i);
    return -1;
}

bool Upkeep::RootBlocks(const Entry& root) {
    const Transform* above = root.transform->parent();
    return !above || CanvasGroup::EffectiveBlocksRaycasts(above->gameObject());
}

bool Upkeep::ChainMoved(int32_t entry) const {
    if (entry < 0) return true;
    for (int32_t i = entry; i >= 0; i = entries_[static_cast<size_t>(i)].parent)
        if (frames_[static_cast<size_t>(i)].moved) return true;
    return false;
}

void Upkeep::Run() {
    const bool rebuilt = builtAt_ != GameObject::watchedChanges();
    if (rebuilt) {
        Rebuild();
        // A new shape: everything may have changed.
        ++revision_.input;
        ++revision_.alpha;
    }
    Moves moves = Pass(rebuilt);
    for (uint32_t root : layoutRoots_) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(entries_[root].rect);
        moves |= Recheck(root, entries_[root].end);
    }
    if (moves.any) ++revision_.geometry;
    if (moves.tappable) ++revision_.tapGeometry;

    // Clamping what was clamped where it stands moves nothing: a scroll view clamps again when its
    // settings, its content or its viewport (or what they sit in) changed.
    bool clamped = false;
    for (WatchedScroll& w : scrolls_) {
        w.item->EnsureClip();
        const ScrollSettings now = SettingsOf(*w.item);
        const bool settingsChanged = !(now == w.settings);
        if (settingsChanged) {
            w.settings = now;
            w.content = EntryOf(now.content);
            w.viewport = EntryOf(now.viewport ? now.viewport : RectTransform::Of(w.item->gameObject()));
        }
        if (rebuilt || settingsChanged || ChainMoved(w.content) || ChainMoved(w.viewport)) clamped |= w.item->ClampContent();
    }
    if (clamped) {
        ++revision_.geometry;
        ++revision_.tapGeometry;
    }

    bool input = false, alpha = false;
    for (auto& [group, settings] : groups_) {
        const GroupSettings now = SettingsOf(*group);
        if (now == settings) continue;
        alpha |= now.alpha != settings.alpha;
        input |= now.interactable != settings.interactable || now.blocksRaycasts != settings.blocksRaycasts ||
                 now.ignoreParentGroups != settings.ignoreParentGroups;
        settings = now;
    }
    for (auto& [canvas, settings] : canvases_) {
        const CanvasSettings now = SettingsOf(*canvas);
        if (now == settings) continue;
        input = true;
        settings = now;
    }
    if (input) ++revision_.input;
    if (alpha) ++revision_.alpha;
    revision_.hierarchy = builtAt_;
}

}  // namespace

void PrepareUI() { TheUpkeep().Run(); }

UIRevision CurrentUIRevision() {
    UIRevision r = TheUpkeep().revision();
    r.hierarchy = GameObject::watchedChanges();
    return r;
}

// --- the frame ---

struct UIFrame::WalkState {
    // What a parent hands down to its children. Each object changes its own copy, so siblings do
    // not affect one another.
    UIMatrix m;
    Vector2 size, pivot;
    bool isRect = false;
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
    Canvas* owner = nullptr;
    // Whether the nearest canvas has an enabled raycaster on its object; without one its graphics
    // draw but take no taps.
    bool raycaster = false;
    // Index into layers_, or -1 before the first canvas. An index stays good when the vector
    // grows; a pointer would not.
    int layer = -1;
};

void UIFrame::Walk(GameObject* go, const WalkState& p) {
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    RectTransform* rt = nullptr;
    Canvas* canvas = nullptr;
    bool raycaster = false, mask = false;
    std::array<CanvasGroup*, 8> groups{};
    size_t groupCount = 0;
    std::array<Graphic*, 8> graphics{};
    size_t graphicCount = 0;
    const UINode& node = NodeOf(go);
    rt = node.rect;
    for (size_t i = 0; i < node.ui.size(); ++i) {
        UIBehaviour* ub = node.ui[i];
        const uint32_t k = node.kinds[i];
        if (k & UIBehaviour::kCanvas) canvas = static_cast<Canvas*>(ub);
        if (!ub->enabled()) continue;
        if (k & UIBehaviour::kRaycaster) raycaster = true;
        if (k & UIBehaviour::kMask) mask = true;
        if ((k & UIBehaviour::kGroup) && groupCount < groups.size()) groups[groupCount++] = static_cast<CanvasGroup*>(ub);
        if ((k & UIBehaviour::kGraphic) && graphicCount < graphics.size())
            graphics[graphicCount++] = static_cast<Graphic*>(ub);
    }

    WalkState s = p;
    bool rootCanvas = false;
    if (canvas) {
        if (!canvas->enabled()) return;
        rootCanvas = p.layer < 0;
        if (rootCanvas || canvas->overrideSorting) {
            const int index = static_cast<int>(used_);
            if (used_ == layers_.size()) layers_.emplace_back();
            Layer& layer = layers_[used_++];
            layer.items.clear();
            layer.canvas = canvas;
            layer.overlay = rootCanvas ? canvas->renderMode == RenderMode::ScreenSpaceOverlay : layers_[p.layer].overlay;
            layer.sortingLayer = canvas->sortingLayerIndex();
            layer.sortingOrder = canvas->sortingOrder;
            layer.sequence = index;
            s.layer = index;
            // Taps: groups above a layer of its own do not reach into it.
            if (canvas->overrideSorting) s.blocks = true;
        }
        s.owner = canvas;
        s.raycaster = raycaster;
    }

    auto applyGroups = [&] {
        for (size_t i = 0; i < groupCount; ++i) {
            const CanvasGroup* g = groups[i];
            if (g->ignoreParentGroups) {
                s.alpha = g->alpha;
                s.blocks = g->blocksRaycasts;
            } else {
                s.alpha *= g->alpha;
                s.blocks = s.blocks && g->blocksRaycasts;
            }
        }
    };

    if (s.layer < 0) return;  // only reached from a root canvas

    Transform* t = go->transform();
    if (rootCanvas) {
        if (!rt) rt = RectTransform::Of(go);
        canvas->DriveRootRect();
        rt->SyncTransform();
        if (canvas->renderMode != RenderMode::WorldSpace) {
            s.m = UIMatrix::Translate({kReferenceWidth / 2.f, kReferenceHeight / 2.f});
        } else {
            s.m = UIMatrix::TRS(rt->anchoredPosition, t->localRotation(), t->localScale().XY());
        }
        s.size = rt->size();
        s.pivot = rt->pivot;
        s.isRect = true;
    } else if (rt) {
        rt->SyncWith(p.size, p.pivot, p.isRect);
        s.m = p.m * UIMatrix::TRS(t->localPosition().XY(), t->localRotation(), t->localScale().XY());
        s.size = rt->SizeIn(p.size, p.isRect);
        s.pivot = rt->pivot;
        s.isRect = true;
    } else {
        s.m = p.m * UIMatrix::TRS(t->localPosition().XY(), t->localRotation(), t->localScale().XY());
        s.size = s.pivot = {};
        s.isRect = false;
    }
    applyGroups();

    const Rect local = s.isRect ? Rect(-s.pivot.x * s.size.x, -s.pivot.y * s.size.y, s.size.x, s.size.y) : Rect();
    const Rect bounds = s.m.Bounds(local);
    if (mask && s.isRect) {
        s.clip = s.clipped ? Intersect(s.clip, bounds) : bounds;
        s.clipped = true;
    }
    for (size_t i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        Item& item = layers_[s.layer].items.emplace_back();
        item.graphic = g;
        item.gameObject = go;
        item.canvas = s.owner;
        item.toScreen = s.m;
        item.local = local;
        item.bounds = bounds;
        item.clip = s.clip;
        item.clipped = s.clipped;
        item.alpha = s.alpha;
        item.takesTaps = s.blocks && s.raycaster;
    }
    for (Transform* child : t->children()) Walk(child->gameObject(), s);
}

UIFrame& UIFrame::Shared() { return Context::Current().Get<UIFrame>(); }

void UIFrame::Build() {
    PrepareUI();
    if (built_ && CurrentUIRevision() == builtAt_) return;
    ++walks_;
    used_ = 0;
    for (Canvas* root : TheUpkeep().roots()) {
        WalkState start;
        if (Transform* parent = root->transform()->parent()) {
            start.alpha = CanvasGroup::EffectiveAlpha(parent->gameObject());
            start.blocks = CanvasGroup::EffectiveBlocksRaycasts(parent->gameObject());
        }
        Walk(root->gameObject(), start);
    }
    ordered_.clear();
    for (size_t i = 0; i < used_; ++i) ordered_.push_back(&layers_[i]);
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const Layer* a, const Layer* b) {
        if (a->overlay != b->overlay) return !a->overlay;
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence < b->sequence;
    });
    layerStart_.assign(ordered_.size() + 1, 0);
    for (size_t i = 0; i < ordered_.size(); ++i)
        layerStart_[i + 1] = layerStart_[i] + static_cast<int>(ordered_[i]->items.size());
    builtAt_ = CurrentUIRevision();
    built_ = true;
}

bool ItemContains(const UIFrame::Item& item, Vector2 p) {
    if (item.clipped && !item.clip.Contains(p)) return false;
    // For an upright item the bounds are exact. A rotated one is tested in local space, because
    // its bounds include empty corners.
    if (item.toScreen.axisAligned()) return item.bounds.Contains(p);
    UIMatrix inv;
    return item.toScreen.Invert(inv) && item.local.Contains(inv.Apply(p));
}

void UIFrame::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
    const std::vector<int>& start = layerStart_;
    for (size_t li = ordered_.size(); li-- > 0;) {
        const Layer& layer = *ordered_[li];
        for (size_t ii = layer.items.size(); ii-- > 0;) {
            const Item& item = layer.items[ii];
            if (!item.takesTaps || !item.graphic->raycastTarget || !ItemContains(item, screenPoint)) continue;
            RaycastResult& r = out.emplace_back();
            r.gameObject = item.gameObject;
            r.graphic = item.graphic;
            r.canvas = item.canvas;
            r.sortingLayer = layer.sortingLayer;
            r.sortingOrder = layer.sortingOrder;
            r.depth = start[li] + static_cast<int>(ii);
            r.screenPosition = screenPoint;
        }
    }
}

void UIFrame::Append(DrawList& out) const {
    for (const Layer* layer : ordered_) {
        bool pushed = false;
        Rect current;
        for (const Item& item : layer->items) {
            // Skipping empty rectangles also protects the divisions by width and height below.
            if (item.alpha <= 0.f || item.local.width == 0.f || item.local.height == 0.f) continue;
            if (item.clipped && !item.clip.Overlaps(item.bounds)) continue;
            // At most one clip is open at a time. It is changed only when an item's clip differs
            // from the current one, and closed at the end of the layer.
            if (item.clipped != pushed || (pushed && !(item.clip == current))) {
                if (pushed) out.PopClip();
                if (item.clipped) out.PushClip(ScreenToDrawRect(item.clip));
                pushed = item.clipped;
                current = item.clip;
            }
            GraphicPlacement where;
            where.alpha = item.alpha;
            // Recovers the pivot as a fraction: x = -50 with width 200 gives 0.25. Its y is
            // flipped afterwards because draw space points down.
            const Vector2 pv{-item.local.x / item.local.width, -item.local.y / item.local.height};
            where.pivot = {pv.x, 1.f - pv.y};
            if (item.toScreen.axisAligned()) {
                where.dest = ScreenToDrawRect(item.bounds);
            } else {
                // A rotated item is passed as its scaled, unrotated rectangle plus an angle,
                // placed so that the pivot falls on the mapped local origin.
                const Vector2 sc = item.toScreen.scale();
                const float w = item.local.width * sc.x, h = item.local.height * sc.y;
                const Vector2 at = item.toScreen.Apply({0.f, 0.f});
                where.dest = ScreenToDrawRect(Rect(at.x - pv.x * w, at.y - pv.y * h, w, h));
                where.rotation = item.toScreen.rotationDegrees();
            }
            item.graphic->Emit(out, where);
        }
        if (pushed) out.PopClip();
    }
}

}  // namespace engine::ui
