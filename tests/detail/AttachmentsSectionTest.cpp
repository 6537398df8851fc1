// The attachments part of the detail side on its own: its rows (a damaged one listed but never
// saved), the name the save dialog suggests, and saving: replacing only a regular file the dialog
// confirmed, refusing links and the vault folder, saying why a save failed.

#include "detail/AttachmentsSection.h"

#include "agilekeychain/Vault.h"
#include "tests/support/TempDir.h"
#include "toolkit/Alert.h"
#include "vault/DecryptedItem.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/stat.h>

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// An item of a vault folder that lists the given attachments and reads their contents from a
// map (a missing entry reads as damaged).
class AttachedItem : public ListedItem {
public:
    AttachedItem(std::shared_ptr<VaultReader> vault, std::vector<ItemAttachment> attachments,
                 std::map<std::string, std::string> contents)
        : m_vault(std::move(vault)), m_attachments(std::move(attachments)),
          m_contents(std::move(contents)) {}

    std::string_view identifier() const override { return "A"; }
    std::string_view type() const override { return "webforms.WebForm"; }
    std::string_view title() const override { return "Attached"; }
    std::string_view urlString() const override { return ""; }
    std::string_view folderIdentifier() const override { return ""; }
    bool trashed() const override { return false; }
    std::shared_ptr<VaultReader> reader() const override { return m_vault; }
    std::expected<DecryptedItem, ItemReadError> decrypt() const override { return DecryptedItem{}; }
    std::expected<std::vector<ItemAttachment>, ItemReadError> listAttachments() const override {
        if (listFails) {
            return std::unexpected(ItemReadError::Damaged);
        }
        return m_attachments;
    }
    std::expected<SecretBytes, ItemReadError>
    readAttachment(const ItemAttachment& attachment) const override {
        // Looked up by identifier, not by name. Listing and contents are given apart, so an
        // attachment can look whole in the list and still fail here, as "3" does in the fixture.
        const auto found = m_contents.find(attachment.identifier);
        if (found == m_contents.end()) {
            return std::unexpected(ItemReadError::Damaged);
        }
        return SecretBytes(found->second.begin(), found->second.end());
    }

    // Open to the tests, so that one can make the listing fail after the item has been shown; it
    // takes effect at the next listing.
    bool listFails = false;

private:
    std::shared_ptr<VaultReader> m_vault;
    std::vector<ItemAttachment> m_attachments;
    std::map<std::string, std::string> m_contents;
};

// A file that cannot be opened reads as an empty string, so a test for an absent file has to ask
// exists() instead.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

class Attachments : public testing::Test {
protected:
    // Shows four rows: a text with a zero byte inside, an attachment listed as damaged, one listed
    // as whole whose contents are missing, and one of a single byte. The explicit length 11 keeps
    // the part after the zero byte, where a plain literal would end at "hello". The layout hands
    // list and button to the box, which deletes them.
    void SetUp() override {
        std::filesystem::create_directories(vaultFolder());
        auto* layout = new QVBoxLayout(&m_box);
        layout->addWidget(m_list);
        layout->addWidget(m_save);
        m_item = std::make_shared<AttachedItem>(
            Vault::initWithPath(vaultFolder().string(), VaultReader::Host::LocalFolder),
            std::vector<ItemAttachment>{{"1", "notes.txt", 11, false},
                                        {"2", "", 0, true},
                                        {"3", "unreadable.bin", 4, false},
                                        {"4", "one", 1, false}},
            std::map<std::string, std::string>{{"1", std::string("hello\0world", 11)}, {"4", "x"}});
        m_section.show(m_item);
    }
    // The dialog and the prepared answers are static and outlive a test, so the next one would
    // inherit them.
    void TearDown() override {
        AttachmentsSection::resetDialog();
        Alert::answerNextAlerts(0);
    }

    std::filesystem::path vaultFolder() const { return m_directory.path() / "V.agilekeychain"; }
    // Selects row `row` and saves it into what the dialog answers; the alerts it raised.
    QStringList saveRow(int row, const std::filesystem::path& answer) {
        // Making a row current also selects it. The button needs a selection, and click() on a
        // disabled button does nothing.
        m_list->setCurrentItem(m_list->topLevelItem(row));
        // The dialog stays set after this method returns, so the lambda holds its own copy of the
        // path. An empty path stands for a cancelled dialog.
        AttachmentsSection::setDialog(
            [answer](QWidget*, const QString&) { return QString::fromStdString(answer.string()); });
        // The answer has to be ready before the click, since click() runs the save, alerts
        // included, before it returns.
        Alert::answerNextAlerts(1);
        m_save->click();
        return Alert::takeAnsweredTexts();
    }

    // Members are destroyed from the last to the first, so their order matters: the section goes
    // before the box and the widgets it was given, and the folder on disk goes last.
    testsupport::TempDir m_directory;
    QGroupBox m_box;
    QTreeWidget* m_list = new QTreeWidget;
    QPushButton* m_save = new QPushButton;
    AttachmentsSection m_section{&m_box, m_list, m_save};
    std::shared_ptr<AttachedItem> m_item;
};

