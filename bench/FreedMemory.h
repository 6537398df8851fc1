#pragma once

#include <malloc.h>

// Hands the memory freed so far back to the system (glibc's malloc_trim), for the paused part of a
// benchmark iteration. Freeing a vault of 100,000 items leaves hundreds of thousands of small free
// blocks that glibc only merges on a later, larger request: without this, that merge would run
// inside the next measured iteration and be charged to whatever it measures. Afterwards each
// iteration starts as the application's one load does, on a heap that must first grow.
inline void releaseFreedMemory() {
    malloc_trim(0);
}
