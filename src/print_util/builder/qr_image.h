#pragma once

#include <QImage>
#include <QString>

// A square QR code of the text as an image `side` pixels wide: black modules on a
// transparent ground, no quiet zone. Null when the text cannot be encoded.
QImage renderQrImage(const QString& text, int side);
