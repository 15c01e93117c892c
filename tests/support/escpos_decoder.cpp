/*
 * Turns a printer byte stream back into a list of events that tests can read: text lines, images,
 * QR data, cuts, feeds and the like. decodeEscPos walks the bytes once; style commands only change
 * the current state, while a line feed or a printing command appends an event. Text is collected
 * in segments, each decoded under the character mode in force when its bytes came, and joined at
 * the line feed. The DecodedReceipt methods then filter that event list, and images also rejoins
 * pictures sent in bands.
 */
#include "escpos_decoder.h"

#include <QStringDecoder>

#include <iconv.h>

namespace {

// Holds a reference, so the byte array must outlive the reader. at does no bounds check: call has
// first with the full length of the command.
struct Reader {
  const QByteArray& bytes;
  qsizetype pos = 0;

  bool has(qsizetype n) const { return pos + n <= bytes.size(); }
  int at(qsizetype offset) const { return uchar(bytes[pos + offset]); }
};

// The defaults are the state after a reset, which ESC @ restores by assigning a fresh Styles.
struct Styles {
  bool bold = false;
  bool underline = false;
  bool chinese = false;
  int table = 0;  // ESC t: 0 is the power-on table (code page 437)
  int align = 0;
  int width = 1;
  int height = 1;
};

// Single-byte tables through the C library's converter, as a printer would read them.
QString decodeTable(const QByteArray& raw, const char* codePage) {
  // The explicit little-endian name keeps iconv from writing a byte order mark ahead of each
  // character.
  iconv_t cd = iconv_open("UTF-16LE", codePage);
  if (cd == iconv_t(-1)) return QString::fromLatin1(raw);
  QString out;
  for (char c : raw) {
    char in[1] = {c};
    char16_t buf[2] = {};
    char* inPtr = in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(buf);
    size_t outLeft = sizeof buf;
    // Converting byte by byte confines a failure: an undefined byte becomes one replacement
    // character and the rest of the text still decodes.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) {
      out.append(QChar(0xFFFD));
    } else {
      out.append(QString::fromUtf16(buf, qsizetype((sizeof buf - outLeft) / 2)));
    }
  }
  iconv_close(cd);
  return out;
}

QString decodeText(const QByteArray& raw, bool chinese, int table) {
  if (chinese) {
    QStringDecoder gbk("GBK");
    return gbk(raw);
  }
  switch (table) {
    case 0: return decodeTable(raw, "CP437");
    case 16: return decodeTable(raw, "CP1252");
    default: return QString::fromLatin1(raw);
  }
}

QImage rasterImage(const QByteArray& bits, int rowBytes, int rows) {
  QImage image(rowBytes * 8, rows, QImage::Format_Grayscale8);
  image.fill(255);
  for (int y = 0; y < rows; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < rowBytes * 8; ++x) {
      // The highest bit is the leftmost dot and a set bit prints black. For x = 10 the byte is the
      // second of the row and the mask is 0x80 >> 2 = 0x20.
      if (uchar(bits[qsizetype(y) * rowBytes + x / 8]) & (0x80 >> (x % 8))) line[x] = 0;
    }
  }
  return image;
}

}  // namespace

QList<EscPosEvent> DecodedReceipt::ofKind(EscPosEvent::Kind kind) const {
  QList<EscPosEvent> out;
  for (const EscPosEvent& e : events) {
    if (e.kind == kind) out.append(e);
  }
  return out;
}

QStringList DecodedReceipt::lines() const {
  QStringList out;
  for (const EscPosEvent& e : ofKind(EscPosEvent::Kind::text)) {
    QString t = e.text;
    while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    out.append(t);
  }
  return out;
}

int DecodedReceipt::count(EscPosEvent::Kind kind) const { return int(ofKind(kind).size()); }

QList<QImage> DecodedReceipt::images() const {
  QList<QImage> out;
  bool previousRaster = false;
  for (const EscPosEvent& e : events) {
    if (e.kind != EscPosEvent::Kind::raster) {
      previousRaster = false;
      continue;
    }
    // Directly consecutive rasters of equal width count as one picture, so two bands of 24 rows
    // give one image of 48. Any other event between them, or another width, starts a new image.
    if (previousRaster && !out.isEmpty() && out.last().width() == e.image.width()) {
      QImage joined(e.image.width(), out.last().height() + e.image.height(), QImage::Format_Grayscale8);
      joined.fill(255);
      for (int y = 0; y < out.last().height(); ++y)
        memcpy(joined.scanLine(y), out.last().constScanLine(y), size_t(e.image.width()));
      for (int y = 0; y < e.image.height(); ++y)
        memcpy(joined.scanLine(out.last().height() + y), e.image.constScanLine(y), size_t(e.image.width()));
      out.last() = joined;
    } else {
      out.append(e.image);
    }
    previousRaster = true;
  }
  return out;
}

