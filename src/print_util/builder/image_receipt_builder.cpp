/*
 * Paints receipt rows, lines and pictures from top to bottom onto a transparent bitmap and hands
 * the result out as images or printer raster. A drawing call grows the canvas as needed, paints at
 * _y and then advances through _moveY, which closes the canvas into _parts once _y passes 0.8 of
 * the receipt height. The output methods first close the open canvas, then convert every part; the
 * parts stay stored, so several outputs can be taken from one receipt. Canvas blocks are shared
 * between builders under a mutex.
 */
#include "print_util/builder/image_receipt_builder.h"

#include "print_util/builder/qr_image.h"

#include <QBuffer>
#include <QMutex>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace {

// The canvas works at 72 dots per inch, so a font's point size equals its pixel size.
constexpr int canvasDotsPerMeter = 2835;

// Text is measured against the same resolution as the canvas, so the line breaks and widths found
// here still hold when the layout is painted.
const QImage& metricsDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(canvasDotsPerMeter);
    image.setDotsPerMeterY(canvasDotsPerMeter);
    return image;
  }();
  return device;
}

Qt::Alignment textAlignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::left: return Qt::AlignLeft;
    case Alignment::right: return Qt::AlignRight;
    case Alignment::center: return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

// Text laid out for one cell: wrapped at the cell width, as wide as its widest line.
struct LaidText {
  std::unique_ptr<QTextLayout> layout;
  int width = 0;
  int height = 0;
};

// Stacks the lines from y = 0 and returns their total height. It can run again on the same layout,
// as beginLayout discards the earlier lines.
qreal layoutLines(QTextLayout& layout, qreal lineWidth, qreal* widest) {
  layout.beginLayout();
  qreal height = 0;
  qreal maxWidth = 0;
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(lineWidth);
    line.setPosition(QPointF(0, height));
    height += line.height();
    maxWidth = std::max(maxWidth, line.naturalTextWidth());
  }
  layout.endLayout();
  if (widest) *widest = maxWidth;
  return height;
}

LaidText layOut(const QString& text, const ReceiptTextStyle& style, double cellWidth,
                std::optional<Alignment> alignment) {
  QString shown = text;
  // QTextLayout handles a single paragraph, so line breaks have to be given as line separators.
  shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
  LaidText out;
  out.layout = std::make_unique<QTextLayout>(shown, ImageReceiptBuilder::fontFor(style),
                                             const_cast<QImage*>(&metricsDevice()));
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  if (alignment) option.setAlignment(textAlignment(*alignment));
  out.layout->setTextOption(option);
  // The paragraph is as wide as its widest unwrapped line, up to the cell width.
  qreal natural = 0;
  // On a practically endless line only the separators break the text, which gives its natural
  // width. If that is 120 pixels in a 288-pixel cell, the second pass lays the paragraph out 120
  // wide and its lines align within those 120.
  layoutLines(*out.layout, 1e9, &natural);
  const qreal width = std::min<qreal>(natural, cellWidth);
  const qreal height = layoutLines(*out.layout, std::max<qreal>(width, 1.0), nullptr);
  out.width = int(width);
  out.height = int(height);
  return out;
}

// Gives the left edge of the whole paragraph. Right: start 288, cell 288 and text 100 give 476.
// Centre halves the space from `start` to the paper's right edge: start 0 and text 100 give 238.
int placeX(Alignment alignment, int start, double cellWidth, int textWidth) {
  switch (alignment) {
    case Alignment::left: return start;
    case Alignment::right: return start + int(cellWidth) - textWidth;
    case Alignment::center:
      return start + std::max(0, int(std::lround((ImageReceiptBuilder::receiptWidth - start - textWidth) / 2.0)));
  }
  return start;
}

}  // namespace

ImageReceiptBuilder::ImageReceiptBuilder(int receiptHeight, const CapabilityProfile& profile)
    : _generator(PaperSize::mm80, profile), _receiptHeight(receiptHeight) {}

