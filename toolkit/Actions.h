#pragma once

#include <functional>

#include <QAbstractButton>
#include <QLineEdit>
#include <QObject>

// Connects a control of a scene to an action of its controller, the way a storyboard connects
// an action: the action is a member function taking the sender, `void action(QObject* sender)`,
// called with the control. The connection ends with the controller or the control. Use inside
// SceneBuilder::wire:
//
//   connectAction(form.selectButton, controller, &VaultSelectionViewController::select);
//   connectAction(form.passwordField, controller, &AuthViewController::authenticate);

// A button's action runs when it is clicked.
template <class Receiver, class Action>
void connectAction(QAbstractButton* control, Receiver& receiver, Action action) {
    QObject::connect(control, &QAbstractButton::clicked, &receiver,
                     [&receiver, action, control] { std::invoke(action, receiver, control); });
}

// A line edit's action runs when the user presses Return or Enter in it.
template <class Receiver, class Action>
void connectAction(QLineEdit* control, Receiver& receiver, Action action) {
    QObject::connect(control, &QLineEdit::returnPressed, &receiver,
                     [&receiver, action, control] { std::invoke(action, receiver, control); });
}
