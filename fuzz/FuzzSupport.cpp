/*
 * Points standard output at /dev/null and keeps one scratch directory per process, with a vault
 * folder inside it. Both folders are made on first request and reused, the vault folder's request
 * creating the directory if needed. Files written there stay from one input to the next until
 * replaced.
 */
#include "fuzz/FuzzSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzsupport {

void silenceStandardOutput() {
    // Text already buffered must leave before the descriptor is switched, or it would end up in
    // /dev/null too.
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0 || ::dup2(null, STDOUT_FILENO) < 0) {
        std::perror("fuzz: cannot send standard output to /dev/null");
        std::abort();
    }
    ::close(null);
}

namespace {

std::filesystem::path makeScratchDirectory() {
    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, error)) {
        base = std::filesystem::temp_directory_path();
    }
    std::string pattern = (base / "vorrel-fuzz-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern then names the new directory.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz: mkdtemp");
        std::abort();
    }
    return pattern;
}

std::filesystem::path& scratchPath() {
    static std::filesystem::path path;
    return path;
}

void removeScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchPath(), ignored);
}

} // namespace

const std::filesystem::path& scratchDirectory() {
    static const bool made = [] {
        scratchPath() = makeScratchDirectory();
        // Registered after scratchPath() has constructed its static, so at exit the handler runs
        // before that path is destroyed.
        std::atexit(removeScratchDirectory);
        return true;
    }();
    (void)made;
    return scratchPath();
}

const std::filesystem::path& scratchVaultFolder() {
    static const std::filesystem::path folder = [] {
        auto path = scratchDirectory() / "1Password.agilekeychain";
        std::filesystem::create_directories(path / "data" / "default");
        return path;
    }();
    return folder;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

} // namespace fuzzsupport
