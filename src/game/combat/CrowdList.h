#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace game {

template <class Fields>
class CrowdList;

// Where one component keeps the fields its frame reads and writes: in a crowd's list (beside
// those of every other member of the crowd, so that one pass over the list does the frame of all
// of them), or in the slot itself while it is in none. Reads and writes go through it either way.
template <class Fields>
class CrowdSlot {
public:
    // `own` holds the fields while the slot is in no list; the owner keeps it as long as the slot
    // (apart from it: the fields in the list are what its frame reads).
    explicit CrowdSlot(Fields& own) : fields_(&own), own_(&own) {}
    CrowdSlot(const CrowdSlot&) = delete;
    CrowdSlot& operator=(const CrowdSlot&) = delete;
    ~CrowdSlot() { Leave(); }

    // Out of its list (if it is in one), with its fields.
    void Leave() {
        if (list_) list_->Leave(*this);
    }

    Fields& operator*() { return *fields_; }
    const Fields& operator*() const { return *fields_; }
    Fields* operator->() { return fields_; }
    const Fields* operator->() const { return fields_; }
    bool listed() const { return list_ != nullptr; }

private:
    friend class CrowdList<Fields>;
    Fields* fields_;
    CrowdList<Fields>* list_ = nullptr;
    Fields* own_;
};

// The fields of a crowd of components of one kind, in the order the components were made (by
// `order`, their instance ids), so that the frame walks them front to back and each member takes
// its turn where its own per-frame hook would have. A member that leaves leaves a hole, closed up
// (keeping the order) once holes make up a good part of the list; the members' slots follow
// every move of their fields.
template <class Fields>
class CrowdList {
public:
    struct Entry {
        Fields fields;
        CrowdSlot<Fields>* slot;  // null: a hole
        int order;
    };

    CrowdList() = default;
    CrowdList(const CrowdList&) = delete;
    CrowdList& operator=(const CrowdList&) = delete;
    ~CrowdList() { LetGo(); }

    // Every member leaves: each keeps its fields in its slot from now on.
    void LetGo() {
        for (Entry& e : entries_)
            if (e.slot) {
                *e.slot->own_ = e.fields;
                e.slot->fields_ = e.slot->own_;
                e.slot->list_ = nullptr;
            }
        entries_.clear();
        holes_ = 0;
    }

    // Moves the slot's fields into the list, in its place by `order`.
    void Join(CrowdSlot<Fields>& slot, int order) {
        if (slot.list_) return;
        const Entry entry{*slot.fields_, &slot, order};
        // Members join in the order they are made: nearly always at the end.
        auto at = entries_.end();
        while (at != entries_.begin() && (at - 1)->order > order) --at;
        const Entry* before = entries_.data();
        const auto index = static_cast<std::size_t>(at - entries_.begin());
        entries_.insert(at, entry);
        slot.list_ = this;
        Repoint(entries_.data() != before ? 0 : index);
    }

    // Moves the fields back into the slot; the list keeps a hole until it closes them up.
    void Leave(CrowdSlot<Fields>& slot) {
        if (slot.list_ != this) return;
        Entry& entry = EntryOf(slot);
        *slot.own_ = entry.fields;
        slot.fields_ = slot.own_;
        slot.list_ = nullptr;
        entry.slot = nullptr;
        ++holes_;
    }

    // Closes up the holes once they are a quarter of the list or more (and more than a few).
    void CloseUp() {
        if (holes_ < kFewHoles || holes_ * 4 < entries_.size()) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].slot) entries_[kept++] = entries_[i];
        entries_.resize(kept);
        holes_ = 0;
        Repoint(0);
    }

    std::size_t size() const { return entries_.size(); }
    Entry& operator[](std::size_t i) { return entries_[i]; }
    const Entry& operator[](std::size_t i) const { return entries_[i]; }
    // Members, holes left out.
    std::size_t members() const { return entries_.size() - holes_; }

    // Calls f(fields) for every member; f may make members leave.
    template <class F>
    void ForEach(F&& f) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].slot) f(entries_[i].fields);
    }

private:
    static constexpr std::size_t kFewHoles = 64;

    Entry& EntryOf(const CrowdSlot<Fields>& slot) {
        // The fields are the first member of the entry.
        return *reinterpret_cast<Entry*>(slot.fields_);
    }
    // The slots of the entries from `from` on point at where their fields are now.
    void Repoint(std::size_t from) {
        for (std::size_t i = from; i < entries_.size(); ++i)
            if (entries_[i].slot) entries_[i].slot->fields_ = &entries_[i].fields;
    }

    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
};

}  // namespace game
