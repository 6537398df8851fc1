#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <QWidget>

// Decides what Ctrl+C (and every other key of the platform's Copy, such as Ctrl+Insert) does in
// the read-only text fields of the detail panes.
//
// A watched field with selected text copies that selection, through the Pasteboard so that it
// carries the password-manager hint like every other copy of the viewer. A watched field without
// a copyable selection (none, or a masked password field, whose selection is never copied) does
// not claim the key, so the window's shortcut for it runs: in the login pane that copies the
// password of the login shown.
//
// Watches QLineEdit, QLabel and QPlainTextEdit. The filter belongs to its parent.
class SelectionCopyFilter : public QObject {
    Q_OBJECT

public:
    static constexpr QKeyCombination copyKey{Qt::ControlModifier, Qt::Key_C};

    explicit SelectionCopyFilter(QObject* parent);

    void watch(QWidget* field);

    // The text a copy of the field's selection puts on the clipboard; empty when there is none
    // or it must not be copied.
    static QString copyableSelection(const QObject* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
