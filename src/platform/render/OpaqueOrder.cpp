#include "platform/render/OpaqueOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/render/GlMeshCache.h"

namespace {
// A float's bits as an unsigned number that sorts as the floats do.
uint32_t SortableBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

bool DrawnBefore(const OpaqueOrder::Entry& a, const OpaqueOrder::Entry& b) {
    return a.key != b.key ? a.key < b.key : a.id < b.id;
}

// Sorts `items` by key (ties by id). Fast when they are nearly in order already, as last frame's
// order is under a camera that moved a little: an insertion sort, which hands over to a full
// sort once it has moved items more than a few places each on average.
void SortByKey(std::vector<OpaqueOrder::Entry>& items) {
    ptrdiff_t budget = 4 * static_cast<ptrdiff_t>(items.size()) + 64;
    for (size_t i = 1; i < items.size(); ++i) {
        if (!DrawnBefore(items[i], items[i - 1])) {
            continue;
        }
        const OpaqueOrder::Entry moving = items[i];
        size_t j = i;
        while (j > 0 && DrawnBefore(moving, items[j - 1])) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = moving;
        budget -= static_cast<ptrdiff_t>(i - j);
        if (budget < 0) {
            std::sort(items.begin(), items.end(), DrawnBefore);
            return;
        }
    }
}

constexpr uint32_t kNone = UINT32_MAX;
}  // namespace

void OpaqueOrder::Sort(const std::vector<DrawItem>& opaque, uint32_t ids) {
    StartFromLastOrder(opaque, ids);
    SortByKey(entries_);
    CutIntoRuns();
}

void OpaqueOrder::KeepRoom(size_t items) {
    lastOrder_.reserve(items);
    itemOfId_.reserve(items);
    entries_.reserve(items);
    runs_.reserve(items);
}

void OpaqueOrder::StartFromLastOrder(const std::vector<DrawItem>& opaque, uint32_t ids) {
    itemOfId_.assign(ids, kNone);
    for (uint32_t i = 0; i < opaque.size(); ++i) {
        itemOfId_[opaque[i].id] = i;
    }
    const auto entry = [&](uint32_t i) {
        const DrawItem& item = opaque[i];
        return Entry{static_cast<uint64_t>(item.mesh->batch) << 33 |
                         static_cast<uint64_t>(item.flags & kUnlitItem) << 32 |
                         SortableBits(item.depth),
                     item.id, i};
    };
    entries_.clear();
    for (const uint32_t id : lastOrder_) {
        if (id < ids && itemOfId_[id] != kNone) {
            entries_.push_back(entry(itemOfId_[id]));
            itemOfId_[id] = kNone;
        }
    }
    for (uint32_t i = 0; i < opaque.size(); ++i) {
        if (itemOfId_[opaque[i].id] == i) {
            entries_.push_back(entry(i));
        }
    }
}

void OpaqueOrder::CutIntoRuns() {
    lastOrder_.clear();
    runs_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        lastOrder_.push_back(e.id);
        if (i == 0 || e.key >> 32 != entries_[i - 1].key >> 32) {
            runs_.push_back({i, 0, static_cast<uint32_t>(e.key)});
        }
        runs_.back().count += 1;
    }
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.first < b.first;
    });
}
