/*
 * Turns text lines, rules, feeds, pictures and QR codes into ESC/POS bytes, which are returned as
 * a new array, appended to the caller's buffer or written through a raw pointer. Text lines start
 * with one fixed-size head that sets all their styles again, so a line does not depend on the
 * styles of the one before it. Pictures and QR codes set their own alignment and go back to left
 * at the end.
 */
#include "print_util/escpos/esc_pos_generator.h"

#include "print_util/escpos/code_pages.h"
#include "print_util/escpos/gbk_codec.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// Printers take raster images in bands of bounded height.
constexpr int maxRasterBand = 2048;

// Keeps the low eight bits of each value, so a count such as 255 fits whether or not char is
// signed.
QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  out.reserve(qsizetype(values.size()));
  for (int v : values) out.append(char(v & 0xFF));
  return out;
}

}  // namespace

// The Latin table number is looked up once here, so text lines need no search through the profile.
EscPosGenerator::EscPosGenerator(PaperSize paper, const CapabilityProfile& profile)
    : _paper(paper), _profileName(profile.name), _latinTable(profile.tableOf(QStringLiteral("CP1252"))) {}

// A paper other than mm80 counts as the narrow one. 48 columns on 576 dots and 32 on 384 both make
// 12 dots a column.
int EscPosGenerator::charsPerLine() const { return _paper == PaperSize::mm80 ? 48 : 32; }

int EscPosGenerator::paperWidthDots() const { return _paper == PaperSize::mm80 ? 576 : 384; }

QByteArray EscPosGenerator::reset() const { return bytes({ESC, '@'}); }

QByteArray EscPosGenerator::_align(PosAlign align) { return bytes({ESC, 'a', int(align)}); }

QByteArray EscPosGenerator::text(QStringView line, const PosStyles& styles, int linesAfter,
                                 bool containsChinese, std::optional<int> maxCharsPerLine) const {
  QByteArray out;
  out.reserve(line.size() * 2 + 16);
  appendText(out, line, styles, linesAfter, containsChinese, maxCharsPerLine);
  return out;
}

namespace {

// Bold, underline, alignment, character size and the Latin code table of a text line, in one
// piece of this many bytes.
constexpr qsizetype textHeadSize = EscPosGenerator::TextHead::size;

// Fills textHeadSize bytes, which the caller must have made room for. Sizes are held to 1 to 8 and
// sent less one, width in the high four bits: width 2 and height 3 give 0x12.
void writeTextHead(char* at, const PosStyles& styles, int latinTable) {
  const int w = std::clamp(styles.width, 1, 8) - 1;
  const int h = std::clamp(styles.height, 1, 8) - 1;
  const char head[textHeadSize] = {EscPosGenerator::ESC, 'E', char(styles.bold ? 1 : 0),
                                   EscPosGenerator::ESC, '-', char(styles.underline ? 1 : 0),
                                   EscPosGenerator::ESC, 'a', char(int(styles.align) & 0xFF),
                                   EscPosGenerator::GS,  '!', char(((w << 4) | h) & 0xFF),
                                   EscPosGenerator::ESC, 't', char(latinTable & 0xFF)};
  std::memcpy(at, head, sizeof head);
}

}  // namespace

// The line is copied byte for byte without a check, so it must hold printable ASCII only; a
// control byte would reach the printer as a command.
void EscPosGenerator::appendAsciiText(QByteArray& out, std::string_view line, const PosStyles& styles) const {
  // The head, the Latin mode (FS .), the text and the line feed, in one step.
  const qsizetype at = out.size();
  const qsizetype length = qsizetype(line.size());
  out.resize(at + textHeadSize + 2 + length + 1);
  // Taken after the resize, which may move the storage.
  char* place = out.data() + at;
  writeTextHead(place, styles, _latinTable);
  place += textHeadSize;
  *place++ = FS;
  *place++ = '.';
  if (length > 0) std::memcpy(place, line.data(), std::size_t(length));
  place[length] = '\n';
}

