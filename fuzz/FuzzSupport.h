#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

// libFuzzer's entry points, which every target defines (LLVMFuzzerInitialize where it has set-up).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

// What the fuzz targets share: quiet standard output, a scratch folder in memory, and the input
// as text or as a file.
namespace fuzzsupport {

// Sends standard output to /dev/null: every AES decryption writes its length line there, and
// millions of them would drown the fuzzer's own report (which goes to standard error).
void silenceStandardOutput();

// A fresh directory, on tmpfs when /dev/shm is there (each input is written to a file, so the
// disk is kept out of the loop), removed with everything in it when the process exits normally.
const std::filesystem::path& scratchDirectory();

// A vault folder in the scratch directory with its data/default directory made, for targets that
// write one vault file per input.
const std::filesystem::path& scratchVaultFolder();

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Replaces the file at `path` with exactly these bytes; aborts when it cannot, since every later
// input would then test a stale file.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

// Unwrapping costs one PBKDF2 iteration per count and the input chooses the count: inputs that
// ask for more than this are not unwrapped, so that the fuzzer spends its time in the parsers.
inline constexpr std::int64_t kMaxIterations = 1000;

// The master password of every vault the fuzz targets and their seeds write.
inline constexpr std::string_view kPassword = "fuzz";

} // namespace fuzzsupport
