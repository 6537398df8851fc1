#include "app/MainViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/SceneBuilder.h"
#include "ui_RootScene.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>

// The window's initial scene: the unlock scene embedded at once, the browser embedded once the
// vault is unlocked (in the second container, which takes the whole window when the unlock
// container hides), the selection scene presented over the window when no vault is remembered,
// the preferences and the health report presented over it on request (Ctrl+,; Vault ▸ Health
// Report…). Ctrl+O opens a vault folder from
// anywhere.
Scene rootScene() {
    using Form = Ui::RootScene;
    return SceneBuilder<MainViewController, Form>("Root")
        .wire([](MainViewController& controller, Form& form) {
            controller.setAuthContainerView(form.authContainerView);
            // "Open Other Vault…" as an action of the window, ready for a menu.
            auto* openOther =
                new QAction(QCoreApplication::translate("RootScene", "&Open Other Vault…"),
                            form.authContainerView->parentWidget());
            openOther->setObjectName(QStringLiteral("openOtherVaultAction"));
            openOther->setShortcut(QKeySequence::Open);
            openOther->setShortcutContext(Qt::WindowShortcut);
            openOther->setToolTip(QCoreApplication::translate(
                "RootScene", "Open a vault folder from anywhere on this computer (Ctrl+O)"));
            form.authContainerView->parentWidget()->addAction(openOther);
            QObject::connect(openOther, &QAction::triggered, &controller,
                             [&controller, openOther] { controller.openOtherVault(openOther); });
            controller.setOpenOtherVaultAction(openOther);
        })
        .embed("authEmbed", "Unlock", &Form::authContainerView)
        .embed("vaultEmbed", "Browsing", &Form::vaultContainerView)
        .present("vaultSelect", "Selection")
        .present("preferences", "Preferences")
        .present("healthReport", "HealthReport")
        .build();
}