void EscPosGenerator::appendGridText(QByteArray& out, const char32_t* cells, qsizetype count, const PosStyles& styles,
                                     bool containsChinese) const {
  const qsizetype at = out.size();
  out.resize(at + textHeadSize);
  writeTextHead(out.data() + at, styles, _latinTable);
  PrinterText::appendGridBytes(out, cells, count, containsChinese);
  out.append('\n');
}

// The limit counts UTF-16 units, not printed columns: 5 cuts "Noodles" to "Noodl". A missing or
// negative limit leaves the line whole. linesAfter comes on top of the line's own line feed.
void EscPosGenerator::appendText(QByteArray& out, QStringView line, const PosStyles& styles, int linesAfter,
                                 bool containsChinese, std::optional<int> maxCharsPerLine) const {
  const qsizetype at = out.size();
  out.resize(at + textHeadSize);
  writeTextHead(out.data() + at, styles, _latinTable);
  QStringView shown = line;
  if (maxCharsPerLine && *maxCharsPerLine >= 0 && shown.size() > *maxCharsPerLine) {
    shown = shown.left(*maxCharsPerLine);
  }
  PrinterText::appendPrinterBytes(out, shown, containsChinese);
  out.append('\n');
  if (linesAfter > 0) out += feed(linesAfter);
}

EscPosGenerator::TextHead EscPosGenerator::textHead(const PosStyles& styles) const {
  TextHead head;
  writeTextHead(head.bytes, styles, _latinTable);
  return head;
}

// Returns the first column, not the end of the row, so the caller can write over the spaces. The
// room needed is the head, two mode bytes, the columns and the line feed; columns must not be
// negative.
char* EscPosGenerator::openPlainLine(char* at, const TextHead& head, int columns) {
  // The bytes writePiecesText writes for a plain row without pieces: the head, the Latin mode,
  // the spaces and the line feed.
  std::memcpy(at, head.bytes, sizeof head.bytes);
  at += sizeof head.bytes;
  *at++ = FS;
  *at++ = '.';
  std::memset(at, ' ', std::size_t(columns));
  at[columns] = '\n';
  return at;
}

// Returns the place just after the line feed, so rows can be written one behind the other. With
// plainAscii the caller vouches for the pieces and the scan is skipped; Chinese rows take the
// general path regardless.
char* EscPosGenerator::writePiecesText(char* at, const TextHead& head, const PrinterText::GridPiece* pieces,
                                       qsizetype count, int columns, bool containsChinese, bool plainAscii) const {
  std::memcpy(at, head.bytes, sizeof head.bytes);
  at += sizeof head.bytes;
  if (!containsChinese && (plainAscii || PrinterText::piecesArePlainAscii(pieces, count))) {
    at = PrinterText::writePlainPieceBytes(at, pieces, count, columns);
  } else {
    at = PrinterText::writePieceBytes(at, pieces, count, columns, containsChinese);
  }
  *at++ = '\n';
  return at;
}

void EscPosGenerator::appendRule(QByteArray& out, char ch) const {
  char rule[64];
  const int n = std::min<int>(charsPerLine(), int(sizeof rule));
  std::memset(rule, ch, std::size_t(n));
  appendAsciiText(out, std::string_view(rule, std::size_t(n)));
}

QByteArray EscPosGenerator::hr(char ch, std::optional<int> length, int linesAfter) const {
  const int n = length.value_or(charsPerLine());
  return text(QString(n, QLatin1Char(ch)), PosStyles::plain(), linesAfter);
}

// The command has one byte for the count; without the clamp 300 would wrap to 44 instead of giving
// 255.
QByteArray EscPosGenerator::feed(int lines) const {
  return bytes({ESC, 'd', std::clamp(lines, 0, 255)});
}

void EscPosGenerator::appendFeed(QByteArray& out, int lines) const {
  const qsizetype at = out.size();
  out.resize(at + feedBytes);
  writeFeed(out.data() + at, lines);
}

// The cutter sits beyond the print head, so without the feed the cut would go through the last
// printed lines.
QByteArray EscPosGenerator::cut() const { return feed(5) + bytes({GS, 'V', '0'}); }

