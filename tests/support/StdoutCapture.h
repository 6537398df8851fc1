#pragma once

#include <string>

namespace testsupport {

// Redirects the process's standard output (the file descriptor, so C and C++ streams alike) into
// a temporary file from construction until release().
class StdoutCapture {
public:
    StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;
    ~StdoutCapture();

    // Restores standard output and returns everything written meanwhile.
    std::string release();

private:
    void restore();

    int m_saved = -1;
    int m_capture = -1;
};

} // namespace testsupport
