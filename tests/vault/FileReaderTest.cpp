/*
 * Writes files, links and special nodes into a temporary folder and checks what FileReader returns
 * for them. The readAll tests cover exact contents, the zeroed padding kept behind them, the size
 * cap and the refusal of things that are not regular files. The readBelow tests add a trusted
 * starting folder and check that links beneath it are refused. They run once for each Resolution
 * value, and both must give the same results.
 */
#include "vault/FileReader.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::TempDir;

TEST(FileReader, ReadsTheWholeFileByteForByte) {
    const TempDir directory;
    // The explicit length keeps the embedded NUL; built from the literal alone, the string would
    // stop after the 7 bytes of JSON. The 11 bytes are the ten written characters and the
    // literal's own closing NUL.
    std::string contents("{\"a\":1}\0\xFF\n", 11);
    contents += std::string(100000, 'x');
    const auto path = directory.write("file.js", contents);
    const auto read = FileReader::readAll(path.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, contents);

    // An empty file is a successful read of nothing, not an error.
    const auto empty = FileReader::readAll(directory.write("empty.js", "").string());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

// The third argument caps the contents in bytes and the fourth asks for padding. The padding lies
// beyond size(), within the capacity, so the result still compares equal to the file's contents.
TEST(FileReader, LeavesTheAskedPaddingOfZerosAfterTheContents) {
    const TempDir directory;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{100000}}) {
        const std::string contents(size, 'x');
        const auto read =
            FileReader::readAll(directory.write("file.js", contents).string(), 1 << 20, 64);
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(*read, contents);
        // The spare capacity is asserted first, because the next check looks at those 64 bytes.
        ASSERT_GE(read->capacity() - read->size(), 64U) << size;
        EXPECT_EQ(std::string_view(read->data() + read->size(), 64), std::string(64, '\0'));
    }
    // A file longer than its size said when it was opened (as the kernel's files always are)
    // is read whole as the room grows, the padding still after it.
    const auto grown = FileReader::readAll("/proc/self/status", 1 << 20, 64);
    ASSERT_TRUE(grown);
    EXPECT_TRUE(grown->starts_with("Name:"));
    // This field comes well after the first line, so finding it shows that the read did not stop
    // at the beginning.
    EXPECT_NE(grown->find("\nVmRSS:"), std::string::npos);
    ASSERT_GE(grown->capacity() - grown->size(), 64U);
    EXPECT_EQ(std::string_view(grown->data() + grown->size(), 64), std::string(64, '\0'));
    // The cap counts the contents alone.
    EXPECT_TRUE(FileReader::readAll(directory.write("cap.js", "abcd").string(), 4, 64));
    // With a cap of 4, four bytes pass although contents and padding together take 68; a fifth
    // byte is refused.
    EXPECT_FALSE(FileReader::readAll(directory.write("cap.js", "abcde").string(), 4, 64));
}

TEST(FileReader, ReadsALargeFileInPartsEachInItsPlace) {
    // Large files are read by several threads, each into its own part of the storage: every
    // byte here differs from its neighbours, so a part read into the wrong place shows.
    const TempDir directory;
    // The sizes are 4 MiB plus 1 byte and 13 MiB plus 4099 bytes. Neither is a multiple of 4096,
    // so the end of the file falls on an uneven boundary.
    for (const std::size_t size : {(std::size_t{4} << 20) + 1, (std::size_t{13} << 20) + 4099}) {
        std::string contents(size, '\0');
        for (std::size_t at = 0; at < size; ++at) {
            // Keeps bits 13 to 20 of the product: positions 0, 1 and 2 give 0, 187 and 119.
            contents[at] = static_cast<char>((at * 2654435761U) >> 13);
        }
        const auto read =
            FileReader::readAll(directory.write("large.js", contents).string(), 64 << 20, 64);
        ASSERT_TRUE(read) << size;
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of both strings.
        EXPECT_TRUE(*read == contents) << size;
        ASSERT_GE(read->capacity() - read->size(), 64U) << size;
        EXPECT_EQ(std::string_view(read->data() + read->size(), 64), std::string(64, '\0'));
    }
}

TEST(FileReader, RefusesWhatIsNotARegularFileWithoutBlocking) {
    const TempDir directory;
    const auto fifo = directory.path() / "fifo";
    // Nothing opens this FIFO for writing, so a blocking open for reading would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(directory.path() / "folder");

    // In the NUL row, a path cut at the NUL would name the existing folder and give
    // NotRegularFile. Expecting OpenFailed shows that the path is not silently shortened.
    const struct {
        const char* name;
        std::string path;
        FileReader::ReadError error;
    } cases[] = {
        {"missing", (directory.path() / "missing.js").string(), FileReader::ReadError::OpenFailed},
        {"empty path", "", FileReader::ReadError::OpenFailed},
        {"NUL in the path", (directory.path() / "folder").string() + std::string("\0x", 2),
         FileReader::ReadError::OpenFailed},
        {"directory", (directory.path() / "folder").string(),
         FileReader::ReadError::NotRegularFile},
        // Opening a FIFO without a writer would wait forever without O_NONBLOCK.
        {"FIFO", fifo.string(), FileReader::ReadError::NotRegularFile},
        {"character device", "/dev/zero", FileReader::ReadError::NotRegularFile},
    };
    for (const auto& c : cases) {
        const auto read = FileReader::readAll(c.path);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error(), c.error) << c.name;
    }
}