TEST_F(Attachments, ADamagedRowSaysWhetherItsFileIsALink) {
    // The last flag marks a link and the one before it damage. The second row leaves the link flag
    // out and must be described as damaged alone.
    const auto linked = std::make_shared<AttachedItem>(
        Vault::initWithPath(vaultFolder().string(), VaultReader::Host::LocalFolder),
        std::vector<ItemAttachment>{{"5", "", 0, true, true}, {"2", "", 0, true}},
        std::map<std::string, std::string>{});
    m_section.show(linked);
    ASSERT_EQ(m_list->topLevelItemCount(), 2);
    EXPECT_TRUE(m_list->topLevelItem(0)->toolTip(0).contains(u"symbolic link"));
    EXPECT_FALSE(m_list->topLevelItem(1)->toolTip(0).contains(u"symbolic link"));
    EXPECT_TRUE(m_list->topLevelItem(1)->toolTip(0).contains(u"damaged"));
}

TEST_F(Attachments, RowsNameEachFileAndSizeAndTheDamagedOneCannotBeSaved) {
    EXPECT_FALSE(m_box.isHidden());
    ASSERT_EQ(m_list->topLevelItemCount(), 4);
    // The damaged row has a text in place of its empty name and no size; a size of 1 takes the
    // singular.
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("notes.txt"), QStringLiteral("11 bytes")},
        {QStringLiteral("Damaged attachment"), QString()},
        {QStringLiteral("unreadable.bin"), QStringLiteral("4 bytes")},
        {QStringLiteral("one"), QStringLiteral("1 byte")}};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(m_list->topLevelItem(row)->text(0), rows[static_cast<std::size_t>(row)].first);
        EXPECT_EQ(m_list->topLevelItem(row)->text(1), rows[static_cast<std::size_t>(row)].second);
    }
    EXPECT_TRUE(m_list->topLevelItem(1)->isDisabled());
    EXPECT_EQ(m_list->currentItem(), m_list->topLevelItem(0)) << "the first one is selected";
    EXPECT_TRUE(m_save->isEnabled());
    // clearSelection() leaves the current item in place, so this shows that the button follows the
    // selection.
    m_list->clearSelection();
    EXPECT_FALSE(m_save->isEnabled());

    // A listing that fails hides the box although rows were shown before. Showing no item also
    // empties the list and disables the button.
    m_item->listFails = true;
    m_section.show(m_item);
    EXPECT_TRUE(m_box.isHidden());
    m_section.show(nullptr);
    EXPECT_TRUE(m_box.isHidden());
    EXPECT_EQ(m_list->topLevelItemCount(), 0);
    EXPECT_FALSE(m_save->isEnabled());
}

TEST_F(Attachments, TheDialogSuggestsTheFileNameAloneInTheHomeFolder) {
    // The last part of the path is kept, so a name out of the vault cannot point the dialog at
    // another folder. Where that part is empty or "..", a fixed name steps in: "folder/" has
    // nothing after its slash.
    const std::pair<std::string, QString> cases[] = {
        {"report.pdf", QStringLiteral("report.pdf")},
        {"../../etc/passwd", QStringLiteral("passwd")},
        {"folder/", QStringLiteral("attachment")},
        {"..", QStringLiteral("attachment")},
        {"", QStringLiteral("attachment")},
    };
    for (const auto& [name, suggested] : cases) {
        EXPECT_EQ(AttachmentsSection::suggestedName(name), suggested) << name;
    }
}

TEST_F(Attachments, SavingWritesTheBytesForTheOwnerAloneAndReplacesOnlyARegularFile) {
    const auto file = m_directory.path() / "notes.txt";
    EXPECT_TRUE(saveRow(0, file).isEmpty());
    EXPECT_EQ(readFile(file), std::string("hello\0world", 11));
    struct stat status{};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // st_mode also holds the file's type; the mask leaves the permission bits, and 0600 lets the
    // owner alone read and write.
    EXPECT_EQ(status.st_mode & 0777, 0600U);

    // The dialog asked before replacing: the old file goes whole.
    EXPECT_TRUE(saveRow(3, file).isEmpty());
    // One byte now stands where eleven did, so no tail of the longer old file is left.
    EXPECT_EQ(readFile(file), "x");

    const auto link = m_directory.path() / "link";
    std::filesystem::create_symlink(file, link);
    // The link's target is a regular file, so a check that followed the link would let this save
    // through.
    EXPECT_EQ(saveRow(0, link),
              QStringList{QStringLiteral("“%1” is not a regular file; it is not replaced.")
                              .arg(QString::fromStdString(link.string()))});
    EXPECT_EQ(readFile(file), "x") << "nothing written through the link";

    const auto unreadable = m_directory.path() / "unreadable.bin";
    // This row is listed as whole and fails when its contents are read, which must not leave an
    // empty file behind.
    EXPECT_EQ(
        saveRow(2, unreadable),
        QStringList{QStringLiteral("“unreadable.bin” cannot be read or decrypted: its file is "
                                   "missing or damaged.")});
    EXPECT_FALSE(std::filesystem::exists(unreadable));

    EXPECT_EQ(saveRow(0, m_directory.path() / "missing" / "x"),
              QStringList{QStringLiteral("“%1” cannot be written.")
                              .arg(QString::fromStdString(
                                  (m_directory.path() / "missing" / "x").string()))});

    const auto inside = vaultFolder() / "data" / "notes.txt";
    // The alert's text matters here: it tells a refusal because of the place from a plain failure
    // to write.
    EXPECT_EQ(saveRow(0, inside),
              QStringList{QStringLiteral(
                  "An attachment is never saved inside the vault folder. Choose another folder.")});
    EXPECT_FALSE(std::filesystem::exists(inside));

    // Cancelling the dialog saves nothing and says nothing.
    EXPECT_TRUE(saveRow(0, {}).isEmpty());
}

} // namespace
