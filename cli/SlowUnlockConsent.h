#pragma once

#include <cstdint>
#include <string>

class UnlockStep;

// Whether to start a key derivation far slower than any vault needs. The key file chooses the
// iteration count, so a damaged or hostile one can ask for billions: minutes of full CPU with
// nothing to show. Up to maxUnasked the unlock just runs; above it the user is asked on a
// terminal, and a script (no terminal) is refused unless it allowed it (--allow-slow-unlock).
class SlowUnlockConsent {
public:
    static constexpr std::uint64_t maxUnasked = 10'000'000;

    enum class Answer { Go, Declined, Refused };

    SlowUnlockConsent() = delete;

    // Go at once when the step asks for at most maxUnasked iterations or `allowed`; else, when
    // `inputFd` is a terminal, asks on `promptFd` and reads the answer from `inputFd` (Go for
    // "y" or "yes", else Declined); else Refused.
    static Answer ask(const UnlockStep& step, bool allowed, int inputFd, int promptFd);

    // "asks for 2,147,483,648 key-derivation iterations, about 9 minutes of work on this
    // computer".
    static std::string description(const UnlockStep& step);
};
