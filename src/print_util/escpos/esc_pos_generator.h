#pragma once

#include "print_util/escpos/capability_profile.h"
#include "print_util/escpos/gbk_codec.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <string_view>

enum class PaperSize { mm58, mm80 };
enum class PosAlign { left = 0, center = 1, right = 2 };

// Character size multipliers of the printer's text mode (1 = normal).
struct PosStyles {
  bool bold = false;
  bool underline = false;
  PosAlign align = PosAlign::left;
  int width = 1;   // 1 … 8
  int height = 1;  // 1 … 8

  static PosStyles plain() { return {}; }
};

enum class QrCorrection { L = 48, M = 49, Q = 50, H = 51 };

// Builds ESC/POS command bytes. It keeps no printer state between calls, so every
// text line carries its own style commands; a copy is as good as the original.
class EscPosGenerator {
 public:
  // Bytes of the commands, for readers of the stream.
  static constexpr char ESC = 0x1B;
  static constexpr char GS = 0x1D;
  static constexpr char FS = 0x1C;

  explicit EscPosGenerator(PaperSize paper = PaperSize::mm80,
                           const CapabilityProfile& profile = CapabilityProfile::load());

  PaperSize paperSize() const { return _paper; }
  const QString& profileName() const { return _profileName; }
  // Characters of the normal font on one line of the paper.
  int charsPerLine() const;
  // Printable width in dots.
  int paperWidthDots() const;

  // ESC @: initialise (restores the default code table, font and styles).
  QByteArray reset() const;

  // One text line ending in a line feed. It selects the Latin code table (code page
  // 1252) first, then sends wide characters in GBK inside the printer's Chinese mode
  // and every other character in that table (see PrinterText::toPrinterBytes); the
  // line opens in the Chinese mode when `containsChinese`.
  QByteArray text(QStringView line, const PosStyles& styles = PosStyles::plain(), int linesAfter = 0,
                  bool containsChinese = false, std::optional<int> maxCharsPerLine = {}) const;
  // The same bytes appended to `out`.
  void appendText(QByteArray& out, QStringView line, const PosStyles& styles = PosStyles::plain(),
                  int linesAfter = 0, bool containsChinese = false, std::optional<int> maxCharsPerLine = {}) const;

  // The same bytes, for a line of printable ASCII only (U+0020 … U+007E, one byte each),
  // without a Chinese mode to open.
  void appendAsciiText(QByteArray& out, std::string_view line, const PosStyles& styles = PosStyles::plain()) const;

  // The same bytes, for a row of the character grid given as its cells' code points (0 for
  // the second half of a wide character; see PrinterText::appendGridBytes).
  void appendGridText(QByteArray& out, const char32_t* cells, qsizetype count, const PosStyles& styles,
                      bool containsChinese) const;

  // The style commands a text line opens with (bold, underline, alignment, character size, the
  // Latin code table), made once for the lines of one style.
  struct TextHead {
    static constexpr qsizetype size = 15;
    char bytes[size];
  };
  TextHead textHead(const PosStyles& styles) const;
  // The bytes of a text line of `columns` columns of printable ASCII only.
  static constexpr qsizetype plainLineBytes(int columns) { return TextHead::size + 2 + columns + 1; }
  // Writes at `at` the plainLineBytes(columns) bytes of such a line of spaces opened by `head`;
  // gives the place of its first column, where the line's text is then copied.
  static char* openPlainLine(char* at, const TextHead& head, int columns);
  // The most bytes writePiecesText writes for a row of `columns`.
  static constexpr qsizetype maxPiecesTextBytes(int columns) {
    return TextHead::size + PrinterText::maxPieceBytes(columns) + 1;
  }
  // Writes at `at` the bytes of one text line for a row of `columns` spaces with the pieces
  // written into it (pieces in column order that neither overlap nor leave the row and hold no
  // surrogates; see PrinterText::writePieceBytes), opened by `head`. `plainAscii` tells that
  // every piece is known to be printable ASCII. Gives the end of what it wrote.
  char* writePiecesText(char* at, const TextHead& head, const PrinterText::GridPiece* pieces, qsizetype count,
                        int columns, bool containsChinese, bool plainAscii) const;

  // A horizontal rule of `ch` across the paper.
  QByteArray hr(char ch = '-', std::optional<int> length = {}, int linesAfter = 0) const;
  // The bytes of hr(ch) appended to `out` (`ch` printable ASCII).
  void appendRule(QByteArray& out, char ch) const;

  // ESC d n: feeds n lines (0 … 255).
  QByteArray feed(int lines) const;
  // The same bytes appended to `out`.
  void appendFeed(QByteArray& out, int lines) const;
  // The same bytes, feedBytes of them, written at `at`; gives their end.
  static constexpr qsizetype feedBytes = 3;
  static char* writeFeed(char* at, int lines) {
    at[0] = ESC;
    at[1] = 'd';
    at[2] = char(lines < 0 ? 0 : lines > 255 ? 255 : lines);
    return at + feedBytes;
  }

  // Feeds five lines, then a full cut.
  QByteArray cut() const;

  // ESC B: sounds the buzzer n times (nothing for n <= 0, at most 9).
  QByteArray beep(int times) const;

  // ESC p on drawer pin 2, as network printers take it: 27 112 48 51 48.
  QByteArray drawer() const;

  // GS v 0 raster image, dark pixels printed; transparent pixels count as white.
  QByteArray image(const QImage& image, PosAlign align = PosAlign::center) const;

  // The printer's own QR command (GS ( k, model 2).
  QByteArray qrcode(const QByteArray& data, PosAlign align = PosAlign::center, int moduleSize = 4,
                    QrCorrection correction = QrCorrection::L) const;
  // The same bytes appended to `out`.
  void appendQrcode(QByteArray& out, QByteArrayView data, PosAlign align = PosAlign::center, int moduleSize = 4,
                    QrCorrection correction = QrCorrection::L) const;

  // Converts an image to packed 1-bit rows (most significant bit first, 1 = black).
  static QByteArray rasterBits(const QImage& image, int* bytesPerRow);

 private:
  static QByteArray _align(PosAlign align);

  PaperSize _paper;
  QString _profileName;
  int _latinTable;
};
