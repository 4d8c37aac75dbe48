// The physics' broad phase: which colliders may touch, found without testing every pair. Boxes
// are entered into the cells of a uniform grid in all three directions that they cover, and the
// cells hashed into buckets, so building the grid and finding the pairs cost about linearly in
// the number of boxes, and a stack of bodies costs as its touching neighbours do rather than as
// every pair of the stack. A box too wide for the cells (a water volume) is kept aside
// and paired with every other box instead.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "physics/CollisionGeometry.h"

namespace rb {

class BroadPhaseGrid {
public:
    // Builds the grid over boxes 0 .. count - 1, boxOf(i) giving each; cells about twice the
    // typical box's width, so most boxes fall in one to four.
    template <class BoxOf>
    void build(std::uint32_t count, BoxOf&& boxOf);

    // Whether a grid has been built since the last forget().
    bool built() const { return built_; }
    void forget() {
        built_ = false;
        count_ = 0;
    }

    // Offers, once each, every box index whose cells meet `box`'s (and every wide box): a
    // superset of the boxes that overlap it.
    template <class Offer>
    void forEachNear(const Aabb& box, Offer&& offer);

    // Calls pair(i, j) once for every two boxes that share a cell and whose overlap starts in
    // it, and for every wide box with each other box (two wide ones once).
    template <class BoxOf, class Pair>
    void forEachPair(BoxOf&& boxOf, Pair&& pair) const;

private:
    // The cells a box covers, from its lowest to its highest corner.
    struct CellRange {
        std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
        std::int64_t count() const {
            return (std::int64_t{x1} - x0 + 1) * (std::int64_t{y1} - y0 + 1) *
                   (std::int64_t{z1} - z0 + 1);
        }
    };

    struct Item {
        std::int32_t cellX = 0;
        std::int32_t cellY = 0;
        std::int32_t cellZ = 0;
        std::uint32_t box = 0;
    };

    void start(std::uint32_t count, float widthSum);
    void insert(std::uint32_t index, const Aabb& box);
    void sortIntoBuckets();
    std::int32_t cellOf(float coordinate) const;
    CellRange cellsOf(const Aabb& box) const;
    std::uint32_t bucketOf(std::int32_t x, std::int32_t y, std::int32_t z) const;
    void beginVisit();

    std::uint32_t count_ = 0;
    float cellSize_ = 4.0f;
    float inverseCell_ = 0.25f;
    std::uint32_t mask_ = 0;
    std::vector<Item> items_;
    std::vector<Item> sorted_;
    // Items of bucket b: sorted_[bucketStart_[b] .. bucketStart_[b + 1]).
    std::vector<std::uint32_t> bucketStart_;
    std::vector<std::uint32_t> wide_;
    std::vector<std::uint8_t> isWide_;
    bool built_ = false;

    // Queries: a stamp per box so that each is offered once.
    std::vector<std::uint32_t> visited_;
    std::uint32_t visitStamp_ = 0;
};

// A query covering more cells than this looks at every box instead.
inline constexpr std::int64_t kMaxCellsPerQuery = 4096;

template <class BoxOf>
void BroadPhaseGrid::build(std::uint32_t count, BoxOf&& boxOf) {
    float widthSum = 0.0f;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Aabb& box = boxOf(i);
        widthSum += std::max(box.max.x - box.min.x, box.max.z - box.min.z);
    }
    start(count, widthSum);
    for (std::uint32_t i = 0; i < count; ++i) insert(i, boxOf(i));
    sortIntoBuckets();
}

template <class Offer>
void BroadPhaseGrid::forEachNear(const Aabb& box, Offer&& offer) {
    if (count_ == 0) return;
    beginVisit();
    const auto once = [&](std::uint32_t index) {
        if (visited_[index] == visitStamp_) return;
        visited_[index] = visitStamp_;
        offer(index);
    };
    const CellRange r = cellsOf(box);
    if (r.count() > kMaxCellsPerQuery) {
        for (std::uint32_t i = 0; i < count_; ++i) once(i);
        return;
    }
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t z = r.z0; z <= r.z1; ++z) {
            for (std::int32_t y = r.y0; y <= r.y1; ++y) {
                const std::uint32_t bucket = bucketOf(x, y, z);
                for (std::uint32_t k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) {
                    const Item& item = sorted_[k];
                    if (item.cellX == x && item.cellY == y && item.cellZ == z) once(item.box);
                }
            }
        }
    }
    for (const std::uint32_t wide : wide_) once(wide);
}

template <class BoxOf, class Pair>
void BroadPhaseGrid::forEachPair(BoxOf&& boxOf, Pair&& pair) const {
    // Items sorted by bucket: each run of one bucket holds the cells that hash to it.
    const std::uint32_t count = static_cast<std::uint32_t>(sorted_.size());
    for (std::uint32_t begin = 0; begin < count;) {
        const Item& head = sorted_[begin];
        const std::uint32_t end = bucketStart_[bucketOf(head.cellX, head.cellY, head.cellZ) + 1];
        for (std::uint32_t i = begin; i < end; ++i) {
            const Item& first = sorted_[i];
            for (std::uint32_t j = i + 1; j < end; ++j) {
                const Item& second = sorted_[j];
                if (first.cellX != second.cellX || first.cellY != second.cellY ||
                    first.cellZ != second.cellZ) {
                    continue;
                }
                // A pair shares every cell its boxes' overlap covers; it is offered only in the
                // cell holding the overlap's lowest corner.
                const Aabb& ba = boxOf(first.box);
                const Aabb& bb = boxOf(second.box);
                if (cellOf(std::max(ba.min.x, bb.min.x)) != first.cellX ||
                    cellOf(std::max(ba.min.y, bb.min.y)) != first.cellY ||
                    cellOf(std::max(ba.min.z, bb.min.z)) != first.cellZ) {
                    continue;
                }
                pair(first.box, second.box);
            }
        }
        begin = end;
    }
    // The few wide boxes against everything; two wide ones once.
    for (const std::uint32_t wide : wide_) {
        for (std::uint32_t other = 0; other < count_; ++other) {
            if (other == wide || (isWide_[other] != 0 && other < wide)) continue;
            pair(wide, other);
        }
    }
}

}  // namespace rb
