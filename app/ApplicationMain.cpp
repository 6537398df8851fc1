#include "app/ApplicationMain.h"

#include "app/AppDelegate.h"
#include "toolkit/QuitShortcut.h"
#include "toolkit/Storyboard.h"
#include "toolkit/ViewController.h"

#include <QApplication>
#include <QCoreApplication>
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

} // namespace

void ApplicationMain::configureApplication() {
    QCoreApplication::setOrganizationName(QStringLiteral("Vorrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Vorrel"));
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

std::unique_ptr<ViewController> ApplicationMain::makeMainWindow(const Storyboard& storyboard) {
    std::unique_ptr<ViewController> controller = storyboard.instantiateInitialController();
    if (!controller) {
        return nullptr;
    }
    QWidget* window = controller->view();
    window->setWindowTitle(QStringLiteral("Vorrel"));
    window->setWindowIcon(QGuiApplication::windowIcon());
    window->resize(960, 640);
    window->setMinimumSize(640, 400);
    QuitShortcut::install(window);
    window->show();
    return controller;
}

int ApplicationMain::run(int argc, char** argv, const Storyboard& (*storyboard)()) {
    QApplication application(argc, argv);
    configureApplication();
    // Before the first scene is built: its forms take their texts when they are set up.
    installTranslations(QLocale::system());
    AppDelegate delegate;
    QGuiApplication::setQuitOnLastWindowClosed(
        delegate.applicationShouldTerminateAfterLastWindowClosed());
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                     [&delegate] { delegate.applicationWillTerminate(); });

    std::unique_ptr<ViewController> window = makeMainWindow(storyboard());
    if (!window) {
        return 1;
    }
    delegate.applicationDidFinishLaunching();
    const int status = QApplication::exec();
    window.reset();
    return status;
}
