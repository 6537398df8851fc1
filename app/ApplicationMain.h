#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QStringList>

class QLocale;
class Storyboard;
class ViewController;

// The application's main routine and the pieces of it that tests share: the application's
// identity (names of its settings, desktop entry, icon) and the main window. The scene graph is
// the caller's: it lives above this library (resources/), which registers the Qt resource with the
// named images and the bundled icon.
class ApplicationMain {
public:
    // Hardens the process (ProcessHardening), creates the application, shows the main window of the
    // storyboard that `storyboard` gives (asked once the application object exists), runs the event
    // loop until the application ends and returns its exit status. The Qt resource must be
    // registered before.
    static int run(int argc, char** argv, const Storyboard& (*storyboard)());

    // Organisation and application name "Vorrel" (they name the settings file), the desktop
    // entry's id and the window icon (the bundled one needs the Qt resource registered). Needs
    // the application object.
    static void configureApplication();

    // Installs the translations into the language of `locale` (run() passes the system's):
    // Qt's own, for standard buttons and key names, from the system's Qt translations, and the
    // application's, embedded under :/i18n/. A language without a catalogue keeps the English
    // texts. The translators belong to the application object, which must exist.
    static void installTranslations(const QLocale& locale);

    // The main window: a controller of the storyboard's initial scene whose view, titled "Vorrel",
    // with a default size, Ctrl+Q and (for the root scene) the menu bar, is shown as the top-level
    // window. Keep it while the event loop runs. With a vault folder (an acceptable one, see
    // vaultFolderFromArguments), the window opens on that vault, which it remembers, instead of the
    // remembered one.
    static std::unique_ptr<ViewController>
    makeMainWindow(const Storyboard& storyboard,
                   const std::optional<std::string>& vaultFolder = std::nullopt);

    // `vorrel --help` and `vorrel --version`: printed on standard output with a core application
    // alone (so without a display), and the exit status to end with; nothing for any other
    // command line.
    static std::optional<int> answerWithoutWindow(int argc, char** argv);

    // `vorrel [PATH]`: the vault folder named on the command line (made absolute), when it is an
    // acceptable vault folder. A refused folder gives nothing and its sentence in `refusal`.
    // --help and --version are answered (and the process ended) by QCommandLineParser.
    static std::optional<std::string> vaultFolderFromArguments(const QStringList& arguments,
                                                               QString* refusal = nullptr);
};
