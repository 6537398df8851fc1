/*
 * Runs `Defaults` against real settings files in a temporary directory: values written and read
 * back, hand-written and damaged contents, and paths where something other than a regular file
 * stands. Most tests pass an explicit path. Two use the default constructor instead and first
 * point the process-wide Qt names and settings path into that directory. Written values are
 * checked through a second `Defaults` on the same path, after `synchronize()` on the first. Where
 * opening a FIFO could hang, a watchdog thread runs beside the code under test and turns a blocked
 * open into a failed expectation.
 */
#include "toolkit/Defaults.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// GoogleTest builds a new fixture for each test, so no settings file carries over from one test to
// the next. The file at `path()` does not exist until a test writes it.
class DefaultsTest : public ::testing::Test {
protected:
    QString path() const { return directory.filePath(QStringLiteral("Vorrel.conf")); }

    // Returns void because the ASSERT macros need that. Truncating lets a loop call it again and
    // again without bytes of a longer earlier file staying behind.
    void writeFile(const QByteArray& contents) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    QTemporaryDir directory;
};

TEST_F(DefaultsTest, ValuesSurviveARestart) {
    // The comma, the spaces, the equals signs and the non-ASCII letter all have to survive the INI
    // format. An unquoted comma, for one, would turn the value into a list, which `stringForKey`
    // does not return.
    const std::string vaultPath = "/home/zoë/Dropbox/Apps/1Password, old=1/1Password.agilekeychain";
    {
        Defaults defaults(path());
        EXPECT_FALSE(defaults.contains("vaultPath"));
        EXPECT_EQ(defaults.stringForKey("vaultPath"), std::nullopt);
        EXPECT_EQ(defaults.integerForKey("vaultHost"), std::nullopt);
        defaults.setString("vaultPath", vaultPath);
        defaults.setInteger("vaultHost", 2);
        // The lowest int. It is written as a subtraction because 2147483648 does not fit an int,
        // so negating that literal would give a wider type.
        defaults.setInteger("negative", -2147483647 - 1);
        EXPECT_EQ(defaults.integerForKey("vaultHost"), 2);
        // The type is strict only while the value is still the int that was set. The file holds
        // plain text, so after reopening the same key answers to both getters.
        EXPECT_EQ(defaults.stringForKey("vaultHost"), std::nullopt) << "an int, not a text";
        defaults.synchronize();
    }
    Defaults reopened(path());
    EXPECT_TRUE(reopened.contains("vaultPath"));
    EXPECT_TRUE(reopened.contains("vaultHost"));
    EXPECT_EQ(reopened.stringForKey("vaultPath"), vaultPath);
    EXPECT_EQ(reopened.integerForKey("vaultHost"), 2) << "reads back as the text \"2\"";
    EXPECT_EQ(reopened.integerForKey("negative"), -2147483647 - 1);
    EXPECT_EQ(reopened.integerForKey("vaultPath"), std::nullopt);
}

