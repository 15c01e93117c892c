#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Reads ESC/POS bytes back into what a printer would do with them: text lines with
// their styles, feeds, cuts, beeps, drawer kicks, raster images and QR codes.
// Written independently of the program's generator, for tests.
struct EscPosEvent {
  enum class Kind { init, text, feed, cut, beep, drawer, raster, qr, unknown };

  Kind kind = Kind::unknown;
  // text
  QString text;
  bool bold = false;
  bool underline = false;
  bool chinese = false;  // printed (at least partly) in the Chinese character mode (GBK)
  int columns = 0;       // text columns the printer draws for the line at normal width
  int align = 0;         // 0 left, 1 centre, 2 right
  int width = 1;
  int height = 1;
  QByteArray raw;        // the line's bytes as sent, or the command's arguments
  // feed lines, beep count
  int count = 0;
  // raster image; qr data
  QImage image;
  QByteArray data;
};

struct DecodedReceipt {
  QList<EscPosEvent> events;

  QList<EscPosEvent> ofKind(EscPosEvent::Kind kind) const;
  QStringList lines() const;  // every text line, trailing spaces removed
  int count(EscPosEvent::Kind kind) const;
  // Consecutive raster bands of one width joined into one image.
  QList<QImage> images() const;
};

DecodedReceipt decodeEscPos(const QByteArray& bytes);
