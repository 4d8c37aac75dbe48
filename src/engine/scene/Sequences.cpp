/*
 * Waiting steps live in a map by start order, which alone decides what still waits; a heap of
 * (due, order) pairs finds the ones that fall due. take() clears the map and the per-kind tables
 * for both runDue() and dropOwner() but leaves the heap pair behind, so a popped order counts only
 * if the map still holds it.
 */
#include "scene/Sequences.h"

#include <algorithm>
#include <functional>

namespace rb {
namespace {

// The standard heap calls keep the largest element in front; the reversed comparison puts the
// earliest due time there.
constexpr auto kLaterFirst = std::greater<std::pair<double, std::uint64_t>>();

}  // namespace

std::string Sequences::kindKey(const void* owner, std::string_view kind) {
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(owner));
    key += '/';
    key += kind;
    return key;
}

bool Sequences::start(const void* owner, std::string_view kind, double dueTime, Steps steps) {
    const std::string key = kindKey(owner, kind);
    if (auto latest = latestByKind_.find(key); latest != latestByKind_.end()) {
        // Only the newest request of a kind is compared, so due times 5, 7, 5 leave three entries.
        if (latest->second.due == dueTime && waiting_.contains(latest->second.order)) {
            return false;  // the same steps at the same moment are already waiting
        }
    }
    const std::uint64_t order = nextOrder_++;
    waiting_.emplace(order, Entry{owner, std::string(kind), dueTime, std::move(steps)});
    dueHeap_.emplace_back(dueTime, order);
    std::push_heap(dueHeap_.begin(), dueHeap_.end(), kLaterFirst);
    ++waitingByKind_[key];
    latestByKind_[key] = Latest{dueTime, order};
    return true;
}

bool Sequences::isWaiting(const void* owner, std::string_view kind) const {
    const auto it = waitingByKind_.find(kindKey(owner, kind));
    return it != waitingByKind_.end() && it->second > 0;
}

// The order must still be waiting. A kind's last entry takes its table keys along, so the tables
// hold waiting kinds only.
Sequences::Entry Sequences::take(std::uint64_t order) {
    const auto it = waiting_.find(order);
    Entry entry = std::move(it->second);
    waiting_.erase(it);
    const std::string key = kindKey(entry.owner, entry.kind);
    if (--waitingByKind_[key] <= 0) {
        waitingByKind_.erase(key);
        latestByKind_.erase(key);
    }
    return entry;
}

void Sequences::runDue(double now, const Runner& run) {
    std::vector<std::uint64_t> due;
    while (!dueHeap_.empty() && dueHeap_.front().first <= now) {
        std::pop_heap(dueHeap_.begin(), dueHeap_.end(), kLaterFirst);
        if (waiting_.contains(dueHeap_.back().second)) due.push_back(dueHeap_.back().second);
        dueHeap_.pop_back();
    }
    // The heap gives order 5 due at 1.1 before order 3 due at 1.2; sorting runs 3 first.
    std::sort(due.begin(), due.end());
    for (const std::uint64_t order : due) {
        if (!waiting_.contains(order)) continue;  // its owner went away during this frame
        // Removed before it runs, so its steps may start the same kind again or drop their own
        // owner.
        Entry entry = take(order);
        run(entry.owner, entry.kind, entry.steps);
    }
}

void Sequences::dropOwner(const void* owner) {
    // Collected first because take() erases from the map being walked.
    std::vector<std::uint64_t> orders;
    for (const auto& [order, entry] : waiting_) {
        if (entry.owner == owner) orders.push_back(order);
    }
    for (const std::uint64_t order : orders) take(order);
}

}  // namespace rb
