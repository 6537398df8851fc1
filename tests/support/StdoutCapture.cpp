/*
 * Points descriptor 1 at a temporary file and keeps a duplicate of the old one to put back. The
 * file loses its name at once and lives on through m_capture alone. Both descriptors double as
 * state: -1 means already restored or already read.
 */
#include "tests/support/StdoutCapture.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace testsupport {

namespace {

void flushStandardOutput() {
    std::cout.flush();
    std::fflush(stdout);
}

} // namespace

StdoutCapture::StdoutCapture() {
    // Text buffered earlier belongs to the old output, so it must leave before the switch.
    flushStandardOutput();
    std::string name = (std::filesystem::temp_directory_path() / "vorrel-stdout-XXXXXX").string();
    m_capture = ::mkstemp(name.data());
    if (m_capture < 0) {
        throw std::system_error(errno, std::generic_category(), "mkstemp");
    }
    ::unlink(name.c_str());
    m_saved = ::dup(STDOUT_FILENO);
    if (m_saved < 0 || ::dup2(m_capture, STDOUT_FILENO) < 0) {
        // Saved first, as close() may overwrite errno.
        const int error = errno;
        ::close(m_capture);
        throw std::system_error(error, std::generic_category(), "dup2");
    }
}

StdoutCapture::~StdoutCapture() {
    restore();
    if (m_capture >= 0) {
        ::close(m_capture);
    }
}

void StdoutCapture::restore() {
    if (m_saved < 0) {
        return;
    }
    // Text still buffered belongs to the capture and must reach the file before descriptor 1
    // changes back.
    flushStandardOutput();
    ::dup2(m_saved, STDOUT_FILENO);
    ::close(m_saved);
    m_saved = -1;
}

std::string StdoutCapture::release() {
    restore();
    std::string text;
    // A second release() ends here with an empty string.
    if (m_capture < 0) {
        return text;
    }
    ::lseek(m_capture, 0, SEEK_SET);
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_capture, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(m_capture);
    m_capture = -1;
    return text;
}

} // namespace testsupport
