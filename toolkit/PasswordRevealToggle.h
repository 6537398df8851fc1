#pragma once

#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLineEdit;
class QToolButton;
class QWidget;

// An eye at the end of a password field: pressed, the field shows its text; pressed again, or
// once the field is hidden (its scene left), it masks it again. The choice is never remembered.
//
// The eye is a tool button inside the field, the next tab stop after it (Space presses it), and
// Ctrl+H toggles it from the field too. A click does not take the focus from the field, so
// typing goes on where it was.
class PasswordRevealToggle : public QObject {
    Q_OBJECT

public:
    // Adds the toggle to `field`; owned by the field. Call it once the field's form has set its
    // tab order: the eye goes right after the field.
    static PasswordRevealToggle* install(QLineEdit* edit);

    // The key that toggles the eye while the field or the eye has the focus.
    static QKeySequence shortcut();

    QAbstractButton* button() const;
    bool isShowing() const;
    // Masks the field again.
    void conceal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PasswordRevealToggle(QLineEdit* edit);
    void show(bool shown);
    // Keeps the eye at the field's end, inside its frame, and the text clear of it.
    void place();

    // Cast by its meta-object on use: the field's events also come while it is being destroyed.
    QLineEdit* field() const;

    QPointer<QWidget> m_field;
    QPointer<QToolButton> m_button;
};
