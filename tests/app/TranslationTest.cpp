// The application in another language: the translators that ApplicationMain installs for a
// locale, the embedded German catalogue reaching the forms, the alerts and Qt's own buttons, and
// English where no catalogue exists.
#include "agilekeychain/EncryptionKey.h"
#include "agilekeychain/Vault.h"
#include "app/ApplicationMain.h"
#include "app/UnlockFailureText.h"
#include "app/VaultViewController.h"
#include "resources/MainStoryboard.h"
#include "tests/app/AppEnvironment.h"
#include "toolkit/Alert.h"
#include "toolkit/Storyboard.h"
#include "toolkit/ViewController.h"

#include <gtest/gtest.h>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

namespace {

// Appears word for word inside the failure text for an unreadable key file, so the German sentence
// expected below repeats it.
const std::string keyFile = "data/default/encryptionKeys.js";

using apptest::AppEnvironment;

// Installs the translations for a locale for one test and removes them again.
class Translated : public testing::Test {
protected:
    // Translators belong to the application and not to the fixture, so without this step German
    // would stay installed for later tests in the same process, the English one among them. Only
    // direct children of the application are deleted.
    void TearDown() override {
        // A translator removes itself from the application when it is deleted.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(
            QString(), Qt::FindDirectChildrenOnly));
    }

    // Asking for the view is what loads the form, so the tests install the translations before
    // they call this.
    static std::unique_ptr<ViewController> loaded(const char* scene) {
        auto controller = mainStoryboard().instantiateController(scene);
        controller->view();
        return controller;
    }

    // QLabel and QAbstractButton have no common base with a text, so each is tried in turn. An
    // unknown name or another kind of widget gives a null string, which makes the comparison fail
    // without a crash.
    static QString textOf(ViewController& controller, const char* name) {
        auto* widget = controller.view()->findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            return label->text();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            return button->text();
        }
        return {};
    }

    AppEnvironment m_environment;
};

TEST_F(Translated, GermanReachesTheForms) {
    ApplicationMain::installTranslations(QLocale(QLocale::German, QLocale::Germany));
    auto unlock = loaded("Unlock");
    EXPECT_EQ(textOf(*unlock, "headingLabel"), QStringLiteral("Tresor entsperren"));
    // The ampersand marks the letter for the Alt shortcut and belongs to the text, so the
    // catalogue has to carry one as well.
    EXPECT_EQ(textOf(*unlock, "passwordLabel"), QStringLiteral("&Master-Passwort:"));
    EXPECT_EQ(textOf(*unlock, "unlockButton"), QStringLiteral("&Entsperren"));
    auto selection = loaded("Selection");
    EXPECT_EQ(selection->view()->windowTitle(), QStringLiteral("Tresor auswählen"));
    EXPECT_EQ(textOf(*selection, "selectButton"), QStringLiteral("&Auswählen"));
}

// A translation may change what the actions are called but not the keys that trigger them.
TEST_F(Translated, GermanKeepsTheCopyShortcuts) {
    ApplicationMain::installTranslations(QLocale(QLocale::German, QLocale::Germany));
    auto pane = loaded("WebForm");
    auto* username = pane->view()->findChild<QAction*>(QStringLiteral("usernameCopyShortcut"));
    auto* password = pane->view()->findChild<QAction*>(QStringLiteral("passwordCopyShortcut"));
    ASSERT_NE(username, nullptr);
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(username->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(password->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    // Proves that German is active in this pane; otherwise the shortcuts could look kept only
    // because nothing was translated.
    EXPECT_EQ(textOf(*pane, "passwordCopyButton"), QStringLiteral("Kopieren"));
}

TEST_F(Translated, GermanAlertsForAFailedIndexLoad) {
    auto description = apptest::smallVault();
    description["noContents"] = true;
    const auto folder = m_environment.writeVault("v.agilekeychain", description);
    ApplicationMain::installTranslations(QLocale(QLocale::German, QLocale::Germany));
    // Set before the scene is made, because the alert comes up in the steps below and no user is
    // there to close it. The call with 0 afterwards ends this.
    Alert::answerNextAlerts(1);
    auto controller = mainStoryboard().instantiateController("Browsing");
    // The vault must be set before the view is asked for, since loading the scene is what reads
    // the index. The cast throws if the storyboard makes another type of controller.
    dynamic_cast<VaultViewController&>(*controller)
        .setVault(Vault::initWithPath(folder.string(), Vault::Host::Dropbox));
    controller->view();
    Alert::answerNextAlerts(0);
    // The list has exactly one entry, so a second alert for the same failure would fail the test
    // too.
    EXPECT_EQ(Alert::takeAnsweredTexts(),
              QStringList{QStringLiteral("contents.js konnte nicht geöffnet werden")});
}

// The newer scenes' forms, and a text translated outside any QObject under a context of its own.
TEST_F(Translated, GermanReachesTheSearchThePreferencesAndTheFailureLine) {
    ApplicationMain::installTranslations(QLocale(QLocale::German, QLocale::Germany));
    auto outline = loaded("Outline");
    EXPECT_EQ(textOf(*outline, "noMatchLabel"), QStringLiteral("Keine passenden Einträge"));
    auto preferences = loaded("Preferences");
    EXPECT_EQ(preferences->view()->windowTitle(), QStringLiteral("Einstellungen"));
    // No form is involved here: the text is looked up when the function is called, so it needs
    // nothing but the installed translators.
    EXPECT_EQ(UnlockFailureText::of(UnlockError::WrongPassword, keyFile),
              QStringLiteral("Falsches Passwort."));
    EXPECT_EQ(
        UnlockFailureText::of(UnlockError::KeyFileUnreadable, keyFile),
        QStringLiteral("Die Schlüsseldatei des Tresors, data/default/encryptionKeys.js, fehlt "
                       "oder kann nicht gelesen werden."));
}

TEST_F(Translated, GermanReachesQtsOwnButtons) {
    ApplicationMain::installTranslations(QLocale(QLocale::German, QLocale::Germany));
    // This text comes from Qt's own catalogue and not from the application's, so it checks that
    // both are installed. The box is made after the installation because it takes its button text
    // when the button is created.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

// The texts in the source are English themselves, so a lookup that finds no translation gives back
// the text it was asked for, both in the forms and through tr().
TEST_F(Translated, ALanguageWithoutACatalogueKeepsTheEnglishTexts) {
    ApplicationMain::installTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
    auto unlock = loaded("Unlock");
    EXPECT_EQ(textOf(*unlock, "headingLabel"), QStringLiteral("Unlock the vault"));
    EXPECT_EQ(textOf(*unlock, "unlockButton"), QStringLiteral("&Unlock"));
    EXPECT_EQ(VaultViewController::tr("Unknown error"), QStringLiteral("Unknown error"));
    EXPECT_EQ(UnlockFailureText::of(UnlockError::WrongPassword, keyFile),
              QStringLiteral("Wrong password."));
}

} // namespace
