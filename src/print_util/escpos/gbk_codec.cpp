#include "print_util/escpos/gbk_codec.h"

#include "print_util/builder/line.h"
#include "print_util/escpos/text_runs.h"

#include <QHash>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// One converter per thread: iconv descriptors carry state and are not shared.
class GbkConverter {
 public:
  GbkConverter() : _cd(iconv_open("GBK", "UTF-32LE")) {}
  ~GbkConverter() {
    if (_cd != iconv_t(-1)) iconv_close(_cd);
  }
  GbkConverter(const GbkConverter&) = delete;
  GbkConverter& operator=(const GbkConverter&) = delete;

  bool valid() const { return _cd != iconv_t(-1); }

  // Appends the GBK bytes of one code point; false when GBK has no such character.
  bool append(char32_t cp, QByteArray& out) {
    char in[4] = {char(cp & 0xFF), char((cp >> 8) & 0xFF), char((cp >> 16) & 0xFF),
                  char((cp >> 24) & 0xFF)};
    char buf[8];
    char* inPtr = in;
    size_t inLeft = sizeof in;
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    iconv(_cd, nullptr, nullptr, nullptr, nullptr);
    const size_t rc = iconv(_cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (rc == size_t(-1)) return false;
    out.append(buf, qsizetype(sizeof buf - outLeft));
    return true;
  }

 private:
  iconv_t _cd;
};

}  // namespace

namespace PrinterText {

QByteArray toGbk(QStringView text) {
  thread_local GbkConverter converter;
  QByteArray out;
  out.reserve(text.size() * 2);
  forEachCodePoint(text, [&](char32_t cp, int) {
    if (cp < 0x80) {
      out.append(char(cp));
    } else if (!converter.valid() || !converter.append(cp, out)) {
      out.append('?');
    }
    return true;
  });
  return out;
}

namespace {

// The two GBK bytes of a wide character, asked of the converter once per character and thread
// (a receipt names the same few dishes on every line); 0 when GBK has none.
quint16 gbkPairOf(char32_t cp) {
  // The last character seen in each of 1024 places, before the table of all seen.
  struct Recent {
    char32_t cp = 0;
    quint16 pair = 0;
  };
  thread_local Recent recent[1024];
  Recent& place = recent[cp & 1023];
  if (place.cp == cp && cp != 0) return place.pair;
  thread_local GbkConverter converter;
  thread_local QHash<char32_t, quint16> known;
  const auto it = known.constFind(cp);
  if (it != known.constEnd()) {
    place = Recent{cp, *it};
    return *it;
  }
  QByteArray gbk;
  quint16 pair = 0;
  if (converter.valid() && converter.append(cp, gbk) && gbk.size() == 2) {
    pair = quint16((uchar(gbk[0]) << 8) | uchar(gbk[1]));
  }
  known.insert(cp, pair);
  place = Recent{cp, pair};
  return pair;
}

bool isPlainAscii(char32_t c) { return c >= 0x20 && c < 0x7F; }

const char chineseOn[] = "\x1C&";
const char chineseOff[] = "\x1C.";

// The most bytes one code point becomes: a mode switch and a two-byte character.
constexpr qsizetype maxBytesPerCodePoint = 4;

// Writes the printer bytes of one code point at `p` (at most maxBytesPerCodePoint).
inline void encodeCodePoint(char*& p, char32_t cp, bool& inChinese) {
  if (cp < 0x80) {
    // Printable ASCII reads the same in both modes; control characters become spaces.
    *p++ = isPlainAscii(cp) ? char(cp) : ' ';
  } else if (isDoubleWidthCodePoint(cp)) {
    const quint16 pair = gbkPairOf(cp);
    if (!inChinese) {
      *p++ = chineseOn[0];
      *p++ = chineseOn[1];
      inChinese = true;
    }
    if (pair == 0) {
      *p++ = '\xA3';  // full-width "？"
      *p++ = '\xBF';
    } else {
      *p++ = char(pair >> 8);
      *p++ = char(pair & 0xFF);
    }
  } else if (const int byte = CodePage1252::byteOf(cp); byte < 0) {
    *p++ = cp < 0xA0 ? ' ' : '?';
  } else {
    if (inChinese) {
      *p++ = chineseOff[0];
      *p++ = chineseOff[1];
      inChinese = false;
    }
    *p++ = char(byte);
  }
}

// Room for the opening mode and `units` code points at the end of `out`; gives where to write.
char* makeRoom(QByteArray& out, qsizetype units, bool chinese) {
  const qsizetype at = out.size();
  out.resize(at + 2 + units * maxBytesPerCodePoint);
  char* p = out.data() + at;
  const char* mode = chinese ? chineseOn : chineseOff;
  *p++ = mode[0];
  *p++ = mode[1];
  return p;
}

void finish(QByteArray& out, const char* end) { out.resize(end - out.constData()); }

}  // namespace

void appendPrinterBytes(QByteArray& out, QStringView text, bool chinese) {
  const char16_t* const units = text.utf16();
  const qsizetype n = text.size();
  char* p = makeRoom(out, n, chinese);
  bool inChinese = chinese;
  for (qsizetype i = 0; i < n;) {
    // A run of printable ASCII (most of a receipt) reads the same in both modes: copied whole.
    if (isPlainAscii(units[i])) {
      *p++ = char(units[i++]);
      continue;
    }
    char32_t cp = units[i];
    int length = 1;
    if (QChar::isHighSurrogate(units[i]) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
      cp = QChar::surrogateToUcs4(units[i], units[i + 1]);
      length = 2;
    }
    i += length;
    encodeCodePoint(p, cp, inChinese);
  }
  finish(out, p);
}

void appendGridBytes(QByteArray& out, const char32_t* cells, qsizetype count, bool chinese) {
  char* p = makeRoom(out, count, chinese);
  bool inChinese = chinese;
  for (qsizetype i = 0; i < count; ++i) {
    char32_t cp = cells[i];
    if (cp == 0) continue;
    if (cp < 0x10000 && QChar::isHighSurrogate(char16_t(cp))) {
      // A lone high half followed by a lone low half reads as their pair, as in the row's text.
      qsizetype next = i + 1;
      while (next < count && cells[next] == 0) ++next;
      if (next < count && cells[next] < 0x10000 && QChar::isLowSurrogate(char16_t(cells[next]))) {
        cp = QChar::surrogateToUcs4(char16_t(cp), char16_t(cells[next]));
        i = next;
      }
    }
    encodeCodePoint(p, cp, inChinese);
  }
  finish(out, p);
}

char* writePieceBytes(char* p, const GridPiece* pieces, qsizetype count, int columns, bool chinese) {
  // A row of printable ASCII only (most rows): its spaces, each piece copied over them.
  if (!chinese && piecesArePlainAscii(pieces, count)) return writePlainPieceBytes(p, pieces, count, columns);
  const char* mode = chinese ? chineseOn : chineseOff;
  *p++ = mode[0];
  *p++ = mode[1];
  bool inChinese = chinese;
  int column = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const GridPiece& piece = pieces[i];
    // Spaces read the same in both modes.
    if (piece.column > column) {
      std::memset(p, ' ', std::size_t(piece.column - column));
      p += piece.column - column;
    }
    const char16_t* units = piece.text.utf16();
    const qsizetype n = piece.text.size();
    for (qsizetype k = 0; k < n;) {
      // Printable ASCII reads the same in both modes: copied a run at a time.
      const qsizetype run = TextRuns::plainAsciiEnd(units, k, n);
      TextRuns::narrowCopy(p, units + k, run - k);
      p += run - k;
      k = run;
      if (k < n) encodeCodePoint(p, units[k++], inChinese);
    }
    column = piece.column + piece.columns;
  }
  if (columns > column) {
    std::memset(p, ' ', std::size_t(columns - column));
    p += columns - column;
  }
  return p;
}