QFont ImageReceiptBuilder::fontFor(const ReceiptTextStyle& style) {
  QFont font;
  font.setFamilies({style.fontFamily.isEmpty() ? QStringLiteral("Roboto") : style.fontFamily,
                    QStringLiteral("Noto Sans CJK SC")});
  font.setPointSizeF(std::max(1.0, style.fontSize));
  font.setWeight(QFont::Weight(std::clamp(style.fontWeight, 100, 900)));
  font.setUnderline(style.decoration == TextDecoration::underline);
  font.setOverline(style.decoration == TextDecoration::overline);
  font.setStrikeOut(style.decoration == TextDecoration::lineThrough);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

namespace {

constexpr int standardCanvasRows = 2048;
constexpr qsizetype canvasBytesPerLine = qsizetype(ImageReceiptBuilder::receiptWidth) * 4;
constexpr size_t standardCanvasBytes = size_t(canvasBytesPerLine) * standardCanvasRows;

// Canvas memory of the standard size is kept for the next receipt: fresh pages cost
// far more than clearing warm ones.
class CanvasMemory {
 public:
  // Returns a zeroed block, or null when calloc fails. The lock covers only the list; clearing
  // happens after the block has left it, so other threads need not wait.
  static void* take() {
    {
      QMutexLocker locker(&lock());
      if (!spare().isEmpty()) {
        void* memory = spare().takeLast();
        locker.unlock();
        std::memset(memory, 0, standardCanvasBytes);
        return memory;
      }
    }
    return std::calloc(standardCanvasBytes, 1);
  }
  // Takes ownership of the block, which must be standardCanvasBytes long because take() clears
  // that many bytes. At most two are kept.
  static void give(void* memory) {
    QMutexLocker locker(&lock());
    if (spare().size() < 2) {
      spare().append(memory);
    } else {
      std::free(memory);
    }
  }

 private:
  static QMutex& lock() {
    static QMutex mutex;
    return mutex;
  }
  // The kept blocks, freed when the program ends.
  struct Spare : QList<void*> {
    ~Spare() {
      for (void* memory : std::as_const(*this)) std::free(memory);
    }
  };
  static QList<void*>& spare() {
    static Spare list;
    return list;
  }
};

// A transparent canvas (all bytes zero) `height` rows tall.
QImage blankCanvas(int height) {
  const bool standard = height <= standardCanvasRows;
  void* memory = standard ? CanvasMemory::take() : std::calloc(size_t(canvasBytesPerLine) * size_t(height), 1);
  if (!memory) throw std::bad_alloc();
  // The image runs this when the last copy sharing the pixels goes. It must match the allocation:
  // standard canvases span all 2048 rows whatever height was asked, and only their blocks may go
  // back to CanvasMemory.
  QImageCleanupFunction release = standard ? [](void* data) { CanvasMemory::give(data); }
                                           : [](void* data) { std::free(data); };
  QImage image(static_cast<uchar*>(memory), ImageReceiptBuilder::receiptWidth, standard ? standardCanvasRows : height,
               canvasBytesPerLine, QImage::Format_ARGB32_Premultiplied, release, memory);
  image.setDotsPerMeterX(canvasDotsPerMeter);
  image.setDotsPerMeterY(canvasDotsPerMeter);
  return image;
}

}  // namespace

// Makes the rows above `bottom` paintable and keeps what is drawn. The height doubles from 2048,
// so bottom 5000 gives 8192; near INT_MAX the exact need is taken, as doubling would overflow.
void ImageReceiptBuilder::_ensureCanvas(int bottom) {
  const int needed = std::max(bottom, 1);
  if (!_canvas.isNull() && _canvas.height() >= needed) return;
  int capacity = _canvas.isNull() ? standardCanvasRows : _canvas.height();
  while (capacity < needed) capacity = capacity > INT_MAX / 2 ? needed : capacity * 2;
  QImage grown = blankCanvas(capacity);
  if (!_canvas.isNull()) {
    // Both images have the same bytes per line, so one copy puts the old rows at the top; the rows
    // below stay transparent.
    std::memcpy(grown.bits(), _canvas.constBits(), size_t(_canvas.sizeInBytes()));
  }
  _canvas = std::move(grown);
}

int ImageReceiptBuilder::_drawCell(const ReceiptLine& cell, bool advanceY) {
  // Checked before painting, so a rejected cell leaves the canvas and _y untouched.
  if (cell.exceedsPaper()) throw ReceiptBoundsError();
  const int start = int(cell.effectiveOffset() * receiptWidth);
  const double cellWidth = cell.effectiveWidth() * receiptWidth;
  const Alignment alignment = cell.effectiveAlignment();
  const ReceiptTextStyle style = cell.style();
  LaidText text = layOut(cell.text, style, cellWidth, alignment);
  const int x = placeX(alignment, start, cellWidth, text.width);
  _ensureCanvas(_y + text.height + 8);
  {
    // The painter must end before _moveY, which may move _canvas away into a part.
    QPainter p(&_canvas);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(style.color);
    text.layout->draw(&p, QPointF(x, _y));
  }
  if (advanceY) _moveY(text.height);
  return text.height;
}

// Cells share one top and the cursor moves once, by the tallest: heights 20, 45 and 20 advance 45.
// Moving after each cell could close the part in the middle of the row.
int ImageReceiptBuilder::writeRow(std::initializer_list<const ReceiptLine*> cells, bool advanceY) {
  int height = 0;
  for (const ReceiptLine* cell : cells) height = std::max(height, _drawCell(*cell, false));
  if (advanceY) _moveY(height);
  return height;
}

int ImageReceiptBuilder::write1OnBlack(const ReceiptLine& a) {
  if (a.exceedsPaper()) throw ReceiptBoundsError();
  const int start = int(a.effectiveOffset() * receiptWidth);
  const double cellWidth = a.effectiveWidth() * receiptWidth;
  const ReceiptTextStyle style = a.invertedStyle();
  // Without an alignment the wrapped lines keep Qt's default; the cell's alignment only places the
  // paragraph as a whole.
  LaidText text = layOut(a.text, style, cellWidth, std::nullopt);
  const int x = placeX(a.effectiveAlignment(), start, cellWidth, text.width);
  _ensureCanvas(_y + text.height + 8);
  {
    QPainter p(&_canvas);
    p.fillRect(QRect(0, _y, receiptWidth, text.height), Qt::black);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(style.color);
    text.layout->draw(&p, QPointF(x, _y));
  }
  _moveY(text.height);
  return text.height;
}

void ImageReceiptBuilder::drawDashedLine() {
  _moveY(4);
  // Must follow _moveY, which may have closed the canvas and left none to paint on.
  _ensureCanvas(_y + 8);
  {
    QPainter p(&_canvas);
    // Flat ends: a square cap would stretch each dash by the pen's width and close the gaps.
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::FlatCap));
    for (int x = 0; x < receiptWidth; x += 12) p.drawLine(x, _y, x + 8, _y);
  }
  _moveY(8);
}

