#pragma once

#include "toolkit/SecretTextView.h"
#include "toolkit/ViewController.h"

#include <optional>

#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

// Shows one string in clear, in a popover: the login pane reveals the password with it. The
// presenter sets stringValue before the view loads; viewDidLoad puts it into the label once, so
// a later change is not shown. Without a stringValue the label stays empty.
//
// The label is a SecretTextView: the system's fixed-width font, its selection copied only with
// the password-manager hint and never put into the primary selection. When its popup frame
// shows (below the segue's anchor), the frame is sized to the text and kept within the available
// geometry of the anchor's screen: moved back onto it, or narrowed (the text wraps) and shortened
// (the text scrolls). The popover closes on Escape and when the keyboard focus leaves it (another
// widget or window, or another application, takes it).
class QKeyEvent;
class PopoverLabelViewController : public ViewController {
    Q_OBJECT

public:
    explicit PopoverLabelViewController(QObject* parent = nullptr);
    ~PopoverLabelViewController() override;

    virtual const std::optional<QString>& stringValue() const { return m_stringValue; }
    virtual void setStringValue(std::optional<QString> value) { m_stringValue = std::move(value); }
    virtual SecretTextView* label() const { return m_label; }
    virtual void setLabel(SecretTextView* label) { m_label = label; }

    void viewDidLoad() override;

    // Where a popup wanted at `wanted` goes on a screen whose available area is `available`: no
    // larger than the area, and moved (left or up, then right or down) until it lies within it.
    static QRect fittedGeometry(const QRect& wanted, const QRect& available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitPresentationWindow();
    void closeOnFocusLoss();
    bool forwardWindowShortcut(const QKeyEvent& key);
    void close();

    std::optional<QString> m_stringValue;
    QPointer<SecretTextView> m_label;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_stateWatch;
};
