#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The distances of one paper for the hand-held canvas receipts, in pixels, and the
// text scale and centring share that a drawing on it uses.
struct CanvasProfile {
  int width = 576;
  int leftMargin = 5;
  int rightMargin = 5;
  int centreTrim = 0;
  double fontScale = 1.0;
  double centerWidthFactor = 1.0;

  // The sales receipt's profile of a "receiptPaperSize" value.
  static CanvasProfile forSalesReceipt(const QString& paperSize);
  // The card receipt's: texts at 3 times their size, "paxHandpos" as "80mm".
  static CanvasProfile forCardReceipt(const QString& paperSize);
  // The kitchen ticket's fixed paper.
  static CanvasProfile forKitchenTicket();
};

// "sunmiHandPos", "paxHandpos": a paper-size text that, lower-cased, contains "handpos".
bool isHandHeldPaper(const QString& paperSize);

// One receipt drawn as one picture. The drawing owns all of its state (cursor, text
// scale, centring share), so two drawings, one after the other or side by side, never
// change each other. Texts are laid out with word wrapping at a maximum width; every
// routine gives the laid-out size. Painting is recorded and replayed on a white canvas
// of the canvas width by the cursor's final height when the drawing is finished.
class CanvasDrawing {
 public:
  struct Laid {
    double width = 0;   // the widest line
    double height = 0;  // all lines
  };
  // What was drawn, for whoever checks a receipt's content.
  struct DrawnText {
    QString text;
    QRectF box;
    int pixelSize = 0;
    bool bold = false;
  };

  explicit CanvasDrawing(double canvasWidth, double fontScale = 1.0, double centerWidthFactor = 1.0);

  double canvasWidth() const { return _width; }
  double fontScale() const { return _fontScale; }
  double centerWidthFactor() const { return _centerWidthFactor; }
  double cursorY = 0;

  // Right-aligned at `rightMargin` from the right edge, at the cursor; the cursor stays.
  Laid drawRightItem(const QString& text, double rightMargin, int fontSize = 25, bool bold = false);
  // At `position`, wrapping at canvas width − printWidth − 2 × x; the cursor stays.
  Laid drawItem(const QString& text, QPointF position, int fontSize = 25, bool bold = false, double printWidth = 0,
                Qt::Alignment align = Qt::AlignLeft);
  // Centred within the centring share of the width, less the trim; moves the cursor down
  // by the text's height + 10.
  Laid drawCenterText(const QString& text, double centreTrim, int fontSize = 30, bool bold = false);
  // A horizontal line at the cursor from `left` to canvas width − rightMargin.
  void drawLine(double left, double rightMargin);
  // A picture with its top at the cursor; the cursor stays.
  void drawImage(const QImage& image, double x);
  // The left edge that centres something of this width within the centring share.
  double centredX(double width) const { return (_centerWidthFactor * _width - width) / 2; }

  // Measures without drawing.
  Laid measure(const QString& text, int fontSize, bool bold, double maxWidth, Qt::Alignment align = Qt::AlignLeft) const;

  const QList<DrawnText>& drawnTexts() const { return _texts; }

  // The picture as PNG bytes (canvas width × cursor, rounded down; at least one pixel
  // high); the cursor goes back to 0. Raises std::runtime_error when encoding fails.
  QByteArray finishPng();
  // The same as Base64 text (standard alphabet, padded).
  QString finishBase64();

 private:
  QFont _font(int fontSize, bool bold) const;
  Laid _paintText(const QString& text, QPointF at, double maxWidth, int fontSize, bool bold, int flags);

  double _width;
  double _fontScale;
  double _centerWidthFactor;
  QImage _metricsDevice;
  std::vector<std::function<void(class QPainter&)>> _commands;
  QList<DrawnText> _texts;
};
