// Pictures for skin tests: a JPEG drawn here, a GIF as bytes (Qt writes no GIF).
#pragma once

#include "tests/support/Fixture.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace skinkit {

inline QByteArray jpeg(int w = 8, int h = 6, QColor colour = QColor(40, 120, 200))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// 2 x 1 pixels: the left one red, the right one the transparent colour.
inline QByteArray gif()
{
    static const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 0x02, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
        0xff, 0x00, 0x00, 0x00, 0x00, 0x00,                         // palette: red, black
        0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00,             // colour 1 transparent
        0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, // image 2 x 1
        0x02, 0x02, 0x44, 0x0a, 0x00, 0x3b,
    };
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

inline QByteArray pictureFor(const QString &file)
{
    return file.endsWith(QStringLiteral(".gif")) ? gif() : jpeg();
}

} // namespace skinkit
