#include "detail/PopoverLabelViewController.h"

PopoverLabelViewController::PopoverLabelViewController(QObject* parent) : ViewController(parent) {}

PopoverLabelViewController::~PopoverLabelViewController() = default;

void PopoverLabelViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (QLabel* shown = label()) {
        shown->setText(stringValue().value_or(QString()));
    }
}