TEST_F(DefaultsTest, ReadsOnlyValuesOfTheAskedType) {
    // Raw file contents, so that the parser sees forms `setString` and `setInteger` might not
    // produce. The quotes around " 2" keep its leading space through parsing; the two out-of-range
    // numbers lie one step beyond the limits of int.
    writeFile("[General]\n"
              "text=hello\n"
              "number=2\n"
              "negative=-7\n"
              "plus=+2\n"
              "spaced=\" 2\"\n"
              "tooLarge=2147483648\n"
              "tooSmall=-2147483649\n"
              "fraction=2.5\n"
              "hex=0x2\n"
              "minus=-\n"
              "empty=\n"
              "list=a, b\n"
              "flag=@Variant(\\0\\0\\0\\x1\\x1)\n");
    Defaults defaults(path());

    struct Case {
        const char* key;
        std::optional<int> integer;
        std::optional<std::string> text;
    };
    // Integers are accepted only as digits with an optional minus: "-7" gives -7, while "+2", "
    // 2", "0x2" and "2.5" remain texts. An empty value is present and reads as "", unlike an
    // absent key. The list and the variant are neither text nor integer.
    const Case cases[] = {
        {"text", std::nullopt, "hello"},
        {"number", 2, "2"},
        {"negative", -7, "-7"},
        {"plus", std::nullopt, "+2"},
        {"spaced", std::nullopt, " 2"},
        {"tooLarge", std::nullopt, "2147483648"},
        {"tooSmall", std::nullopt, "-2147483649"},
        {"fraction", std::nullopt, "2.5"},
        {"hex", std::nullopt, "0x2"},
        {"minus", std::nullopt, "-"},
        {"empty", std::nullopt, ""},
        {"list", std::nullopt, std::nullopt},
        {"flag", std::nullopt, std::nullopt},
        {"absent", std::nullopt, std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        // Presence does not depend on type: "list" and "flag" are contained although both getters
        // return nothing for them. The key becomes a std::string because comparing two char
        // pointers would compare addresses.
        EXPECT_EQ(defaults.contains(testCase.key), std::string(testCase.key) != "absent");
        EXPECT_EQ(defaults.integerForKey(testCase.key), testCase.integer);
        EXPECT_EQ(defaults.stringForKey(testCase.key), testCase.text);
    }
}

// Reading a damaged file gives whatever it makes of it, without crashing; writing still works.
TEST_F(DefaultsTest, SurvivesDamagedFiles) {
    // Contains NUL bytes, so a QByteArray made from the bare pointer would end after the first two
    // bytes. The size is therefore passed along, less the literal's own terminator.
    static const char binary[] = "\xff\xfe\x00\x01\x80garbage\x00\n\x00vaultHost\x00=2";
    const QByteArray damaged[] = {
        QByteArray(),
        QByteArray("[General"),
        QByteArray("vaultPath=\"/unterminated\nvaultHost=@Variant(\\0\\0\\0"),
        QByteArray("vaultHost=@Variant(\\0\\0\\0\\x2\\0\\0\\0"),
        QByteArray("vaultHost=@ByteArray(\\xff\\xfe\n=\n==\n[[]]\n\\\\\\"),
        QByteArray::fromRawData(binary, sizeof binary - 1),
        QByteArray("[General]\nvaultPath=/a\xc3"),
    };
    for (const QByteArray& contents : damaged) {
        SCOPED_TRACE(contents.toStdString());
        writeFile(contents);
        Defaults defaults(path());
        // The results of these three reads are dropped on purpose: what a damaged file yields is
        // left open, and only returning from the calls matters.
        defaults.contains("vaultPath");
        defaults.stringForKey("vaultPath");
        defaults.integerForKey("vaultHost");
        defaults.setInteger("vaultHost", 1);
        EXPECT_EQ(defaults.integerForKey("vaultHost"), 1);
        defaults.setString("vaultPath", "/b");
        defaults.synchronize();
        EXPECT_EQ(Defaults(path()).stringForKey("vaultPath"), "/b");
    }
}

// The application's defaults live in the native file under the organisation and application
// names; QSettings::setPath moves that file, which is how tests keep away from the user's.
TEST_F(DefaultsTest, UsesTheApplicationsNativeSettingsFile) {
    // The names belong to the whole process, so they are kept here and put back at the end for the
    // tests that follow.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Vorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorrel"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory.path());
    {
        Defaults defaults;
        defaults.setString("vaultPath", "/v");
        defaults.synchronize();
    }
    // Opened by its explicit path, which shows where the default constructor wrote: the
    // organisation's directory below the path set above, then the application's name with ".conf".
    EXPECT_EQ(Defaults(directory.filePath(QStringLiteral("Vorrel/Vorrel.conf")))
                  .stringForKey("vaultPath"),
              "/v");
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
}

// What stands where the file should be, when it is no regular file: opening a FIFO for reading
// would wait for a writer forever, a device would read garbage or nothing.
enum class NotAFile { Fifo, Directory, LinkToADevice };

void makeInPlaceOfTheFile(NotAFile kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NotAFile::Fifo:
        ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
        break;
    case NotAFile::Directory:
        ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
        break;
    case NotAFile::LinkToADevice:
        // Reading /dev/zero never reaches an end, so code that followed this link and read the
        // whole file would not finish.
        ASSERT_EQ(::symlink("/dev/zero", name.constData()), 0);
        break;
    }
}