void ImageReceiptBuilder::drawSolidLine(int verticalMargin, int width) {
  _moveY(verticalMargin);
  _ensureCanvas(_y + width + 8);
  {
    QPainter p(&_canvas);
    p.setPen(QPen(Qt::black, width));
    p.drawLine(0, _y, receiptWidth, _y);
  }
  _moveY(verticalMargin + width);
}

// Centres the picture: width 300 gives x = 138. One wider than the paper starts at 0 and is cut
// off at the right.
void ImageReceiptBuilder::_drawPicture(const QImage& picture) {
  const int x = std::max(0, int(std::lround((receiptWidth - picture.width()) / 2.0)));
  _ensureCanvas(_y + picture.height());
  {
    QPainter p(&_canvas);
    p.drawImage(x, _y, picture);
  }
  _moveY(picture.height());
}

// `maxWidth` is a fraction of the paper, capped at 1, and only shrinks: 0.5 limits the width to
// 288 and the height follows in proportion. Data that does not decode adds nothing and leaves _y
// alone.
void ImageReceiptBuilder::drawImage(const QString& base64, Alignment, std::optional<double> maxWidth) {
  const QImage decoded = QImage::fromData(QByteArray::fromBase64(base64.toLatin1()));
  if (decoded.isNull()) return;
  QImage picture = decoded;
  if (maxWidth) {
    const int limit = int(std::min(*maxWidth, 1.0) * receiptWidth);
    if (limit > 0 && picture.width() > limit) {
      picture = picture.scaledToWidth(limit, Qt::SmoothTransformation);
    }
  }
  _drawPicture(picture);
}

