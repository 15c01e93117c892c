#pragma once

#include <QByteArray>

class SignaturePad;

// The strokes of a pad as a PNG of the pad's own size, in the pad's pen on a transparent
// background, as the store keeps a card-holder's signature (a receipt prints it over its own
// paper). Empty when nothing is drawn or the image could not be written.
QByteArray signaturePngTransparent(const SignaturePad& pad);
