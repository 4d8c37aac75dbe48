// The physics' broad phase: which colliders may touch, found without testing every pair. Boxes
// are entered into the cells of a uniform grid in all three directions that they cover, and the
// cells hashed into buckets, so building the grid and finding the pairs cost about linearly in
// the number of boxes, and a stack of bodies costs as its touching neighbours do rather than as
// every pair of the stack. A box too wide for the cells (a water volume, or a box of any size up
// to the world's end) is kept in a list of its own and paired with every other box instead, so
// the grid's memory follows the number of boxes, never their extent.
//
// Budgets. A crowd costs what the budgets allow, not what it holds, so that no scene, however it
// is made, stalls a frame. Each is far above what a shipped level needs (the most one reaches is
// in brackets); below them every pair is looked at.
//   - A step looks at pairs within one cell at most kMaxPairLooksPerCell times (66) and at most
//     kMaxPairLooksPerStep times in all cells together (217). When the cells together would need
//     more, each cell's share is cut in proportion to what it needs. In a cell whose share is
//     smaller than all its pairs, each box is paired with the next boxes after it in the order of
//     their indices, as many as the share gives each (at least one).
//   - The wide boxes are looked at against the others at most kMaxWidePairLooksPerStep times in
//     a step (0), shared evenly among them; each takes the others in the order of their indices.
//   - A query looks at no more boxes than the budget its caller gives it, cell by cell (x, then
//     z, then y) and in a cell in the order of their indices, the wide boxes last.
// The physics gives boxes their indices in the order the scene made their colliders, and the
// cells' buckets come from their coordinates alone, so which pairs a budget keeps never depends
// on an address or a container's whims: a run that meets a budget replays exactly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "physics/CollisionGeometry.h"

namespace rb {

inline constexpr std::uint64_t kMaxPairLooksPerCell = 4096;
inline constexpr std::uint64_t kMaxPairLooksPerStep = 65536;
inline constexpr std::uint64_t kMaxWidePairLooksPerStep = 65536;
// The most boxes of one cell whose pairs all fit in kMaxPairLooksPerCell.
inline constexpr std::uint64_t kBoxesPairedInFull = 91;
static_assert(kBoxesPairedInFull * (kBoxesPairedInFull - 1) / 2 <= kMaxPairLooksPerCell &&
              kBoxesPairedInFull * (kBoxesPairedInFull + 1) / 2 > kMaxPairLooksPerCell);

// How many more boxes a piece of work may look at; each look spends one.
struct LookBudget {
    std::uint64_t left = 0;
    bool spend() {
        if (left == 0) return false;
        --left;
        return true;
    }
};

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

    // Offers, once each, box indices whose cells meet `box`'s (and the wide boxes): every box that
    // overlaps it, while `budget` lasts.
    template <class Offer>
    void forEachNear(const Aabb& box, LookBudget& budget, Offer&& offer);

    // Calls pair(i, j) once for two boxes that share a cell and whose overlap starts in it, and
    // for a wide box with another box (two wide ones once), within the step's budgets.
    template <class BoxOf, class Pair>
    void forEachPair(BoxOf&& boxOf, Pair&& pair) const;

private:
    // The cells a box covers, from its lowest to its highest corner.
    struct CellRange {
        std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
        // Each side spans at most 2^21 + 1 cells, so the product is built up a side at a time
        // and stops before it could overflow.
        bool coversMoreThan(std::int64_t cells) const {
            const std::int64_t spanX = std::int64_t{x1} - x0 + 1;
            const std::int64_t spanY = std::int64_t{y1} - y0 + 1;
            const std::int64_t spanZ = std::int64_t{z1} - z0 + 1;
            if (spanX > cells || spanY > cells || spanZ > cells) return true;
            if (spanX * spanY > cells) return true;
            return spanX * spanY * spanZ > cells;
        }
    };

    struct Item {
        std::int32_t cellX = 0;
        std::int32_t cellY = 0;
        std::int32_t cellZ = 0;
        std::uint32_t box = 0;
        bool sameCell(const Item& other) const {
            return cellX == other.cellX && cellY == other.cellY && cellZ == other.cellZ;
        }
    };

    void start(std::uint32_t count, float widthSum);
    void insert(std::uint32_t index, const Aabb& box);
    void sortIntoBuckets();
    std::int32_t cellOf(float coordinate) const;
    CellRange cellsOf(const Aabb& box) const;
    std::uint32_t bucketOf(std::int32_t x, std::int32_t y, std::int32_t z) const;
    std::uint32_t bucketEnd(std::uint32_t begin) const;
    // How many boxes after it each box of a bucket of `boxes` looks at, within the budgets.
    std::uint64_t pairsAhead(std::uint64_t boxes) const;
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
    // What the pairs of all buckets would need, each bucket within kMaxPairLooksPerCell.
    std::uint64_t pairLooksNeeded_ = 0;
    bool built_ = false;

