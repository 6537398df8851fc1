/*
 * Times a derivation through its progress callback and divides the last reported iteration count
 * by the elapsed time.
 */
#include "vault/DerivationSpeed.h"

#include "vault/KeyDerivationControl.h"

#include <chrono>
#include <cstdint>

double sampleIterationsPerSecond(const std::function<void(KeyDerivationControl&)>& derive) {
    using Clock = std::chrono::steady_clock;
    constexpr auto sample = std::chrono::milliseconds(30);
    KeyDerivationControl control;
    std::uint64_t done = 0;
    const auto start = Clock::now();
    control.progress = [&](std::uint64_t iterations, std::uint64_t /*total*/) {
        done = iterations;
        if (Clock::now() - start >= sample) {
            control.cancelled = true;
        }
    };
    derive(control);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Without any reported progress it assumes a million a second; otherwise 60000 iterations in
    // 0.03 seconds give 2000000.
    return seconds > 0 && done > 0 ? static_cast<double>(done) / seconds : 1e6;
}