DecodedReceipt decodeEscPos(const QByteArray& bytes) {
  DecodedReceipt receipt;
  Reader r{bytes};
  Styles styles;
  QByteArray pending;   // the line's text bytes so far
  QByteArray segment;   // its bytes since the last change of mode
  QString lineText;     // the text of the segments before
  bool lineChinese = false;
  int lineColumns = 0;
  // Must run before the mode or table changes, since it decodes with the current styles. A segment
  // of one ASCII letter and one two-byte character adds 1 + 2 = 3 columns.
  auto flushSegment = [&] {
    if (segment.isEmpty()) return;
    if (styles.chinese) {
      // In the Chinese mode a byte from 0x80 up starts a two-byte character drawn double-width.
      for (qsizetype i = 0; i < segment.size(); ++i) {
        if (uchar(segment[i]) >= 0x80) {
          lineColumns += 2;
          ++i;
        } else {
          lineColumns += 1;
        }
      }
    } else {
      lineColumns += int(segment.size());
    }
    lineText += decodeText(segment, styles.chinese, styles.table);
    lineChinese = lineChinese || styles.chinese;
    segment.clear();
  };
  auto emitLine = [&] {
    flushSegment();
    EscPosEvent e;
    e.kind = EscPosEvent::Kind::text;
    e.raw = pending;
    e.text = lineText;
    e.columns = lineColumns;
    // Bold, alignment and size are those in force at the line's end; only the Chinese flag
    // remembers earlier segments.
    e.bold = styles.bold;
    e.underline = styles.underline;
    e.chinese = lineChinese;
    e.align = styles.align;
    e.width = styles.width;
    e.height = styles.height;
    receipt.events.append(e);
    pending.clear();
    lineText.clear();
    lineChinese = false;
    lineColumns = 0;
  };
  auto simple = [&](EscPosEvent::Kind kind, int count = 0, QByteArray raw = {}) {
    EscPosEvent e;
    e.kind = kind;
    e.count = count;
    e.raw = raw;
    receipt.events.append(e);
  };
  // Records the bytes and moves past them, so callers must not advance again.
  auto unknown = [&](qsizetype n) {
    simple(EscPosEvent::Kind::unknown, 0, bytes.mid(r.pos, n));
    r.pos += n;
  };

  while (r.pos < bytes.size()) {
    const int b = r.at(0);
    if (b == 0x0A) {
      emitLine();
      r.pos += 1;
    } else if (b == 0x1B && r.has(2)) {
      const int cmd = r.at(1);
      if (cmd == '@') {
        styles = Styles{};
        simple(EscPosEvent::Kind::init);
        r.pos += 2;
      } else if (cmd == 'E' && r.has(3)) {
        styles.bold = r.at(2) & 1;
        r.pos += 3;
      } else if (cmd == '-' && r.has(3)) {
        styles.underline = r.at(2) != 0 && r.at(2) != '0';
        r.pos += 3;
      } else if (cmd == 'a' && r.has(3)) {
        // The argument may be a binary number or an ASCII digit: 1 and '1' both give 1.
        styles.align = r.at(2) >= '0' ? r.at(2) - '0' : r.at(2);
        r.pos += 3;
      } else if (cmd == 'd' && r.has(3)) {
        simple(EscPosEvent::Kind::feed, r.at(2));
        r.pos += 3;
      } else if (cmd == 't' && r.has(3)) {
        flushSegment();
        styles.table = r.at(2);
        r.pos += 3;
      } else if (cmd == 'B' && r.has(4)) {
        simple(EscPosEvent::Kind::beep, r.at(2));
        r.pos += 4;
      } else if (cmd == 'p' && r.has(5)) {
        simple(EscPosEvent::Kind::drawer, 0, bytes.mid(r.pos, 5));
        r.pos += 5;
      } else {
        unknown(2);
      }
    } else if (b == 0x1D && r.has(2)) {
      const int cmd = r.at(1);
      if (cmd == '!' && r.has(3)) {
        // The high nibble is width and the low one height, each stored less one: 0x11 means double
        // both ways.
        styles.width = ((r.at(2) >> 4) & 0x0F) + 1;
        styles.height = (r.at(2) & 0x0F) + 1;
        r.pos += 3;
      } else if (cmd == 'V' && r.has(3)) {
        const int m = r.at(2);
        // Modes 65 and 66 carry an extra feed byte, which would otherwise be read as text.
        const qsizetype n = (m == 65 || m == 66) ? 4 : 3;
        simple(EscPosEvent::Kind::cut, m, bytes.mid(r.pos, n));
        r.pos += n;
      } else if (cmd == 'v' && r.has(8) && r.at(2) == '0') {
        // Sizes are little-endian, with the width in bytes: 48 means 384 dots.
        const int rowBytes = r.at(4) | (r.at(5) << 8);
        const int rows = r.at(6) | (r.at(7) << 8);
        const qsizetype size = qsizetype(rowBytes) * rows;
        // With the picture cut short, the whole remainder becomes one unknown event, so image bits
        // are not read as text or commands.
        if (!r.has(8 + size)) {
          unknown(bytes.size() - r.pos);
          continue;
        }
        EscPosEvent e;
        e.kind = EscPosEvent::Kind::raster;
        e.image = rasterImage(bytes.mid(r.pos + 8, size), rowBytes, rows);
        receipt.events.append(e);
        r.pos += 8 + size;
      } else if (cmd == '(' && r.has(5) && r.at(2) == 'k') {
        // The length counts from the byte after it, so the command takes 5 + len bytes. A length
        // of 8 leaves 5 data bytes after the three parameter bytes; functions other than 'P' are
        // skipped without an event.
        const int len = r.at(3) | (r.at(4) << 8);
        if (!r.has(5 + len) || len < 2) {
          unknown(bytes.size() - r.pos);
          continue;
        }
        const int fn = r.at(6);
        if (fn == 'P' && len >= 3) {
          EscPosEvent e;
          e.kind = EscPosEvent::Kind::qr;
          e.data = bytes.mid(r.pos + 8, len - 3);
          receipt.events.append(e);
        }
        r.pos += 5 + len;
      } else {
        unknown(2);
      }
    } else if (b == 0x1C && r.has(2)) {
      flushSegment();
      if (r.at(1) == '&') {
        styles.chinese = true;
      } else if (r.at(1) == '.') {
        styles.chinese = false;
      } else {
        unknown(2);
        continue;
      }
      r.pos += 2;
    } else {
      pending.append(char(b));
      segment.append(char(b));
      r.pos += 1;
    }
  }
  // Text without a closing line feed still becomes a line.
  if (!pending.isEmpty()) emitLine();
  return receipt;
}
