#include "print_util/escpos/gbk_codec.h"

#include "print_util/builder/line.h"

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

QByteArray toPrinterBytes(QStringView text, bool chinese) {
  thread_local GbkConverter converter;
  static const QByteArray chineseOn("\x1C&", 2);
  static const QByteArray chineseOff("\x1C.", 2);
  static const QByteArray wideQuestionMark("\xA3\xBF", 2);  // full-width "？"
  QByteArray out;
  out.reserve(text.size() * 2 + 8);
  out += chinese ? chineseOn : chineseOff;
  bool inChinese = chinese;
  forEachCodePoint(text, [&](char32_t cp, int) {
    if (cp < 0x80) {
      // ASCII reads the same in both modes; control characters become spaces.
      out.append(cp < 0x20 || cp == 0x7F ? ' ' : char(cp));
      return true;
    }
    if (isDoubleWidthCodePoint(cp)) {
      QByteArray gbk;
      if (!converter.valid() || !converter.append(cp, gbk) || gbk.size() != 2) gbk = wideQuestionMark;
      if (!inChinese) {
        out += chineseOn;
        inChinese = true;
      }
      out += gbk;
      return true;
    }
    const int byte = CodePage1252::byteOf(cp);
    if (byte < 0) {
      out.append(cp < 0xA0 ? ' ' : '?');
      return true;
    }
    if (inChinese) {
      out += chineseOff;
      inChinese = false;
    }
    out.append(char(byte));
    return true;
  });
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