void ImageReceiptBuilder::drawQR(const QString& text, Alignment, double) {
  // The side is 0.4 of the paper, cut to 230 pixels, whatever size is passed.
  const QImage qr = renderQrImage(text, int(0.4 * receiptWidth));
  if (qr.isNull()) return;
  _drawPicture(qr);
}

// Moves the cursor without the height check; a part that is now tall enough is closed by the next
// _moveY or output call.
void ImageReceiptBuilder::moveY(int points) {
  _y += int(std::lround(points * ReceiptLine::pixelsPerPoint));
}

// With the default height of 2000 a part closes once _y passes 1600. The check follows the
// painting, so an element stays whole and a part can be taller than that.
void ImageReceiptBuilder::_moveY(int pixels) {
  _y += pixels;
  if (double(_y) > 0.8 * double(_receiptHeight)) _newCanvas();
}

// With _y at 0 no part is added, so repeated output calls give no empty parts.
void ImageReceiptBuilder::_newCanvas() {
  if (_y > 0) {
    // moveY may have run past the canvas, or none may exist yet; Part::view needs all _y rows to
    // be there.
    _ensureCanvas(_y);
    // The canvas itself becomes the part; the next element starts a fresh one.
    _parts.append(Part{std::move(_canvas), _y});
    _canvas = QImage();
  }
  _y = 0;
}

// Shares the pixels of `image` without copying them, so the view must not outlive the part.
QImage ImageReceiptBuilder::Part::view() const {
  return QImage(image.constBits(), image.width(), height, image.bytesPerLine(), image.format());
}

QList<QByteArray> ImageReceiptBuilder::getRawReceiptParts() {
  _newCanvas();
  QList<QByteArray> out;
  out.reserve(_parts.size());
  for (const Part& part : std::as_const(_parts)) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Light compression: receipts are mostly blank, so it costs little size and much time.
    part.view().save(&buffer, "PNG", 80);
    out.append(png);
  }
  return out;
}

QList<QImage> ImageReceiptBuilder::getReceiptParts() {
  _newCanvas();
  QList<QImage> out;
  out.reserve(_parts.size());
  for (const Part& part : std::as_const(_parts)) {
    QImage flat(part.image.width(), part.height, QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, part.view());
    // Copying a QImage that is still being painted on makes a deep copy, so the painter ends
    // before the append.
    p.end();
    out.append(flat);
  }
  return out;
}

QString ImageReceiptBuilder::receiptPartsAsBase64Png() {
  QString result;
  for (const QImage& part : getReceiptParts()) {
    QByteArray png;
    QBuffer device(&png);
    device.open(QIODevice::WriteOnly);
    part.save(&device, "PNG");
    // Each PNG is encoded by itself, so padding characters can stand between the parts.
    result += QString::fromLatin1(png.toBase64());
  }
  return result;
}

ReceiptBuffer ImageReceiptBuilder::build() {
  QByteArray bytes;
  _newCanvas();
  // The raster conversion lays transparent pixels on white itself.
  for (const Part& part : std::as_const(_parts)) bytes += _generator.image(part.view(), PosAlign::center);
  return ReceiptBuffer{_generator, bytes};
}
