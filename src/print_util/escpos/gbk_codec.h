#pragma once

#include <QByteArray>
#include <QString>

// Text encodings of the printer's text mode.
namespace PrinterText {

// GBK through the C library's converter; a character GBK lacks becomes "?".
QByteArray toGbk(QStringView text);

// A text row as the printer takes it, drawn as wide as the character grid counts it:
// wide characters in GBK inside the Chinese mode, every other character as one byte of
// code page 1252 outside it (the mode switches where the row needs it), so accented
// letters and signs such as "€" print one column wide. The row opens in the Chinese
// mode when `chinese`. Control characters become spaces, so text never acts as a
// command; a character neither table has becomes "?" (a full-width one where the grid
// counts two columns).
QByteArray toPrinterBytes(QStringView text, bool chinese);
// The same bytes appended to `out`.
void appendPrinterBytes(QByteArray& out, QStringView text, bool chinese);
// The bytes of a row of the character grid given as its cells' code points, 0 for the
// second half of a wide character (left out): the same bytes as the row's text gives.
void appendGridBytes(QByteArray& out, const char32_t* cells, qsizetype count, bool chinese);

// A piece of text placed on a row of the character grid: from `column` on, `columns` wide.
struct GridPiece {
  int column = 0;
  int columns = 0;
  QStringView text;
};
// The most bytes writePieceBytes writes for a row of `columns`.
constexpr qsizetype maxPieceBytes(int columns) { return 2 + qsizetype(columns) * 4; }
// Writes at `at` the bytes of a row of `columns` spaces with the pieces written into it: the
// same bytes appendGridBytes gives for that row, for pieces in column order that neither
// overlap nor leave the row and hold no surrogates. Gives the end of what it wrote.
char* writePieceBytes(char* at, const GridPiece* pieces, qsizetype count, int columns, bool chinese);
// Whether every piece is printable ASCII only (U+0020 … U+007E).
bool piecesArePlainAscii(const GridPiece* pieces, qsizetype count);
// The bytes writePieceBytes writes, without the Chinese mode, for pieces of printable ASCII only:
// exactly 2 + `columns`. Gives the end of what it wrote.
char* writePlainPieceBytes(char* at, const GridPiece* pieces, qsizetype count, int columns);
// Writes at `at` the bytes of `n` units each printable ASCII or a wide character inside the
// Chinese mode, as writePieceBytes writes them there: one byte or the GBK pair (two columns).
// Gives the end of what it wrote.
char* writeWideRunBytes(char* at, const char16_t* units, qsizetype n);

// Latin-1; a character outside it becomes "?".
QByteArray toLatin1(QStringView text);

}  // namespace PrinterText
