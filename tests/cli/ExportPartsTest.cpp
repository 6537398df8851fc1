/*
 * Checks the building blocks of the three exporters directly, without running the program:
 * escaping, identifiers, key names, card brands and quoting, and besides these the test for an
 * output path inside the vault and the names of content fields. Most cases are an input beside its
 * exact expected text. The one test that writes a KeePass document builds its records by hand, so
 * that names collide, and reads the result back with the helpers of ExportReading.
 */
#include "cli/BitwardenJsonExporter.h"
#include "cli/CsvExporter.h"
#include "cli/KeePassXmlExporter.h"
#include "content/ItemContent.h"
#include "tests/cli/ExportReading.h"
#include "tests/support/TempDir.h"
#include "vault/OutputFile.h"

#include <filesystem>
#include <gtest/gtest.h>

// The pieces of the export formats that the whole-program tests reach only in part.
namespace {

TEST(ExportParts, KeePassTextIsEscapedAndWhatXmlCannotHoldIsLeftOut) {
    // An XML parser turns a literal CR LF into LF, so the carriage return is written as a
    // character reference; tab and line feed stay as they are. The zero byte is added as a
    // separate character because a string literal would end there when converted.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"<a href=\"x\">&'</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&apos;&lt;/a&gt;"},
        {"one\r\ntwo\tthree\n", "one&#13;\ntwo\tthree\n"},
        {std::string("bell\a nul") + '\0' + "esc\x1b", "bell nulesc"},
        {"Vindm\u00f8lle \u6771\u4eac", "Vindm\u00f8lle \u6771\u4eac"},
    };
    for (const auto& [text, xml] : cases) {
        EXPECT_EQ(KeePassXmlExporter::escaped(text), xml) << text;
    }
}

TEST(ExportParts, IdentifiersBecomeKeePassUuidsAndBitwardenGuids) {
    // The 32 hex digits are 16 bytes, which Base64 writes as 22 characters and two padding signs.
    // With all 128 bits set, 21 characters take 126 bits and give slashes; the last two bits,
    // filled up with zeros, are 110000, or 48, which is "w".
    EXPECT_EQ(KeePassXmlExporter::uuidOf("00000000000000000000000000000000"),
              "AAAAAAAAAAAAAAAAAAAAAA==");
    EXPECT_EQ(KeePassXmlExporter::uuidOf("FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"),
              "/////////////////////w==");
    // Not 32 hex digits: a digest of it, still 16 bytes, the same every time.
    const std::string odd = KeePassXmlExporter::uuidOf("not-hex");
    EXPECT_EQ(odd.size(), 24U);
    EXPECT_EQ(odd, KeePassXmlExporter::uuidOf("not-hex"));
    EXPECT_NE(odd, KeePassXmlExporter::uuidOf("not-hex2"));

    // The digits are put in lower case and cut into groups of 8, 4, 4, 4 and 12.
    EXPECT_EQ(BitwardenJsonExporter::guidOf("5A0C7E0B3F8D4C2A9E61B7D4C3A2F190"),
              "5a0c7e0b-3f8d-4c2a-9e61-b7d4c3a2f190");
    // Text that is not an identifier, such as a folder's path, also gets the shape of a GUID: 32
    // digits and four hyphens make 36 characters, with the first hyphen at index 8. The same text
    // must give the same GUID.
    const std::string guid = BitwardenJsonExporter::guidOf("folder\nWork");
    EXPECT_EQ(guid.size(), 36U);
    EXPECT_EQ(guid[8], '-');
    EXPECT_EQ(guid, BitwardenJsonExporter::guidOf("folder\nWork"));
}

