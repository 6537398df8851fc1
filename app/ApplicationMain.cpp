#include "app/ApplicationMain.h"

#include "app/AppDelegate.h"
#include "app/MainMenuBar.h"
#include "app/MainViewController.h"
#include "discovery/VaultFolderChooser.h"
#include "process/ProcessHardening.h"
#include "toolkit/Alert.h"
#include "toolkit/Pasteboard.h"
#include "toolkit/QuitShortcut.h"
#include "toolkit/ScreenLockWatcher.h"
#include "toolkit/Storyboard.h"
#include "toolkit/ViewController.h"
#include "toolkit/WindowGeometryKeeper.h"

#include <cstdio>
#include <iostream>

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace {

const char* const applicationId = "io.github.vorrel.Vorrel";

QIcon applicationIcon() {
    QIcon bundled;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        bundled.addFile(QStringLiteral(":/icons/%1x%1/").arg(size) +
                        QString::fromLatin1(applicationId) + QStringLiteral(".png"));
    }
    // An installed copy in the icon theme wins, so the desktop and the window agree.
    return QIcon::fromTheme(QString::fromLatin1(applicationId), bundled);
}

// The options of `vorrel`: --help, --version and the vault folder.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;

    CommandLine() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(QCoreApplication::translate(
            "ApplicationMain", "Reads an agile-keychain or OPVault password vault."));
        // The argument's name and syntax are only shown in the help, which Qt translates around
        // them.
        parser.addPositionalArgument(
            QCoreApplication::translate("ApplicationMain", "vault"),
            QCoreApplication::translate(
                "ApplicationMain",
                "The vault folder to open (a folder ending in .agilekeychain or .opvault)."),
            QCoreApplication::translate("ApplicationMain", "[vault]"));
    }
};

void nameApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Vorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORREL_VERSION));
}

} // namespace

std::optional<int> ApplicationMain::answerWithoutWindow(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    CommandLine commandLine;
    // Qt's own options (-platform NAME) are unknown here: such a command line is left to the
    // application object, which takes them out first.
    if (!commandLine.parser.parse(arguments) || (!commandLine.parser.isSet(commandLine.help) &&
                                                 !commandLine.parser.isSet(commandLine.version))) {
        return std::nullopt;
    }
    // Only the core application: no display is needed to answer.
    int coreArgc = argc;
    const QCoreApplication application(coreArgc, argv);
    nameApplication();
    installTranslations(QLocale::system());
    CommandLine answering;
    answering.parser.parse(QCoreApplication::arguments());
    const QString answer = answering.parser.isSet(answering.version)
                               ? QCoreApplication::applicationName() + QLatin1Char(' ') +
                                     QCoreApplication::applicationVersion() + QLatin1Char('\n')
                               : answering.parser.helpText();
    std::fputs(answer.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

void ApplicationMain::configureApplication() {
    nameApplication();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Vorrel"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(applicationId));
    QGuiApplication::setWindowIcon(applicationIcon());
}

void ApplicationMain::installTranslations(const QLocale& locale) {
    QCoreApplication* application = QCoreApplication::instance();
    const auto install = [&](const QString& catalogue, const QString& folder) {
        auto* translator = new QTranslator(application);
        if (translator->load(locale, catalogue, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
        }
    };
    // Qt's own first, so that the application's texts win where both translate one.
    install(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    install(QStringLiteral("vorrel"), QStringLiteral(":/i18n"));
}

std::optional<std::string> ApplicationMain::vaultFolderFromArguments(const QStringList& arguments,
                                                                     QString* refusal) {
    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    parser.process(arguments);
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty() || positional.front().isEmpty()) {
        return std::nullopt;
    }
    std::string folder = // not const: it is moved out
        QDir::cleanPath(QFileInfo(positional.front()).absoluteFilePath()).toStdString();
    if (const auto refused = VaultFolderChooser::refusal(folder)) {
        if (refusal != nullptr) {
            *refusal = *refused;
        }
        return std::nullopt;
    }
    return folder;
}

std::unique_ptr<ViewController>
ApplicationMain::makeMainWindow(const Storyboard& storyboard,
                                const std::optional<std::string>& vaultFolder) {
    std::unique_ptr<ViewController> controller = storyboard.instantiateInitialController();
    if (!controller) {
        return nullptr;
    }
    QWidget* window = controller->view();
    if (auto* root = dynamic_cast<MainViewController*>(controller.get()); root && vaultFolder) {
        // Remembered at once, so the root's appearance restores this vault.
        root->setVault(VaultFolderChooser::vaultAt(*vaultFolder, QDir::homePath().toStdString()));
    }
    window->setWindowTitle(QStringLiteral("Vorrel"));
    window->setWindowIcon(QGuiApplication::windowIcon());
    window->resize(960, 640);
    // The narrowest window in which the item list and a login's rows, German captions included,
    // keep every label and button whole.
    window->setMinimumSize(720, 440);
    WindowGeometryKeeper::install(window);
    QAction* quit = QuitShortcut::install(window);
    if (auto* root = dynamic_cast<MainViewController*>(controller.get())) {
        new MainMenuBar(*root, quit);
    }
    window->show();
    return controller;
}

int ApplicationMain::run(int argc, char** argv, const Storyboard& (*storyboard)()) {
    // Before anything secret exists in memory.
    ProcessHardening::apply();
    if (const std::optional<int> answered = answerWithoutWindow(argc, argv)) {
        return *answered;
    }
    QApplication application(argc, argv);
    configureApplication();
    // Before the first scene is built: its forms take their texts when they are set up.
    installTranslations(QLocale::system());
    AppDelegate delegate;
    QGuiApplication::setQuitOnLastWindowClosed(
        delegate.applicationShouldTerminateAfterLastWindowClosed());
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                     [&delegate] { delegate.applicationWillTerminate(); });

    // Watching the clipboard from the start re-hints the selections of the fields and clears
    // our copies at quit (aboutToQuit), before QApplication's teardown would offer them to a
    // clipboard manager.
    Pasteboard::install();
    QString refusal;
    const std::optional<std::string> vaultFolder =
        vaultFolderFromArguments(QCoreApplication::arguments(), &refusal);
    std::unique_ptr<ViewController> window = makeMainWindow(storyboard(), vaultFolder);
    if (!window) {
        return 1;
    }
    if (auto* root = dynamic_cast<MainViewController*>(window.get())) {
        root->watchScreenLock(new ScreenLockWatcher(root));
    }
    if (!refusal.isEmpty()) {
        // The folder named on the command line is not opened; the window goes on as without it.
        std::cerr << refusal.toStdString() << std::endl;
        Alert::runModal(refusal, window->view());
    }
    delegate.applicationDidFinishLaunching();
    const int status = QApplication::exec();
    window.reset();
    return status;
}
