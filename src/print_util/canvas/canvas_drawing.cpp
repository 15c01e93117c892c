/*
 * Lays out text, lines and pictures at a cursor and turns them into one PNG. Text calls measure at
 * once, so the caller has sizes to move the cursor by, and every drawing call records a painter
 * command for later. Finishing takes the cursor as the picture's height and replays the commands
 * in order, so the cursor has to end below the last thing drawn.
 */
#include "print_util/canvas/canvas_drawing.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <stdexcept>

CanvasProfile CanvasProfile::forSalesReceipt(const QString& paperSize) {
  // The values are width, left margin, right margin, centre trim, text scale and centring share.
  // Names match by exact case, and unknown ones get the 576-pixel paper.
  if (paperSize == QLatin1String("sunmiHandPos")) return CanvasProfile{420, 15, 50, 0, 0.7, 0.9};
  if (paperSize == QLatin1String("paxHandpos")) return CanvasProfile{404, 0, 0, 0};
  if (paperSize == QLatin1String("48mm")) return CanvasProfile{370, 0, 10, 50};
  if (paperSize == QLatin1String("58mm")) return CanvasProfile{550, 70, 70, 200};
  return CanvasProfile{576, 5, 5, 0};
}

CanvasProfile CanvasProfile::forCardReceipt(const QString& paperSize) {
  if (paperSize == QLatin1String("paxHandpos")) return CanvasProfile{576, 5, 5, 0, 3.0, 1.0};
  CanvasProfile profile = forSalesReceipt(paperSize);
  // Here "sunmiHandPos" keeps its scale of 0.7; on the other papers a size of 9 becomes 27 pixels.
  if (paperSize != QLatin1String("sunmiHandPos")) profile.fontScale = 3.0;
  return profile;
}

CanvasProfile CanvasProfile::forKitchenTicket() { return CanvasProfile{370, 0, 10, 50, 0.7, 1.0}; }

bool isHandHeldPaper(const QString& paperSize) { return paperSize.toLower().contains(QLatin1String("handpos")); }

CanvasDrawing::CanvasDrawing(double canvasWidth, double fontScale, double centerWidthFactor)
    : _width(canvasWidth), _fontScale(fontScale), _centerWidthFactor(centerWidthFactor),
      _metricsDevice(1, 1, QImage::Format_ARGB32_Premultiplied) {}

QFont CanvasDrawing::_font(int fontSize, bool bold) const {
  QFont font(QStringLiteral("Roboto"));
  // Qt accepts only pixel sizes above zero, hence the floor of 1. A size of 30 at scale 0.7 gives
  // 21.
  font.setPixelSize(std::max(1, int(std::lround(fontSize * _fontScale))));
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

CanvasDrawing::Laid CanvasDrawing::measure(const QString& text, int fontSize, bool bold, double maxWidth,
                                           Qt::Alignment align) const {
  const QFontMetricsF metrics(_font(fontSize, bold), &_metricsDevice);
  const QRectF box = metrics.boundingRect(QRectF(0, 0, std::max(1.0, maxWidth), 1e6),
                                          int(align) | Qt::AlignTop | Qt::TextWordWrap, text);
  // Empty text still counts as one line high, so a row with a blank label moves the cursor down.
  return Laid{box.width(), text.isEmpty() ? metrics.height() : box.height()};
}

CanvasDrawing::Laid CanvasDrawing::_paintText(const QString& text, QPointF at, double maxWidth, int fontSize,
                                              bool bold, int flags) {
  const Laid laid = measure(text, fontSize, bold, maxWidth, Qt::Alignment(flags & Qt::AlignHorizontal_Mask));
  const QFont font = _font(fontSize, bold);
  // The same width as in the measuring call, so that the lines break at the same places.
  const QRectF box(at.x(), at.y(), std::max(1.0, maxWidth), laid.height + 1);
  // Captured by value, because the command runs in finishPng, after these locals are gone.
  _commands.push_back([=](QPainter& p) {
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, flags | Qt::AlignTop | Qt::TextWordWrap, text);
  });
  _texts.append(DrawnText{text, QRectF(at.x(), at.y(), laid.width, laid.height), font.pixelSize(), bold});
  return laid;
}

CanvasDrawing::Laid CanvasDrawing::drawRightItem(const QString& text, double rightMargin, int fontSize, bool bold) {
  const Laid laid = measure(text, fontSize, bold, _width);
  return _paintText(text, QPointF(_width - rightMargin - laid.width, cursorY), _width, fontSize, bold, Qt::AlignLeft);
}

CanvasDrawing::Laid CanvasDrawing::drawItem(const QString& text, QPointF position, int fontSize, bool bold,
                                            double printWidth, Qt::Alignment align) {
  // With x = 5 and 120 pixels taken on the right, a 576-pixel canvas leaves 576 − 120 − 10 = 446
  // for the text.
  return _paintText(text, position, _width - printWidth - 2 * position.x(), fontSize, bold, int(align));
}

CanvasDrawing::Laid CanvasDrawing::drawCenterText(const QString& text, double centreTrim, int fontSize, bool bold) {
  // The trim narrows the wrapping width only: 0.9 × 420 − 50 = 328, while centredX still centres
  // within 378.
  const double maxWidth = _centerWidthFactor * _width - centreTrim;
  const Laid laid = measure(text, fontSize, bold, maxWidth, Qt::AlignHCenter);
  // Lines centred within the laid-out width; a line longer than the room is shown whole.
  const double x = centredX(laid.width);
  _paintText(text, QPointF(x, cursorY), std::max(laid.width + 1, 1.0), fontSize, bold, Qt::AlignHCenter);
  cursorY += laid.height + 10;
  return laid;
}

void CanvasDrawing::drawLine(double left, double rightMargin) {
  const QLineF line(left, cursorY, _width - rightMargin, cursorY);
  _commands.push_back([=](QPainter& p) {
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(line);
  });
}

void CanvasDrawing::drawImage(const QImage& image, double x) {
  const QPointF at(x, cursorY);
  _commands.push_back([=](QPainter& p) { p.drawImage(at, image); });
}

QByteArray CanvasDrawing::finishPng() {
  const int width = std::max(1, int(std::floor(_width)));
  // Whatever lies below the cursor is cut off.
  const int height = std::max(1, int(std::floor(cursorY)));
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    // The inner scope ends the painting before the picture is encoded.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const auto& command : _commands) command(painter);
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG")) throw std::runtime_error("canvas receipt: the picture could not be encoded");
  cursorY = 0;
  _commands.clear();
  return png;
}

QString CanvasDrawing::finishBase64() { return QString::fromLatin1(finishPng().toBase64()); }
