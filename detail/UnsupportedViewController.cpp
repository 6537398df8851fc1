/*
 * Turns a payload into plain text for a single text view and sends copies of its selection through
 * a filter this controller owns. Loading and clearing both do nothing while the view is missing.
 */
#include "detail/UnsupportedViewController.h"

#include "content/DictionaryDescription.h"
#include "detail/SelectionCopyFilter.h"

UnsupportedViewController::UnsupportedViewController(QObject* parent)
    : VaultItemDetailSubViewController(parent) {}

UnsupportedViewController::~UnsupportedViewController() = default;

void UnsupportedViewController::viewDidLoad() {
    VaultItemDetailSubViewController::viewDidLoad();
    // Payloads hold secrets too: copies of a selection carry the password-manager hint.
    auto* copyFilter = new SelectionCopyFilter(this);
    // The view has to be set by now: watch ignores null, and a view set later is not watched.
    copyFilter->watch(rawJSONScrollView());
}

void UnsupportedViewController::displayInfo(const nlohmann::json& info) {
    if (QPlainTextEdit* text = rawJSONScrollView()) {
        text->setPlainText(QString::fromStdString(describePropertyList(info)));
    }
}

void UnsupportedViewController::clearInfo() {
    if (QPlainTextEdit* text = rawJSONScrollView()) {
        text->clear();
    }
}