TEST(FileReader, CapsTheSize) {
    const TempDir directory;
    const auto path = directory.write("big.js", std::string(1000, 'x')).string();
    // The cap is inclusive: 1000 bytes pass at 1000 and fail at 999.
    EXPECT_TRUE(FileReader::readAll(path, 1000));
    const auto tooLarge = FileReader::readAll(path, 999);
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error(), FileReader::ReadError::TooLarge);
}

TEST(FileReader, FailsOnAFileItMayNotRead) {
    // Root bypasses permission bits, so the open below would succeed. The effective user is asked
    // for because that is the one the kernel checks.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their permissions";
    }
    const TempDir directory;
    const auto path = directory.write("secret.js", "{}");
    // With no bits set, even the file's owner may not open it.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    const auto read = FileReader::readAll(path.string());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), FileReader::ReadError::OpenFailed);
}

} // namespace

namespace {

// Both ways of walking below the folder: the kernel's (openat2) and one component at a time.
class FileReaderBelow : public testing::TestWithParam<FileReader::Resolution> {};

// Every link here has a target that exists, and so does the path through "..". A refusal therefore
// comes from the way the path is walked, not from a missing file.
TEST_P(FileReaderBelow, FollowsNoLinkBelowTheFolderButTheFolderMayBeOne) {
    const TempDir directory;
    const std::string folder = (directory.path() / "vault").string();
    directory.write("vault/data/default/file.js", "inside");
    directory.write("outside/file.js", "outside");
    // Gives the linked folder a complete path behind it: vault/linked/default/file.js would reach
    // this file if the link were followed.
    directory.write("outside/data/default/file.js", "outside");
    std::filesystem::create_symlink(directory.path() / "outside/file.js",
                                    directory.path() / "vault/data/default/linked.js");
    std::filesystem::create_symlink(directory.path() / "outside/data",
                                    directory.path() / "vault/linked");
    // This link stays inside the folder and is refused all the same; where a link leads does not
    // matter.
    std::filesystem::create_symlink("file.js", directory.path() / "vault/data/default/relative.js");
    std::filesystem::create_symlink(directory.path() / "vault", directory.path() / "link-to-vault");

    const struct {
        const char* name;
        std::string folder;
        std::string path;
        const char* contents; // null: `error`
        // Rows that name no error expect this default: the way out through "..", the missing file
        // and the empty remainder.
        FileReader::ReadError error = FileReader::ReadError::OpenFailed;
    } cases[] = {
        {"a file below", folder, folder + "/data/default/file.js", "inside"},
        {"doubled separators", folder + "/", folder + "//data//default/file.js", "inside"},
        {"a link to a file outside", folder, folder + "/data/default/linked.js", nullptr,
         FileReader::ReadError::SymbolicLink},
        {"a link to a file beside it", folder, folder + "/data/default/relative.js", nullptr,
         FileReader::ReadError::SymbolicLink},
        {"a link to a folder on the way", folder, folder + "/linked/default/file.js", nullptr,
         FileReader::ReadError::SymbolicLink},
        {"a way out through ..", folder, folder + "/data/../../outside/file.js", nullptr},
        {"the folder itself a link", (directory.path() / "link-to-vault").string(),
         (directory.path() / "link-to-vault/data/default/file.js").string(), "inside"},
        {"missing", folder, folder + "/data/default/missing.js", nullptr},
        {"nothing below the folder", folder, folder + "/", nullptr},
        // Not below the folder (a subclass moved the path elsewhere): read as readAll reads.
        {"elsewhere", folder, (directory.path() / "outside/file.js").string(), "outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is given whole, starting with the folder, rather than relative to it.
        const auto read =
            FileReader::readBelow(c.folder, c.path, FileReader::kDefaultMaxSize, GetParam());
        if (c.contents != nullptr) {
            ASSERT_TRUE(read);
            EXPECT_EQ(*read, c.contents);
        } else {
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error(), c.error);
        }
    }
}

TEST_P(FileReaderBelow, KeepsTheChecksOfReadAll) {
    const TempDir directory;
    const std::string folder = (directory.path() / "vault").string();
    directory.write("vault/big.js", std::string(100, 'x'));
    std::filesystem::create_directories(directory.path() / "vault/folder");
    // The file has 100 bytes, one more than the cap allows.
    const auto big = FileReader::readBelow(folder, folder + "/big.js", 99, GetParam());
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error(), FileReader::ReadError::TooLarge);
    // The path resolves without trouble, but its last component is a folder, so the type check
    // refuses it.
    const auto inner = FileReader::readBelow(folder, folder + "/folder", 99, GetParam());
    ASSERT_FALSE(inner);
    EXPECT_EQ(inner.error(), FileReader::ReadError::NotRegularFile);
}

// The empty first argument leaves the test names without a prefix.
INSTANTIATE_TEST_SUITE_P(, FileReaderBelow,
                         testing::Values(FileReader::Resolution::Kernel,
                                         FileReader::Resolution::ComponentWise),
                         [](const auto& param) {
                             // GoogleTest appends this text to each test's name, so it must differ
                             // between the values and hold only letters, digits or underscores.
                             return param.param == FileReader::Resolution::Kernel
                                        ? std::string("Kernel")
                                        : std::string("ComponentWise");
                         });

} // namespace
