#include "app/MainViewController.h"
#include "toolkit/SceneBuilder.h"
#include "ui_RootScene.h"

// The window's initial scene: the unlock scene embedded at once, the browser embedded once the
// vault is unlocked (in the second container, which takes the whole window when the unlock
// container hides), the selection scene presented over the window when no vault is remembered,
// the preferences presented over it on request (Ctrl+,).
Scene rootScene() {
    using Form = Ui::RootScene;
    return SceneBuilder<MainViewController, Form>("Root")
        .wire([](MainViewController& controller, Form& form) {
            controller.setAuthContainerView(form.authContainerView);
        })
        .embed("authEmbed", "Unlock", &Form::authContainerView)
        .embed("vaultEmbed", "Browsing", &Form::vaultContainerView)
        .present("vaultSelect", "Selection")
        .present("preferences", "Preferences")
        .build();
}
