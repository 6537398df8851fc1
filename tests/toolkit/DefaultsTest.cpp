/*
 * Checks Defaults against real settings files in a temporary directory. The tests write values and
 * open the file again, read hand-written entries of many kinds, feed in damaged contents, and look
 * for the file that a Defaults without a path uses. What is read must match the asked type
 * exactly; otherwise the answer is nullopt.
 */
#include "toolkit/Defaults.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// GoogleTest makes a new fixture object for each test, so each starts with its own empty directory
// and no settings file.
class DefaultsTest : public ::testing::Test {
protected:
    QString path() const { return directory.filePath(QStringLiteral("Vorrel.conf")); }

    // The ASSERTs leave only this helper, not the test that called it. The file is closed on
    // return, so a Defaults made afterwards sees all the bytes.
    void writeFile(const QByteArray& contents) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(contents), contents.size());
    }

    QTemporaryDir directory;
};

TEST_F(DefaultsTest, ValuesSurviveARestart) {
    // The path holds what an INI file has to quote or escape: a non-ASCII letter, spaces, an
    // equals sign and a comma, which unquoted would split the value into a list.
    const std::string vaultPath = "/home/zoë/Dropbox/Apps/1Password, old=1/1Password.agilekeychain";
    {
        Defaults defaults(path());
        EXPECT_FALSE(defaults.contains("vaultPath"));
        EXPECT_EQ(defaults.stringForKey("vaultPath"), std::nullopt);
        EXPECT_EQ(defaults.integerForKey("vaultHost"), std::nullopt);
        defaults.setString("vaultPath", vaultPath);
        defaults.setInteger("vaultHost", 2);
        // The smallest int, written as a subtraction because 2147483648 does not fit an int before
        // the minus is applied.
        defaults.setInteger("negative", -2147483647 - 1);
        EXPECT_EQ(defaults.integerForKey("vaultHost"), 2);
        EXPECT_EQ(defaults.stringForKey("vaultHost"), std::nullopt) << "an int, not a text";
        defaults.synchronize();
    }
    // The first Defaults is gone by now, as after a restart. The INI file keeps no number type, so
    // integerForKey() has to parse text from here on.
    Defaults reopened(path());
    EXPECT_TRUE(reopened.contains("vaultPath"));
    EXPECT_TRUE(reopened.contains("vaultHost"));
    EXPECT_EQ(reopened.stringForKey("vaultPath"), vaultPath);
    EXPECT_EQ(reopened.integerForKey("vaultHost"), 2) << "reads back as the text \"2\"";
    EXPECT_EQ(reopened.integerForKey("negative"), -2147483647 - 1);
    EXPECT_EQ(reopened.integerForKey("vaultPath"), std::nullopt);
}

TEST_F(DefaultsTest, ReadsOnlyValuesOfTheAskedType) {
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
    // An integer is an optional minus and decimal digits that fit an int: -7 passes, while a plus
    // sign, a leading space, a fraction and 0x2 do not. 2147483648 and -2147483649 lie one beyond
    // either end of the range. All of these still read as text. The unquoted comma makes "a, b" a
    // list, so it is neither text nor integer.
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
        // An entry of an unwanted type still counts as present; only "absent" has no entry at all.
        EXPECT_EQ(defaults.contains(testCase.key), std::string(testCase.key) != "absent");
        EXPECT_EQ(defaults.integerForKey(testCase.key), testCase.integer);
        EXPECT_EQ(defaults.stringForKey(testCase.key), testCase.text);
    }
}

// Reading a damaged file gives whatever it makes of it, without crashing; writing still works.
TEST_F(DefaultsTest, SurvivesDamagedFiles) {
    // The array has NUL bytes inside, so its length must come from sizeof, less one for the
    // closing NUL. fromRawData() does not copy, which the static array allows.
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
        // The results of these three reads are dropped on purpose: any answer will do as long as
        // the call returns.
        defaults.contains("vaultPath");
        defaults.stringForKey("vaultPath");
        defaults.integerForKey("vaultHost");
        defaults.setInteger("vaultHost", 1);
        EXPECT_EQ(defaults.integerForKey("vaultHost"), 1);
        defaults.setString("vaultPath", "/b");
        defaults.synchronize();
        // A second Defaults on the same path has to find the value that was just synchronized.
        EXPECT_EQ(Defaults(path()).stringForKey("vaultPath"), "/b");
    }
}

// The application's defaults live in the native file under the organisation and application
// names; QSettings::setPath moves that file, which is how tests keep away from the user's.
TEST_F(DefaultsTest, UsesTheApplicationsNativeSettingsFile) {
    // These names are global to the process, so they are kept here and put back at the end for the
    // tests that follow.
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Vorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorrel"));
    // setPath() does not affect QSettings objects that already exist, so it has to come before the
    // Defaults below.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, directory.path());
    {
        Defaults defaults;
        defaults.setString("vaultPath", "/v");
        defaults.synchronize();
    }
    // Opening the expected file by its explicit path shows where the value went:
    // <directory>/Vorrel/Vorrel.conf.
    EXPECT_EQ(Defaults(directory.filePath(QStringLiteral("Vorrel/Vorrel.conf")))
                  .stringForKey("vaultPath"),
              "/v");
    QCoreApplication::setOrganizationName(organization);
    QCoreApplication::setApplicationName(application);
}

} // namespace
