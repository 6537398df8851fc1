#include "detail/QrCodeImage.h"

#include <QPainter>
#include <qrencode.h>

namespace {

constexpr int quietZone = 4;

} // namespace

QImage qrCodeImage(const QByteArray& text, int moduleSize) {
    QRcode* code = QRcode_encodeData(static_cast<int>(text.size()),
                                     reinterpret_cast<const unsigned char*>(text.constData()), 0,
                                     QR_ECLEVEL_M);
    if (code == nullptr) {
        return {};
    }
    const int modules = code->width;
    const int side = (modules + 2 * quietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int row = 0; row < modules; ++row) {
        for (int column = 0; column < modules; ++column) {
            // The low bit of each module's byte is its colour: 1 dark.
            unsigned char& module = code->data[row * modules + column];
            if ((module & 1) != 0) {
                painter.fillRect((column + quietZone) * moduleSize, (row + quietZone) * moduleSize,
                                 moduleSize, moduleSize, Qt::black);
            }
            // The modules spell the seed: overwrite them before the library frees them.
            module = 0;
        }
    }
    QRcode_free(code);
    return image;
}