// Opens the FIFO's other end if the code under test is still waiting after a while, so that a
// blocked open ends (and the test fails) instead of hanging the run.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const QString& path) : m_path(QFile::encodeName(path)) {
        // The thread starts in the constructor's body, when the path and both flags are already
        // initialised. It captures `this`, so the object must stay where it is and outlive the
        // thread.
        m_thread = std::thread([this] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!m_done && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (!m_done) {
                // Set before the open, so the flag is already true when the blocked reader wakes
                // and the test looks at it.
                m_fired = true;
                // Opening the write end releases a reader waiting in its own open. With O_NONBLOCK
                // the call fails at once if no reader is there, so the watchdog cannot get stuck
                // itself.
                const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) {
                    ::close(writer);
                }
            }
        });
    }
    FifoWatchdog(const FifoWatchdog&) = delete;
    FifoWatchdog& operator=(const FifoWatchdog&) = delete;
    // Destroying a thread that is still joinable would terminate the program. The flag is set
    // first, so the join normally waits for no more than one 10 ms sleep.
    ~FifoWatchdog() {
        m_done = true;
        m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    QByteArray m_path;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

TEST_F(DefaultsTest, ANonRegularFileIsNeverOpenedAndTheDefaultsLiveInMemory) {
    for (const NotAFile kind : {NotAFile::Fifo, NotAFile::Directory, NotAFile::LinkToADevice}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // A path of its own for each kind, such as case-0.conf for the FIFO, since the message is
        // expected once per file.
        const QString where =
            directory.filePath(QStringLiteral("case-%1.conf").arg(static_cast<int>(kind)));
        makeInPlaceOfTheFile(kind, where);
        const FifoWatchdog watchdog(where);
        // The capture spans both `Defaults` objects opened on this path, so the single line
        // counted below also shows that the second one adds no message.
        testing::internal::CaptureStderr();
        {
            Defaults defaults(where);
            EXPECT_FALSE(defaults.contains("vaultPath"));
            defaults.setString("vaultPath", "/v");
            defaults.setInteger("vaultHost", 1);
            EXPECT_EQ(defaults.stringForKey("vaultPath"), "/v") << "kept while the program runs";
            EXPECT_EQ(defaults.integerForKey("vaultHost"), 1);
            defaults.synchronize();
        }
        EXPECT_FALSE(Defaults(where).contains("vaultPath")) << "nothing was kept in the file";
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(watchdog.fired()) << "the open blocked";
        EXPECT_NE(said.find(QFile::encodeName(where).toStdString()), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "once per file: " << said;
        // Left as it was: nothing written in its place.
        const std::filesystem::path left = QFile::encodeName(where).toStdString();
        // `symlink_status` looks at the link itself; `status` would follow it and report the
        // device's type.
        const auto type = std::filesystem::symlink_status(left).type();
        EXPECT_EQ(type, kind == NotAFile::Fifo        ? std::filesystem::file_type::fifo
                        : kind == NotAFile::Directory ? std::filesystem::file_type::directory
                                                      : std::filesystem::file_type::symlink);
    }
}

TEST_F(DefaultsTest, ALinkToARegularFileIsReadAndAFileNotThereIsMadeOnWrite) {
    writeFile("vaultPath=/linked\n");
    const QString link = directory.filePath(QStringLiteral("link.conf"));
    ASSERT_EQ(::symlink(QFile::encodeName(path()).constData(), QFile::encodeName(link).constData()),
              0);
    EXPECT_EQ(Defaults(link).stringForKey("vaultPath"), "/linked");

    // The directory "fresh" does not exist either, so the write has to make it along with the
    // file.
    const QString fresh = directory.filePath(QStringLiteral("fresh/Vorrel.conf"));
    {
        Defaults defaults(fresh);
        defaults.setString("vaultPath", "/fresh");
        defaults.synchronize();
    }
    EXPECT_EQ(Defaults(fresh).stringForKey("vaultPath"), "/fresh");
}

// The application's own file as a FIFO (where the viewer reads its settings at start): the
// defaults, at once.
TEST_F(DefaultsTest, AFifoAsTheApplicationsFileDoesNotBlock) {
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Vorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorrel"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory.path());
    // `mkfifo` makes no parent directories, so the organisation's directory must be there first.
    ASSERT_TRUE(QDir(directory.path()).mkpath(QStringLiteral("Vorrel")));
    const QString file = directory.filePath(QStringLiteral("Vorrel/Vorrel.conf"));
    // Makes sure the FIFO will stand exactly where the default constructor looks; otherwise the
    // test could pass without meeting it.
    EXPECT_EQ(Defaults::applicationFileName(), file);
    makeInPlaceOfTheFile(NotAFile::Fifo, file);
    {
        const FifoWatchdog watchdog(file);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Defaults().contains("vaultPath"));
        EXPECT_NE(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(watchdog.fired()) << "the open blocked";
    }
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
}

} // namespace