    // Queries: a stamp per box so that each is offered once.
    std::vector<std::uint32_t> visited_;
    std::uint32_t visitStamp_ = 0;
};

// A query covering more cells than this looks at every box instead.
inline constexpr std::int64_t kMaxCellsPerQuery = 4096;

inline std::uint32_t BroadPhaseGrid::bucketOf(std::int32_t x, std::int32_t y,
                                              std::int32_t z) const {
    return ((static_cast<std::uint32_t>(x) * 73856093u) ^
            (static_cast<std::uint32_t>(y) * 83492791u) ^
            (static_cast<std::uint32_t>(z) * 19349663u)) &
           mask_;
}

inline std::uint32_t BroadPhaseGrid::bucketEnd(std::uint32_t begin) const {
    const Item& head = sorted_[begin];
    return bucketStart_[bucketOf(head.cellX, head.cellY, head.cellZ) + 1];
}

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
void BroadPhaseGrid::forEachNear(const Aabb& box, LookBudget& budget, Offer&& offer) {
    if (count_ == 0) return;
    beginVisit();
    const auto once = [&](std::uint32_t index) {
        if (visited_[index] == visitStamp_) return;
        visited_[index] = visitStamp_;
        offer(index);
    };
    const CellRange r = cellsOf(box);
    if (r.coversMoreThan(kMaxCellsPerQuery)) {
        for (std::uint32_t i = 0; i < count_ && budget.spend(); ++i) once(i);
        return;
    }
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t z = r.z0; z <= r.z1; ++z) {
            for (std::int32_t y = r.y0; y <= r.y1; ++y) {
                const std::uint32_t bucket = bucketOf(x, y, z);
                for (std::uint32_t k = bucketStart_[bucket]; k < bucketStart_[bucket + 1]; ++k) {
                    if (!budget.spend()) return;
                    const Item& item = sorted_[k];
                    if (item.cellX == x && item.cellY == y && item.cellZ == z) once(item.box);
                }
            }
        }
    }
    for (const std::uint32_t wide : wide_) {
        if (!budget.spend()) return;
        once(wide);
    }
}

template <class BoxOf, class Pair>
void BroadPhaseGrid::forEachPair(BoxOf&& boxOf, Pair&& pair) const {
    // Box i of a bucket with the boxes after it, up to `last`.
    const auto pairAhead = [&](std::uint32_t i, std::uint32_t last) {
        const Item& first = sorted_[i];
        for (std::uint32_t j = i + 1; j < last; ++j) {
            const Item& second = sorted_[j];
            if (!first.sameCell(second)) continue;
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
    };
    // Items sorted by bucket: each run of one bucket holds the cells that hash to it.
    const std::uint32_t count = static_cast<std::uint32_t>(sorted_.size());
    const bool stepShort = pairLooksNeeded_ > kMaxPairLooksPerStep;
    for (std::uint32_t begin = 0; begin < count;) {
        const std::uint32_t end = bucketEnd(begin);
        const std::uint64_t boxes = end - begin;
        // Past the budgets, each box looks at the next few after it only.
        const bool all = !stepShort && boxes <= kBoxesPairedInFull;
        const std::uint64_t ahead = all ? boxes : pairsAhead(boxes);
        for (std::uint32_t i = begin; i < end; ++i) {
            pairAhead(
                i, all ? end
                       : static_cast<std::uint32_t>(std::min<std::uint64_t>(end, i + 1 + ahead)));
        }
        begin = end;
    }
    // The few wide boxes against everything; two wide ones once.
    if (wide_.empty()) return;
    const std::uint64_t wideNeed = std::uint64_t{wide_.size()} * count_;
    const std::uint64_t looksEach =
        wideNeed <= kMaxWidePairLooksPerStep
            ? count_
            : std::max<std::uint64_t>(1, kMaxWidePairLooksPerStep / wide_.size());
    for (const std::uint32_t wide : wide_) {
        const std::uint32_t last =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(count_, looksEach));
        for (std::uint32_t other = 0; other < last; ++other) {
            if (other == wide || (isWide_[other] != 0 && other < wide)) continue;
            pair(wide, other);
        }
    }
}

}  // namespace rb
