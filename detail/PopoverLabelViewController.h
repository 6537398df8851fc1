#pragma once

#include "toolkit/ViewController.h"

#include <optional>

#include <QLabel>
#include <QPointer>
#include <QString>

// Shows one string in a label, in a popover: the login pane reveals the password with it. The
// presenter sets stringValue before the view loads; viewDidLoad puts it into the label once, so
// a later change is not shown. Without a stringValue the label stays empty.
class PopoverLabelViewController : public ViewController {
    Q_OBJECT

public:
    explicit PopoverLabelViewController(QObject* parent = nullptr);
    ~PopoverLabelViewController() override;

    virtual const std::optional<QString>& stringValue() const { return m_stringValue; }
    virtual void setStringValue(std::optional<QString> value) { m_stringValue = std::move(value); }
    virtual QLabel* label() const { return m_label; }
    virtual void setLabel(QLabel* label) { m_label = label; }

    void viewDidLoad() override;

private:
    std::optional<QString> m_stringValue;
    QPointer<QLabel> m_label;
};
