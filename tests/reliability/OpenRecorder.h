#pragma once

#include <string>
#include <vector>

namespace reliability {

// Records every file that the code linked statically into the test binary (the vault library, the
// toolkit, the controllers) opens with open, open64, openat or the vault library's
// vorrel_openat2 while a recorder exists (an openat2 is recorded with the path of its directory
// handle in front): the test binary is linked with `--wrap` for those functions, so each call
// passes through here on its way to the C library. Opens inside shared libraries (Qt, the C++
// library) are not seen; a test that relies on the recorder therefore also checks that the files it
// expects were seen at all.
class OpenRecorder {
public:
    struct Open {
        std::string path;
        int requestedFlags; // as passed
        int grantedFlags;   // fcntl(F_GETFL) of the descriptor, -1 when the open failed
    };

    OpenRecorder();
    OpenRecorder(const OpenRecorder&) = delete;
    OpenRecorder& operator=(const OpenRecorder&) = delete;
    ~OpenRecorder();

    std::vector<Open> opens() const;
};

} // namespace reliability
