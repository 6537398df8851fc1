#pragma once

#include <QByteArray>
#include <QImage>

// A QR code of `text` (libqrencode, error correction level M, bytes as they are) drawn black on
// white with the four-module quiet zone around it, `moduleSize` pixels a module; a null image
// when the text is too long for any QR code.
QImage qrCodeImage(const QByteArray& text, int moduleSize);