char* writeWideRunBytes(char* p, const char16_t* units, qsizetype n) {
  // Such runs are short (a dish's name): a unit at a time.
  bool inChinese = true;
  for (qsizetype k = 0; k < n; ++k) {
    if (units[k] < 0x80) {
      *p++ = char(units[k]);
    } else {
      encodeCodePoint(p, units[k], inChinese);
    }
  }
  return p;
}

bool piecesArePlainAscii(const GridPiece* pieces, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype n = pieces[i].text.size();
    if (TextRuns::plainAsciiEnd(pieces[i].text.utf16(), 0, n) != n) return false;
  }
  return true;
}

char* writePlainPieceBytes(char* p, const GridPiece* pieces, qsizetype count, int columns) {
  *p++ = chineseOff[0];
  *p++ = chineseOff[1];
  std::memset(p, ' ', std::size_t(columns));
  for (qsizetype i = 0; i < count; ++i) {
    TextRuns::narrowCopy(p + pieces[i].column, pieces[i].text.utf16(), pieces[i].text.size());
  }
  return p + columns;
}

QByteArray toPrinterBytes(QStringView text, bool chinese) {
  QByteArray out;
  out.reserve(text.size() * 2 + 8);
  appendPrinterBytes(out, text, chinese);
  return out;
}

QByteArray toLatin1(QStringView text) {
  QByteArray out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](char32_t cp, int) {
    out.append(cp <= 0xFF ? char(cp) : '?');
    return true;
  });
  return out;
}

}  // namespace PrinterText