TEST(ExportParts, KeePassKeysOfItsOwnGiveWayToTheItemsFieldsAndFoldersToTheRecycleBin) {
    // This record collides twice with names the exporter uses itself: its folder is called like
    // the recycle bin, and its field like the string that holds the item type.
    ExportRecord filed;
    filed.identifier = "A0000000000000000000000000000001";
    filed.title = "Filed";
    filed.typeName = "Login";
    filed.folderPath = {"Recycle Bin"};
    filed.folder = "Recycle Bin";
    filed.fields = {{"", "Item type", "the item's own", false}};
    ExportRecord trashed;
    trashed.identifier = "A0000000000000000000000000000002";
    trashed.title = "Trashed";
    trashed.typeName = "Password";
    trashed.trashed = true;
    trashed.folderPath = {"Home", "Old"};
    trashed.folder = "Home/Old";
    trashed.tags = {"Favourite", "x"};
    trashed.favourite = true;
    // The item's own labels take "Folder" and "Folder (2)", so the former folder has to move on to
    // the first free number, 3.
    trashed.fields = {{"", "Folder", "a field", false}, {"", "Folder (2)", "another", false}};
    const std::string xml =
        KeePassXmlExporter::write({filed, trashed}, {{"Home"}, {"Home", "Old"}}, "Vault");

    const auto groups = clitest::readKeePassGroups(xml);
    std::vector<std::string> paths;
    for (const auto& [uuid, path] : groups.uuidAndPath) {
        paths.push_back(path);
    }
    // The folder list passed to write has no "Recycle Bin", yet the filed record's folder appears
    // as a group, ahead of the real bin.
    EXPECT_EQ(paths, (std::vector<std::string>{"Home", "Home/Old", "Recycle Bin", "Recycle Bin"}));
    ASSERT_EQ(groups.uuidAndPath.size(), 4U);
    // Two groups share one path, so only their UUIDs tell them apart.
    EXPECT_NE(groups.uuidAndPath[2].first, groups.uuidAndPath[3].first);
    EXPECT_EQ(groups.recycleBinUuid, groups.uuidAndPath[3].first)
        << "the recycle bin is not the folder of that name";

    const auto entries = clitest::readKeePassXml(xml);
    const auto& kept = clitest::entryTitled(entries, "Filed");
    EXPECT_EQ(kept.strings.at("Item type").value, "the item's own");
    EXPECT_EQ(kept.strings.at("Item type (2)").value, "Login");
    const auto& binned = clitest::entryTitled(entries, "Trashed");
    EXPECT_EQ(binned.strings.at("Folder").value, "a field");
    EXPECT_EQ(binned.strings.at("Folder (3)").value, "Home/Old");
    EXPECT_EQ(binned.tags, "Favourite;x") << "the favourite's tag once";
}

TEST(ExportParts, CardBrandsTakeBitwardensNames) {
    // Case does not matter, as "MC" shows. An unknown brand becomes "Other", but an empty one
    // stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"visa", "Visa"}, {"MC", "Mastercard"}, {"amex", "Amex"}, {"diners", "Diners Club"},
        {"jcb", "JCB"},   {"laser", "Other"},   {"", ""},
    };
    for (const auto& [vault, bitwarden] : cases) {
        EXPECT_EQ(BitwardenJsonExporter::brandOf(vault), bitwarden) << vault;
    }
}

TEST(ExportParts, CsvValuesAreQuotedWithTheirQuotesDoubled) {
    // Even an empty value gets its quotes. Inside a value a quote is written twice, so say "hi"
    // ends in three quotes: two for its own and one that closes the value.
    EXPECT_EQ(CsvExporter::quoted(""), "\"\"");
    EXPECT_EQ(CsvExporter::quoted("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvExporter::quoted("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvExporter::quoted("=HYPERLINK(\"x\")"), "\"=HYPERLINK(\"\"x\"\")\"");
}

TEST(ExportParts, OutputInsideTheVaultIsRecognisedThroughLinksAndDots) {
    testsupport::TempDir directory;
    const auto vault = directory.path() / "v.agilekeychain";
    std::filesystem::create_directories(vault / "data");
    // The link lies beside the vault but leads into it, so comparing the paths as text would miss
    // it.
    std::filesystem::create_directory_symlink(vault / "data", directory.path() / "alias");
    EXPECT_TRUE(OutputFile::isInside((vault / "x.csv").string(), vault.string()));
    // Neither "new" nor "x" exists yet, so the link has to be resolved in the part of the path
    // that does.
    EXPECT_TRUE(
        OutputFile::isInside((directory.path() / "alias" / "new" / "x").string(), vault.string()));
    EXPECT_TRUE(OutputFile::isInside((vault / "data" / ".." / "x").string(), vault.string()));
    // The vault's own folder counts as inside, and a slash at the end of the vault's path changes
    // nothing.
    EXPECT_TRUE(OutputFile::isInside(vault.string(), (vault.string() + "/")));
    // Beginning with the same characters is not enough: this file is a neighbour of the vault.
    EXPECT_FALSE(OutputFile::isInside((vault.string() + "-export.csv"), vault.string()));
    EXPECT_FALSE(OutputFile::isInside((vault / ".." / "x.csv").string(), vault.string()));
}

TEST(ExportParts, ContentFieldsKeepThePayloadsNameOfTheField) {
    const auto content = readItemContent(nlohmann::json::parse(R"({"sections": [{"fields": [
        {"n": "ccnum", "t": "number", "v": "4111"}, {"t": "no name", "v": "x"}]}]})"));
    ASSERT_EQ(content.sections.size(), 1U);
    ASSERT_EQ(content.sections[0].fields.size(), 2U);
    // The payload's "n" becomes the name and "t" the label. A field without "n" is kept with an
    // empty name.
    EXPECT_EQ(content.sections[0].fields[0].name, "ccnum");
    EXPECT_EQ(content.sections[0].fields[0].label, "number");
    EXPECT_EQ(content.sections[0].fields[1].name, "");
    // A payload without sections still gives a section, in which the member's key serves as the
    // field's name.
    const auto flat = readItemContent(nlohmann::json{{"wireless_password", "w"}});
    EXPECT_EQ(flat.sections.at(0).fields.at(0).name, "wireless_password");
}

} // namespace
