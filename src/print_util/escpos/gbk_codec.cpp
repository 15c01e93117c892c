#include "print_util/escpos/gbk_codec.h"

#include "print_util/builder/line.h"

#include <QHash>

#include <cerrno>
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
  thread_local GbkConverter converter;
  thread_local QHash<char32_t, quint16> known;
  const auto it = known.constFind(cp);
  if (it != known.constEnd()) return *it;
  QByteArray gbk;
  quint16 pair = 0;
  if (converter.valid() && converter.append(cp, gbk) && gbk.size() == 2) {
    pair = quint16((uchar(gbk[0]) << 8) | uchar(gbk[1]));
  }
  known.insert(cp, pair);
  return pair;
}

bool isPlainAscii(char16_t c) { return c >= 0x20 && c < 0x7F; }

}  // namespace

void appendPrinterBytes(QByteArray& out, QStringView text, bool chinese) {
  const char* const chineseOn = "\x1C&";
  const char* const chineseOff = "\x1C.";
  out.append(chinese ? chineseOn : chineseOff, 2);
  bool inChinese = chinese;
  const char16_t* const units = text.utf16();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    // A run of printable ASCII (most of a receipt) reads the same in both modes: copied whole.
    qsizetype end = i;
    while (end < n && isPlainAscii(units[end])) ++end;
    if (end > i) {
      const qsizetype at = out.size();
      out.resize(at + (end - i));
      char* place = out.data() + at;
      for (qsizetype k = i; k < end; ++k) *place++ = char(units[k]);
      i = end;
      continue;
    }
    char32_t cp = units[i];
    int length = 1;
    if (QChar::isHighSurrogate(units[i]) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
      cp = QChar::surrogateToUcs4(units[i], units[i + 1]);
      length = 2;
    }
    i += length;
    if (cp < 0x80) {
      // Control characters become spaces.
      out.append(' ');
    } else if (isDoubleWidthCodePoint(cp)) {
      const quint16 pair = gbkPairOf(cp);
      if (!inChinese) {
        out.append(chineseOn, 2);
        inChinese = true;
      }
      if (pair == 0) {
        out.append("\xA3\xBF", 2);  // full-width "？"
      } else {
        out.append(char(pair >> 8));
        out.append(char(pair & 0xFF));
      }
    } else if (const int byte = CodePage1252::byteOf(cp); byte < 0) {
      out.append(cp < 0xA0 ? ' ' : '?');
    } else {
      if (inChinese) {
        out.append(chineseOff, 2);
        inChinese = false;
      }
      out.append(char(byte));
    }
  }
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
