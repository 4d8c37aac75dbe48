// Delayed sequences: a routine that waits a number of seconds of game time and then runs its
// steps once. Sequences that fall due in the same frame run in the order they were started,
// after the per-frame updates. Nothing cancels them; they end with their scene, or with the
// component that owns them when it is destroyed.
//
// Game time stands still while the time scale is 0, but components may keep asking for
// sequences on every frame. Two requests from the same owner, of the same kind, falling due at
// the same moment would do the same thing at the same time, so the second is merged into the
// first; that keeps the queue bounded during a pause without touching any timeline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rb {

class Sequences {
public:
    using Steps = std::function<void()>;
    // Runs one sequence's steps; the engine wraps them with its failure rule.
    using Runner = std::function<void(const void* owner, const std::string& kind, Steps&)>;

    // Starts a sequence due at `dueTime`; returns false when it was merged into an equal one.
    bool start(const void* owner, std::string_view kind, double dueTime, Steps steps);
    bool isWaiting(const void* owner, std::string_view kind) const;

    // Runs every sequence due at `now`, in start order. Sequences started by those steps wait
    // for a later frame.
    void runDue(double now, const Runner& run);

    // Forgets the sequences of an owner that is gone.
    void dropOwner(const void* owner);

    std::size_t pending() const { return waiting_.size(); }

private:
    struct Entry {
        const void* owner = nullptr;
        std::string kind;
        double due = 0.0;
        Steps steps;
    };
    struct Latest {
        double due = 0.0;
        std::uint64_t order = 0;
    };
    static std::string kindKey(const void* owner, std::string_view kind);
    Entry take(std::uint64_t order);  // removes a waiting entry and returns it

    std::map<std::uint64_t, Entry> waiting_;  // by start order
    // Min-heap of (due, order); may hold orders already run or dropped, which are skipped.
    std::vector<std::pair<double, std::uint64_t>> dueHeap_;
    std::unordered_map<std::string, int> waitingByKind_;
    std::unordered_map<std::string, Latest> latestByKind_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace rb
