#pragma once

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Runs of UTF-16 code units as the printer's text mode sees them, eight units a step where the
// processor has 128-bit integer vectors.
namespace TextRuns {

constexpr bool isPlainAscii(char16_t unit) { return unit >= 0x20 && unit < 0x7F; }

// The first place at or after `from` whose unit is not printable ASCII (U+0020 … U+007E); `n`
// when there is none.
inline qsizetype plainAsciiEnd(const char16_t* units, qsizetype from, qsizetype n) {
  qsizetype k = from;
#if defined(__SSE2__)
  const __m128i low = _mm_set1_epi16(0x20);
  const __m128i span = _mm_set1_epi16(0x7E - 0x20);
  for (; k + 8 <= n; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
    // unit - 0x20 above 0x5E (unsigned) leaves the range.
    const __m128i above = _mm_subs_epu16(_mm_sub_epi16(v, low), span);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF) break;
  }
  // The last units of a text of eight or more, when the steps above ran to its end: in one step
  // over the eight that end it.
  if (k < n && k + 8 > n && n - from >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + n - 8));
    const __m128i above = _mm_subs_epu16(_mm_sub_epi16(v, low), span);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) == 0xFFFF) return n;
  }
#endif
  while (k < n && isPlainAscii(units[k])) ++k;
  return k;
}

// The first place at or after `from` whose unit is U+2000 or above or a line feed; `n` when
// there is none.
inline qsizetype narrowLineEnd(const char16_t* units, qsizetype from, qsizetype n) {
  qsizetype k = from;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi16(0x1FFF);
  const __m128i feed = _mm_set1_epi16(0x0A);
  for (; k + 8 <= n; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
    const __m128i above = _mm_subs_epu16(v, top);  // 0 for units up to U+1FFF
    const int narrow = _mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128()));
    const int feeds = _mm_movemask_epi8(_mm_cmpeq_epi16(v, feed));
    if ((narrow & ~feeds) != 0xFFFF) break;
  }
#endif
  while (k < n && units[k] < 0x2000 && units[k] != u'\n') ++k;
  return k;
}

// The first place at or after `from` whose unit is U+2000 or above; `n` when there is none.
inline qsizetype narrowEnd(const char16_t* units, qsizetype from, qsizetype n) {
  qsizetype k = from;
#if defined(__SSE2__)
  const __m128i top = _mm_set1_epi16(0x1FFF);
  for (; k + 8 <= n; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
    const __m128i above = _mm_subs_epu16(v, top);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, _mm_setzero_si128())) != 0xFFFF) break;
  }
#endif
  while (k < n && units[k] < 0x2000) ++k;
  return k;
}

// The first place at or after `from` holding `unit`; `n` when there is none.
inline qsizetype find(const char16_t* units, qsizetype from, qsizetype n, char16_t unit) {
  qsizetype k = from;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(short(unit));
  for (; k + 8 <= n; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted)) != 0) break;
  }
#endif
  while (k < n && units[k] != unit) ++k;
  return k;
}

// Copies `n` code units known to be below U+0100 as one byte each.
inline void narrowCopy(char* out, const char16_t* units, qsizetype n) {
  qsizetype k = 0;
#if defined(__SSE2__)
  for (; k + 8 <= n; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(v, v));
  }
  // The rest of eight or more units: the eight that end them, again over what is written.
  if (k < n && n >= 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + n - 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 8), _mm_packus_epi16(v, v));
    return;
  }
#endif
  for (; k < n; ++k) out[k] = char(units[k]);
}

}  // namespace TextRuns
