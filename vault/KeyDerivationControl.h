#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// Lets a long key derivation be watched and stopped from another thread. The derivation looks at
// it between slices of iterations, a few milliseconds apart at most.
struct KeyDerivationControl {
    // Set from any thread to stop the derivation at its next slice.
    std::atomic<bool> cancelled{false};
    // Called on the deriving thread after each slice: iterations done so far, and in all.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// Reports `done` of `total` iterations to `control`, when there is one, and answers whether the
// derivation goes on (it has not been cancelled).
inline bool reportAndGoOn(KeyDerivationControl* control, std::uint64_t done, std::uint64_t total) {
    if (control == nullptr) {
        return true;
    }
    if (control->progress) {
        control->progress(done, total);
    }
    return !control->cancelled.load(std::memory_order_relaxed);
}
