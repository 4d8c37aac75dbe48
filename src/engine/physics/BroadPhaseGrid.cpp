#include "physics/BroadPhaseGrid.h"

#include <cmath>

namespace rb {
namespace {

// A box spanning more cells than this (a wide water volume) is paired with every other box
// instead of being entered into each cell.
constexpr std::int64_t kMaxCellsPerBox = 64;
constexpr float kMaxCellCoordinate = 1 << 20;

}  // namespace

std::int32_t BroadPhaseGrid::cellOf(float coordinate) const {
    const float cell = std::floor(coordinate * inverseCell_);
    // NaN (a shape scaled past infinity) fails every comparison: it must not reach the cast.
    if (!(cell >= -kMaxCellCoordinate)) return static_cast<std::int32_t>(-kMaxCellCoordinate);
    return static_cast<std::int32_t>(std::min(cell, kMaxCellCoordinate));
}

BroadPhaseGrid::CellRange BroadPhaseGrid::cellsOf(const Aabb& box) const {
    return {cellOf(box.min.x), cellOf(box.max.x), cellOf(box.min.y),
            cellOf(box.max.y), cellOf(box.min.z), cellOf(box.max.z)};
}

std::uint64_t BroadPhaseGrid::pairsAhead(std::uint64_t boxes) const {
    const std::uint64_t allPairs = boxes * (boxes - 1) / 2;
    std::uint64_t share = std::min(allPairs, kMaxPairLooksPerCell);
    // A share of at most kMaxPairLooksPerCell, so the product stays far inside 64 bits.
    if (pairLooksNeeded_ > kMaxPairLooksPerStep) {
        share = share * kMaxPairLooksPerStep / pairLooksNeeded_;
    }
    return share >= allPairs ? boxes : std::max<std::uint64_t>(1, share / boxes);
}

void BroadPhaseGrid::start(std::uint32_t count, float widthSum) {
    count_ = count;
    items_.clear();
    wide_.clear();
    isWide_.assign(count, 0);
    built_ = true;
    if (count > 0) {
        const float typical = 2.0f * widthSum / static_cast<float>(count);
        // A box's width is finite, but a sum of them need not be: NaN fails the test.
        cellSize_ = typical >= 0.5f ? std::min(typical, 64.0f) : 0.5f;
        inverseCell_ = 1.0f / cellSize_;
    }
}

void BroadPhaseGrid::insert(std::uint32_t index, const Aabb& box) {
    const CellRange r = cellsOf(box);
    if (r.coversMoreThan(kMaxCellsPerBox)) {
        isWide_[index] = 1;
        wide_.push_back(index);
        return;
    }
    for (std::int32_t x = r.x0; x <= r.x1; ++x) {
        for (std::int32_t z = r.z0; z <= r.z1; ++z) {
            for (std::int32_t y = r.y0; y <= r.y1; ++y) items_.push_back({x, y, z, index});
        }
    }
}

void BroadPhaseGrid::sortIntoBuckets() {
    pairLooksNeeded_ = 0;
    if (count_ == 0) {
        mask_ = 0;
        bucketStart_.assign(2, 0);
        sorted_.clear();
        return;
    }
    std::uint32_t buckets = 64;
    while (buckets < items_.size()) buckets *= 2;
    mask_ = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    std::uint64_t fullest = 0;
    for (const Item& item : items_) {
        const std::uint64_t boxes =
            ++bucketStart_[bucketOf(item.cellX, item.cellY, item.cellZ) + 1];
        fullest = std::max(fullest, boxes);
    }
    // What the cells' pairs need matters only when it may pass the step's budget; it never
    // exceeds half the fullest bucket's size for each box, far below it in a level.
    if (fullest * std::uint64_t{items_.size()} / 2 > kMaxPairLooksPerStep) {
        for (std::uint32_t b = 0; b < buckets; ++b) {
            const std::uint64_t boxes = bucketStart_[b + 1];
            pairLooksNeeded_ += std::min(boxes * (boxes - 1) / 2, kMaxPairLooksPerCell);
        }
    }
    for (std::uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    sorted_.resize(items_.size());
    // Counting sort into buckets; bucketStart_ is used as the fill cursor, then restored.
    for (const Item& item : items_) {
        sorted_[bucketStart_[bucketOf(item.cellX, item.cellY, item.cellZ)]++] = item;
    }
    for (std::uint32_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

void BroadPhaseGrid::beginVisit() {
    if (visited_.size() < count_) visited_.resize(count_, 0);
    if (++visitStamp_ == 0) {  // wrapped: forget old stamps
        std::fill(visited_.begin(), visited_.end(), 0);
        visitStamp_ = 1;
    }
}

}  // namespace rb
