#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// "About Vorrel": the name and version of this build (the package's), what it is, its licence,
// and the versions of Qt and of the cryptography library it runs with.
class AboutBox {
public:
    // The box's text (rich text).
    static QString text();
    // Opens the box over `window`, window-modal, without waiting; it deletes itself when closed.
    static QMessageBox* open(QWidget* window);
};
