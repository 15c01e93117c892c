/*
 * Turns recorded builder calls into short texts that layout tests can compare, search and diff.
 */
#include "recording_builder.h"

QString RecordingBuilder::Row::summary() const {
  if (op == QLatin1String("moveY") || op == QLatin1String("solid")) return op + QLatin1Char(' ') + QString::number(number);
  if (op == QLatin1String("qr")) return QStringLiteral("qr ") + data;
  if (op == QLatin1String("image") || op == QLatin1String("dashed")) return op;
  QStringList texts;
  for (const ReceiptLine& cell : cells) texts.append(cell.text);
  return texts.join(QStringLiteral(" | "));
}

QStringList RecordingBuilder::summaries() const {
  QStringList out;
  for (const Row& row : rows) out.append(row.summary());
  return out;
}

QStringList RecordingBuilder::texts() const {
  QStringList out;
  for (const Row& row : rows) {
    // Rows without cells, such as lines and images, are left out.
    if (!row.cells.isEmpty()) out.append(row.summary());
  }
  return out;
}

// The pointer leads into rows, so recording another row may invalidate it.
const RecordingBuilder::Row* RecordingBuilder::find(const QString& needle) const {
  for (const Row& row : rows) {
    if (!row.cells.isEmpty() && row.summary().contains(needle)) return &row;
  }
  return nullptr;
}

// Counts repeats: before {a, a, b} and after {a, c} give added {c} and removed {a, b}. A row that
// only moved shows in neither list.
RowDiff diffRows(const QStringList& before, const QStringList& after) {
  RowDiff diff;
  QStringList left = before;
  for (const QString& row : after) {
    const qsizetype at = left.indexOf(row);
    if (at < 0) {
      diff.added.append(row);
    } else {
      // Uses up one match, so a second equal row needs its own partner.
      left.removeAt(at);
    }
  }
  diff.removed = left;
  return diff;
}
