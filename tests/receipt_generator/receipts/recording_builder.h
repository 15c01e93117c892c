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

  int write1(const ReceiptLine& a, bool = true) override { return _row("write1", {a}); }
  int write2(const ReceiptLine& a, const ReceiptLine& b, bool = true) override { return _row("write2", {a, b}); }
  int write3(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, bool = true) override {
    return _row("write3", {a, b, c});
  }
  int write4(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             bool = true) override {
    return _row("write4", {a, b, c, d});
  }
  int write5(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             const ReceiptLine& e, bool = true) override {
    return _row("write5", {a, b, c, d, e});
  }
  int write6(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             const ReceiptLine& e, const ReceiptLine& f) override {
    return _row("write6", {a, b, c, d, e, f});
  }
  int write7(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             const ReceiptLine& e, const ReceiptLine& f, const ReceiptLine& g) override {
    return _row("write7", {a, b, c, d, e, f, g});
  }
  int write1OnBlack(const ReceiptLine& a) override { return _row("onBlack", {a}); }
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

 private:
  int _row(const char* op, QList<ReceiptLine> cells) {
    rows.append(Row{.op = QLatin1String(op), .cells = std::move(cells)});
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
