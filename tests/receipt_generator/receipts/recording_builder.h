#pragma once

#include "print_util/builder/receipt_builder.h"

#include <QList>
#include <QString>
#include <QStringList>

// A renderer that keeps every call made to it, for tests of receipt layouts.
class RecordingBuilder : public IReceiptBuilder {
 public:
  struct Row {
    QString op;  // "write1" … "write7", "onBlack", "solid", "dashed", "image", "qr", "moveY"
    QList<ReceiptLine> cells;
    int number = 0;  // moveY points, solid-line width
    QString data;    // image or QR text

    // The cells' texts joined with " | "; "moveY 10", "solid 2", "qr <text>", "image".
    QString summary() const;
  };

  int write1OnBlack(const ReceiptLine& a) override { return _row(QStringLiteral("onBlack"), {a}); }
  void drawDashedLine() override { rows.append(Row{.op = QStringLiteral("dashed")}); }
  void drawSolidLine(int, int width = 4) override { rows.append(Row{.op = QStringLiteral("solid"), .number = width}); }
  void drawImage(const QString& base64, Alignment, std::optional<double> = std::nullopt) override {
    rows.append(Row{.op = QStringLiteral("image"), .data = base64});
  }
  void drawQR(const QString& text, Alignment, double) override {
    rows.append(Row{.op = QStringLiteral("qr"), .data = text});
  }
  void moveY(int points) override { rows.append(Row{.op = QStringLiteral("moveY"), .number = points}); }
  ReceiptBuffer build() override { return ReceiptBuffer{EscPosGenerator(PaperSize::mm80, CapabilityProfile::load()), {}}; }

  // Every row's summary, in order.
  QStringList summaries() const;
  // Summaries of the rows that write text, in order.
  QStringList texts() const;
  // The first text row whose summary contains `needle`; null when none.
  const Row* find(const QString& needle) const;

  QList<Row> rows;

 protected:
  int writeRow(std::initializer_list<const ReceiptLine*> cells, bool) override {
    QList<ReceiptLine> copies;
    for (const ReceiptLine* cell : cells) copies.append(*cell);
    return _row(QStringLiteral("write%1").arg(copies.size()), std::move(copies));
  }

 private:
  int _row(const QString& op, QList<ReceiptLine> cells) {
    rows.append(Row{.op = op, .cells = std::move(cells)});
    return 1;
  }
};

// Rows of `after` that `before` lacks, and rows of `before` that `after` lacks (as
// summaries, each row matched once).
struct RowDiff {
  QStringList added;
  QStringList removed;
};
RowDiff diffRows(const QStringList& before, const QStringList& after);