QByteArray EscPosGenerator::beep(int times) const {
  if (times <= 0) return {};
  return bytes({ESC, 'B', std::min(times, 9), 3});
}

QByteArray EscPosGenerator::drawer() const { return bytes({ESC, 'p', 48, 51, 48}); }

// Packs eight dots to a byte, leftmost in the highest bit, each row padded to whole bytes. A
// picture 10 wide takes 2 bytes a row, and its last dot is 0x40 in the second.
QByteArray EscPosGenerator::rasterBits(const QImage& source, int* bytesPerRow) {
  // Read premultiplied pixels as laid on white paper: c + (255 - alpha) per channel.
  const QImage pixels = source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_RGB32
                            ? source
                            : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const bool opaque = pixels.format() == QImage::Format_RGB32;
  const int width = pixels.width();
  const int height = pixels.height();
  const int rowBytes = (width + 7) / 8;
  QByteArray bits(qsizetype(rowBytes) * height, '\0');
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    auto* dst = reinterpret_cast<uchar*>(bits.data()) + qsizetype(y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const QRgb p = src[x];
      if (!opaque && qAlpha(p) == 0) continue;
      const int paper = opaque ? 0 : 255 - qAlpha(p);
      // The weights add up to 32, so gray stays within 0 to 255. Black at alpha 128 gets 127 of
      // paper and prints; at alpha 127 it reaches 128 and stays white.
      const int gray = ((qRed(p) + paper) * 11 + (qGreen(p) + paper) * 16 + (qBlue(p) + paper) * 5) / 32;
      if (gray < 128) dst[x >> 3] |= uchar(0x80 >> (x & 7));
    }
  }
  if (bytesPerRow) *bytesPerRow = rowBytes;
  return bits;
}

QByteArray EscPosGenerator::image(const QImage& source, PosAlign align) const {
  if (source.isNull() || source.width() <= 0 || source.height() <= 0) return {};
  int rowBytes = 0;
  const QByteArray bits = rasterBits(source, &rowBytes);
  const int height = source.height();
  QByteArray out = _align(align);
  // Each band carries its own header with width in bytes and height in rows, low byte first. A
  // picture of 5000 rows goes out as 2048, 2048 and 904.
  for (int top = 0; top < height; top += maxRasterBand) {
    const int band = std::min(maxRasterBand, height - top);
    out += bytes({GS, 'v', '0', 0, rowBytes & 0xFF, (rowBytes >> 8) & 0xFF, band & 0xFF,
                  (band >> 8) & 0xFF});
    out += bits.mid(qsizetype(top) * rowBytes, qsizetype(band) * rowBytes);
  }
  out += _align(PosAlign::left);
  return out;
}

QByteArray EscPosGenerator::qrcode(const QByteArray& data, PosAlign align, int moduleSize,
                                   QrCorrection correction) const {
  QByteArray out;
  appendQrcode(out, data, align, moduleSize, correction);
  return out;
}

void EscPosGenerator::appendQrcode(QByteArray& out, QByteArrayView data, PosAlign align, int moduleSize,
                                   QrCorrection correction) const {
  // The length counts the three bytes '1', 'P', '0' as well as the data: 300 bytes give 303, sent
  // as 47 and 1.
  const int len = int(data.size()) + 3;
  const char head[] = {ESC, 'a', char(int(align) & 0xFF),
                       GS, '(', 'k', 4, 0, '1', 'A', '2', 0,  // model 2
                       GS, '(', 'k', 3, 0, '1', 'C', char(std::clamp(moduleSize, 1, 16)),
                       GS, '(', 'k', 3, 0, '1', 'E', char(int(correction) & 0xFF),
                       GS, '(', 'k', char(len & 0xFF), char((len >> 8) & 0xFF), '1', 'P', '0'};
  // Printing takes the symbol stored by the command before, so this must follow the data.
  const char tail[] = {GS, '(', 'k', 3, 0, '1', 'Q', '0',  // print
                       ESC, 'a', char(int(PosAlign::left))};
  out.append(head, qsizetype(sizeof head));
  out.append(data);
  out.append(tail, qsizetype(sizeof tail));
}
