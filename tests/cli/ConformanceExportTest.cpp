/*
 * Runs the command-line export on the real vaults in turn, reads the KeePass XML back, then opens
 * the same vault through the Vault class and compares the two. An item and its entry are matched
 * by the UUID derived from the item identifier, so repeated titles do no harm. The expected values
 * come straight from the decrypted payload, while the choice of exported types and the UUID come
 * from the exporter's side.
 */
#include "agilekeychain/Vault.h"
#include "cli/ExportRecord.h"
#include "cli/KeePassXmlExporter.h"
#include "content/WebFormFields.h"
#include "tests/cli/CliRun.h"
#include "tests/cli/ExportReading.h"
#include "tests/support/RealVaultsTest.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// Exports of the vaults written by the real application: every item arrives with its title,
// username, password and notes.
namespace {

// A payload's member or its sections' field named `name`, as text.
std::string valueNamed(const nlohmann::json& payload, const std::string& name) {
    // Section fields are searched before the payload's own members. A field with an empty value is
    // passed over, so a later field or member of the same name can still supply the text.
    if (payload.contains("sections") && payload["sections"].is_array()) {
        for (const auto& section : payload["sections"]) {
            if (!section.is_object() || !section.contains("fields") ||
                !section["fields"].is_array()) {
                continue;
            }
            for (const auto& field : section["fields"]) {
                if (field.is_object() && field.value("n", "") == name && field.contains("v") &&
                    field["v"].is_string() && !field["v"].get<std::string>().empty()) {
                    return field["v"].get<std::string>();
                }
            }
        }
    }
    // A missing member and one that is not a string both give an empty string, which the caller
    // cannot tell from an empty value.
    const auto found = payload.find(name);
    return found != payload.end() && found->is_string() ? found->get<std::string>() : "";
}

class CliConformance : public testsupport::RealVaultsTest {};

TEST_F(CliConformance, EveryItemOfTheRealVaultsArrivesInTheKeePassExport) {
    for (const auto& listed : vaults()) {
        SCOPED_TRACE(listed.folder);
        testsupport::TempDir home;
        const auto file = home.path() / "export.xml";
        const auto result = clitest::run({"--vault", listed.path.string(), "export", "--format",
                                          "keepass-xml", "--output", file.string()},
                                         listed.password + "\n", home.path(), home.path());
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::ifstream in(file);
        std::stringstream xml;
        xml << in.rdbuf();
        const auto entries = clitest::readKeePassXml(xml.str());

        const auto vault = Vault::initWithPath(listed.path.string(), Vault::Host::LocalFolder);
        testsupport::StdoutCapture capture;
        ASSERT_TRUE(vault->authenticate(listed.password));
        ASSERT_TRUE(vault->loadContents());
        std::size_t exported = 0;
        for (const auto& item : vault->items()) {
            if (!ExportRecord::isExported(item->type())) {
                continue;
            }
            ++exported;
            SCOPED_TRACE(std::string(item->title()) + " (" + std::string(item->type()) + ")");
            const auto info = item->info();
            ASSERT_TRUE(info);
            const nlohmann::json& payload = (*info)["decrypted"];
            std::string username = valueNamed(payload, "username");
            std::string password = valueNamed(payload, "password");
            // Web forms keep their credentials among the form fields, so both named lookups are
            // replaced, even by an empty text when the form has no such field.
            if (item->type() == "webforms.WebForm") {
                const WebFormFields form = readWebFormFields(payload);
                username = form.username.value_or("");
                password = form.password.value_or("");
            }
            const std::string notes = valueNamed(payload, "notesPlain");
            const std::string uuid = KeePassXmlExporter::uuidOf(std::string(item->identifier()));
            const auto entry =
                std::ranges::find_if(entries, [&](const auto& each) { return each.uuid == uuid; });
            ASSERT_NE(entry, entries.end()) << "no entry for " << item->identifier();
            // The calls of at() throw on a missing key, so the title, username and password
            // strings must be in the entry even when they are empty.
            EXPECT_EQ(entry->strings.at("Title").value, item->title());
            EXPECT_EQ(entry->strings.at("UserName").value, username);
            EXPECT_EQ(entry->strings.at("Password").value, password);
            // Notes are compared only when the payload has some, so an entry without a Notes
            // string passes for an item without notes.
            if (!notes.empty()) {
                EXPECT_EQ(entry->strings.at("Notes").value, notes);
            }
        }
        capture.release();
        // The loop shows that the expected entries are there; the count shows that there are no
        // others.
        EXPECT_EQ(entries.size(), exported);
    }
}

} // namespace
