/*
 * Builds the "WebForm" scene: the form's widgets go to the controller, and buttons, shortcuts and
 * the website link are connected to its actions. A copy runs through one controller method whether
 * it starts at the button or at the shortcut. Both reveals open the same "Popover" scene and
 * differ in the segue's identifier and in the widget the popover is anchored to.
 */
#include "detail/webforms_WebFormViewController.h"
#include "resources/scenes/Scenes.h"
#include "toolkit/Actions.h"
#include "toolkit/Scene.h"
#include "toolkit/SceneBuilder.h"
#include "ui_WebFormScene.h"

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QPushButton>

// The login pane. The copy buttons and the window-wide shortcuts (Ctrl+B, Ctrl+C, active while
// the pane is shown) run the same actions; the reveal button starts the segue "popover".
Scene webFormScene() {
    using Form = Ui::WebFormScene;
    using Controller = webforms_WebFormViewController;
    return SceneBuilder<Controller, Form>("WebForm")
        .wire([](Controller& controller, Form& form) {
            controller.setFailureLabel(form.failureLabel);
            controller.setUsernameField(form.usernameField);
            controller.setPasswordField(form.passwordField);
            controller.setPasswordRevealButton(form.passwordRevealButton);
            controller.setWebsiteField(form.websiteField);
            controller.setMoreFieldsView(form.moreFieldsView);
            controller.setFieldRevealAnchor(form.fieldRevealAnchor);
            // This widget serves only as the place for the second popover below, so it starts
            // hidden.
            form.fieldRevealAnchor->hide();
            connectAction(form.usernameCopyButton, controller, &Controller::usernameCopyAction);
            connectAction(form.passwordCopyButton, controller, &Controller::passwordCopyAction);
            connectAction(form.passwordRevealButton, controller, &Controller::passwordRevealAction);
            connectAction(form.websiteCopyButton, controller, &Controller::websiteCopyAction);
            // The two actions come from the form itself; the controller gets them as well as the
            // connections.
            QAction* usernameShortcut = form.usernameCopyShortcut;
            QAction* passwordShortcut = form.passwordCopyShortcut;
            controller.setUsernameCopyShortcut(usernameShortcut);
            controller.setPasswordCopyShortcut(passwordShortcut);
            // The lambda passes the action as the sender, so the method is called with the object
            // that triggered it.
            QObject::connect(usernameShortcut, &QAction::triggered, &controller,
                             [&controller, usernameShortcut] {
                                 controller.usernameCopyAction(usernameShortcut);
                             });
            QObject::connect(passwordShortcut, &QAction::triggered, &controller,
                             [&controller, passwordShortcut] {
                                 controller.passwordCopyAction(passwordShortcut);
                             });
            // The signal carries the link's address, which the lambda drops: the controller
            // decides what to open.
            QObject::connect(form.websiteField, &QLabel::linkActivated, &controller,
                             [&controller] { controller.openWebsite(); });
            // The website wraps onto more lines; its caption and Copy stay at its first line,
            // whose text is level with the button's.
            const int level = std::max(0, (form.websiteCopyButton->sizeHint().height() -
                                           form.websiteField->fontMetrics().height()) /
                                              2);
            // With a button 30 pixels high and a font height of 16 the margin is (30 - 16) / 2 =
            // 7. With a button lower than the text, say 14, the result would be -1, which std::max
            // raises to 0.
            form.websiteCaption->setContentsMargins(0, level, 0, 0);
            form.websiteField->setContentsMargins(0, level, 0, 0);
        })
        .popover("popover", "Popover", &Form::passwordRevealButton)
        .popover(Controller::fieldRevealSegue, "Popover", &Form::fieldRevealAnchor)
        .build();
}
