#pragma once

// The single-byte code table our printers are switched to for Latin text: Windows
// code page 1252 (Latin-1 plus the typographic signs in 0x80 … 0x9F).
namespace CodePage1252 {

// The table number of code page 1252 in the printers' ESC t command.
inline constexpr int escPosTable = 16;

// The byte of `cp` in code page 1252, or -1 when the page has no such character.
// Control characters have no byte: text never carries commands to the printer.
constexpr int byteOf(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return int(cp);
  if (cp >= 0xA0 && cp <= 0xFF) return int(cp);
  switch (cp) {
    case 0x20AC: return 0x80;  // €
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;  // …
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x02C6: return 0x88;
    case 0x2030: return 0x89;
    case 0x0160: return 0x8A;
    case 0x2039: return 0x8B;
    case 0x0152: return 0x8C;
    case 0x017D: return 0x8E;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;  // •
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x02DC: return 0x98;
    case 0x2122: return 0x99;  // ™
    case 0x0161: return 0x9A;
    case 0x203A: return 0x9B;
    case 0x0153: return 0x9C;
    case 0x017E: return 0x9E;
    case 0x0178: return 0x9F;
    default: return -1;
  }
}

}  // namespace CodePage1252
