#include "bench/gui/OffscreenApplication.h"

#include "app/ApplicationMain.h"
#include "resources/MainStoryboard.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <QApplication>
#include <QSettings>
#include <QString>

namespace {

// The temporary home, removed at exit, after the application object (made after it) is gone.
class TemporaryHome {
public:
    TemporaryHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorrel-bench-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        m_path = pattern;
    }
    ~TemporaryHome() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace

void OffscreenApplication::ensure() {
    static const TemporaryHome home;
    // Never deleted: at exit, after main, some of Qt's own globals are gone already and the
    // application's destructor would crash on them. The process ends right after anyway.
    static const QApplication* const application = [] {
        const std::string config = (home.path() / ".config").string();
        const std::filesystem::path runtime = home.path() / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        const char* platform = std::getenv("VORREL_BENCH_PLATFORM");
        ::setenv("QT_QPA_PLATFORM",
                 platform != nullptr && *platform != '\0' ? platform : "offscreen", 1);
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        static int argc = 1;
        static char name[] = "vorrel_bench";
        static char* argv[] = {name, nullptr};
        registerMainResources();
        auto* made = new QApplication(argc, argv);
        ApplicationMain::configureApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(config));
        return made;
    }();
    static_cast<void>(application);
}
