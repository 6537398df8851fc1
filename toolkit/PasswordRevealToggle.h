#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;
class QWidget;

// An eye at the end of a password field: pressed, the field shows its text; pressed again, or
// once the field is hidden (its scene left), it masks it again. The choice is never remembered.
class PasswordRevealToggle : public QObject {
    Q_OBJECT

public:
    // Adds the toggle to `field`; owned by the field.
    static PasswordRevealToggle* install(QLineEdit* edit);

    QAction* action() const { return m_action; }
    bool isShowing() const;
    // Masks the field again.
    void conceal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit PasswordRevealToggle(QLineEdit* edit);
    void show(bool shown);

    // Cast by its meta-object on use: the field's events also come while it is being destroyed.
    QLineEdit* field() const;

    QPointer<QWidget> m_field;
    QPointer<QAction> m_action;
};
