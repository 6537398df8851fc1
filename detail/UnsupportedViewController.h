#pragma once

#include "detail/VaultItemDetailSubViewController.h"

#include <nlohmann/json.hpp>

#include <QPlainTextEdit>
#include <QPointer>

// The pane of every item type without a pane of its own: the whole decrypted payload in the
// old-style property-list notation, in a read-only scrolling text view (a QPlainTextEdit is its
// own scroll area and document view). Each item replaces the previous item's text entirely.
class UnsupportedViewController : public VaultItemDetailSubViewController {
    Q_OBJECT

public:
    explicit UnsupportedViewController(QObject* parent = nullptr);
    ~UnsupportedViewController() override;

    virtual QPlainTextEdit* rawJSONScrollView() const { return m_rawJSONScrollView; }
    virtual void setRawJSONScrollView(QPlainTextEdit* view) { m_rawJSONScrollView = view; }

    void displayInfo(const nlohmann::json& info) override;
    void viewDidLoad() override;

protected:
    void clearInfo() override;

private:
    QPointer<QPlainTextEdit> m_rawJSONScrollView;
};
