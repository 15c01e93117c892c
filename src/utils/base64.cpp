#include "utils/base64.h"

#include <array>
#include <cstdint>

namespace {

constexpr uint8_t kInvalid = 0xff;
constexpr uint8_t kPad = 0xfe;

constexpr std::array<uint8_t, 256> _table() {
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (uint8_t i = 0; i < 64; ++i) t[uint8_t(alphabet[i])] = i;
  t[uint8_t('=')] = kPad;
  return t;
}

constexpr std::array<uint8_t, 256> kTable = _table();

}  // namespace

std::optional<QByteArray> decodeBase64(QByteArrayView text) {
  const auto* in = reinterpret_cast<const uint8_t*>(text.data());
  qsizetype size = text.size();
  // Padding: up to two signs at the end, and only where they complete a group of four.
  qsizetype pads = 0;
  while (pads < size && in[size - 1 - pads] == '=') ++pads;
  if (pads > 0 && (pads > 2 || size % 4 != 0)) return std::nullopt;
  size -= pads;
  // One sign left over in the last group carries no whole byte: it is dropped, as Qt does.
  QByteArray out((size * 3) / 4, Qt::Uninitialized);
  auto* o = reinterpret_cast<uint8_t*>(out.data());
  qsizetype i = 0;
  for (; i + 4 <= size; i += 4) {
    const uint8_t a = kTable[in[i]], b = kTable[in[i + 1]], c = kTable[in[i + 2]], d = kTable[in[i + 3]];
    if ((a | b | c | d) & 0xc0) return std::nullopt;
    const uint32_t v = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | d;
    *o++ = uint8_t(v >> 16);
    *o++ = uint8_t(v >> 8);
    *o++ = uint8_t(v);
  }
  uint32_t v = 0;
  const qsizetype rest = size - i;
  for (qsizetype k = 0; k < rest; ++k) {
    const uint8_t x = kTable[in[i + k]];
    if (x & 0xc0) return std::nullopt;
    v = (v << 6) | x;
  }
  if (rest == 2) {
    *o++ = uint8_t(v >> 4);
  } else if (rest == 3) {
    *o++ = uint8_t(v >> 10);
    *o++ = uint8_t(v >> 2);
  }
  out.truncate(qsizetype(o - reinterpret_cast<uint8_t*>(out.data())));
  return out;
}
