#pragma once

#include <functional>

struct KeyDerivationControl;

// About how many iterations a second a key derivation runs on this computer: a 30 ms sample of
// `derive`, which runs a derivation of (practically) endless iterations under the control it is
// given and stops when the control says so. Enough to tell seconds from hours.
double sampleIterationsPerSecond(const std::function<void(KeyDerivationControl&)>& derive);
