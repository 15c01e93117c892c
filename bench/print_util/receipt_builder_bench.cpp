/*
 * Lays out one fixed sales receipt over and over and times it through two builders, one giving ESC
 * bytes and one images. layOutSalesReceipt works through the IReceiptBuilder interface, so the
 * same calls drive both; one benchmark repeats those calls with its cells built beforehand. Each
 * round constructs its own builder, so no layout position or content passes from round to round.
 * The two ESC benchmarks publish a byte count and a checksum, which can be compared to see that
 * both still describe the same receipt.
 */
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/builder/image_receipt_builder.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A sales receipt of 60 item lines with its header and totals.
void layOutSalesReceipt(IReceiptBuilder& b) {
  b.write1(ReceiptLine(QStringLiteral("Golden Dragon 金龙")).setFontSize(16).setFontWeight().setAlignment(Alignment::center));
  b.write1(ReceiptLine(QStringLiteral("123 Main Street, Springfield")).setAlignment(Alignment::center));
  b.write1(ReceiptLine(QStringLiteral("#A-1024")).setFontSize(24).setFontWeight().setAlignment(Alignment::center));
  b.write2(ReceiptLine(QStringLiteral("05/14/24 07:32 PM")).setFontSize(10),
           ReceiptLine(QStringLiteral("Server: Ann")).setFontSize(10).setAlignment(Alignment::right));
  b.drawDashedLine();
  // Row values follow from i alone, so every round lays out the same rows. For i = 4 the cells are
  // "2" (4 % 3 + 1), the name with Chinese characters (each fourth row, 15 of the 60) and "$4.95".
  for (int i = 1; i <= 60; ++i) {
    // The columns meet without overlapping: the first has width 0.1, the name starts at 0.1 and is
    // 0.65 wide, and the price starts at their sum, 0.75.
    b.write3(ReceiptLine(QString::number(i % 3 + 1)).setWidth(0.1),
             ReceiptLine(i % 4 == 0 ? QStringLiteral("宫保鸡丁 Kung Pao Chicken") : QStringLiteral("Pork Dumplings (8)"))
                 .setOffset(0.1)
                 .setWidth(0.65),
             ReceiptLine(QStringLiteral("$%1.95").arg(i)).setOffset(0.75).setAlignment(Alignment::right));
  }
  b.drawSolidLine();
  b.write2(ReceiptLine(QStringLiteral("Subtotal")), ReceiptLine(QStringLiteral("$1,234.50")).setAlignment(Alignment::right).setOffset(0.6));
  b.write2(ReceiptLine(QStringLiteral("Tax")), ReceiptLine(QStringLiteral("$98.76")).setAlignment(Alignment::right).setOffset(0.6));
  b.write2(ReceiptLine(QStringLiteral("Total")).setFontSize(14).setFontWeight(),
           ReceiptLine(QStringLiteral("$1,333.26")).setFontSize(14).setAlignment(Alignment::right).setOffset(0.5));
  b.moveY(20);
  b.drawQR(QStringLiteral("https://receipts.example.test/A-1024"), Alignment::center, 0.4);
  b.write1(ReceiptLine(QStringLiteral("Thank you!")).setAlignment(Alignment::center));
}

void BM_SalesReceiptEscPos(benchmark::State& state) {
  QByteArray last;
  for (auto _ : state) {
    // The builder is constructed and destroyed inside the loop, so both costs are part of the
    // measured time.
    EscReceiptBuilder builder;
    layOutSalesReceipt(builder);
    // Kept outside the loop so that the counters can be worked out from the last round after
    // timing has ended.
    last = builder.build().bytes;
    benchmark::DoNotOptimize(last.size());
  }
  state.counters["bytes"] = double(last.size());
  // qChecksum gives a 16-bit value, which a double counter holds exactly.
  state.counters["checksum"] = double(qChecksum(last));
}
BENCHMARK(BM_SalesReceiptEscPos)->Unit(benchmark::kMicrosecond);

// The same receipt with its 60 item rows' cells made once before the loop: what the builder
// itself costs, without formatting the benchmark's own input texts (QString::arg and
// QString::number take about a third of the figure above).
void BM_SalesReceiptEscPosCellsMadeBefore(benchmark::State& state) {
  // The cells of one item row. The aggregate initialisation below fills them by position, so the
  // member order has to match it.
  struct Item {
    ReceiptLine seat, name, price;
  };
  std::vector<Item> items;
  // These cells and the calls in the timed loop mirror layOutSalesReceipt. A change to one needs
  // the same change in the other, or the two ESC figures stop being comparable; differing "bytes"
  // or "checksum" counters give that away.
  for (int i = 1; i <= 60; ++i) {
    items.push_back(Item{
        ReceiptLine(QString::number(i % 3 + 1)).setWidth(0.1),
        ReceiptLine(i % 4 == 0 ? QStringLiteral("宫保鸡丁 Kung Pao Chicken") : QStringLiteral("Pork Dumplings (8)"))
            .setOffset(0.1)
            .setWidth(0.65),
        ReceiptLine(QStringLiteral("$%1.95").arg(i)).setOffset(0.75).setAlignment(Alignment::right)});
  }
  // The cells are const because every round hands the same objects to a new builder, and no round
  // may alter what the next one writes.
  const ReceiptLine title = ReceiptLine(QStringLiteral("Golden Dragon 金龙")).setFontSize(16).setFontWeight().setAlignment(Alignment::center);
  const ReceiptLine street = ReceiptLine(QStringLiteral("123 Main Street, Springfield")).setAlignment(Alignment::center);
  const ReceiptLine number = ReceiptLine(QStringLiteral("#A-1024")).setFontSize(24).setFontWeight().setAlignment(Alignment::center);
  const ReceiptLine time = ReceiptLine(QStringLiteral("05/14/24 07:32 PM")).setFontSize(10);
  const ReceiptLine server = ReceiptLine(QStringLiteral("Server: Ann")).setFontSize(10).setAlignment(Alignment::right);
  const ReceiptLine subtotal(QStringLiteral("Subtotal"));
  const ReceiptLine subtotalAmount = ReceiptLine(QStringLiteral("$1,234.50")).setAlignment(Alignment::right).setOffset(0.6);
  const ReceiptLine tax(QStringLiteral("Tax"));
  const ReceiptLine taxAmount = ReceiptLine(QStringLiteral("$98.76")).setAlignment(Alignment::right).setOffset(0.6);
  const ReceiptLine total = ReceiptLine(QStringLiteral("Total")).setFontSize(14).setFontWeight();
  const ReceiptLine totalAmount =
      ReceiptLine(QStringLiteral("$1,333.26")).setFontSize(14).setAlignment(Alignment::right).setOffset(0.5);
  const QString qr = QStringLiteral("https://receipts.example.test/A-1024");
  const ReceiptLine thanks = ReceiptLine(QStringLiteral("Thank you!")).setAlignment(Alignment::center);
  QByteArray last;
  for (auto _ : state) {
    EscReceiptBuilder b;
    b.write1(title);
    b.write1(street);
    b.write1(number);
    b.write2(time, server);
    b.drawDashedLine();
    // Writes the prepared rows in the order they were pushed, the same sequence the loop over i
    // gives in layOutSalesReceipt.
    for (const Item& item : items) b.write3(item.seat, item.name, item.price);
    b.drawSolidLine();
    b.write2(subtotal, subtotalAmount);
    b.write2(tax, taxAmount);
    b.write2(total, totalAmount);
    b.moveY(20);
    b.drawQR(qr, Alignment::center, 0.4);
    b.write1(thanks);
    last = b.build().bytes;
    benchmark::DoNotOptimize(last.size());
  }
  state.counters["bytes"] = double(last.size());
  state.counters["checksum"] = double(qChecksum(last));
}
BENCHMARK(BM_SalesReceiptEscPosCellsMadeBefore)->Unit(benchmark::kMicrosecond);

void BM_SalesReceiptImageRaster(benchmark::State& state) {
  qsizetype bytes = 0;
  for (auto _ : state) {
    // Uses the constructor's default height, unlike the PNG benchmark, which asks for
    // unboundedHeight.
    ImageReceiptBuilder builder;
    layOutSalesReceipt(builder);
    // build() is inside the timed loop, so this figure holds drawing plus the conversion to bytes.
    // Set beside the draw-only benchmark, the difference is roughly what build() costs.
    const ReceiptBuffer buffer = builder.build();
    bytes = buffer.bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SalesReceiptImageRaster)->Unit(benchmark::kMillisecond);

// The same receipt as PNG parts, as system printers take it.
void BM_SalesReceiptImagePng(benchmark::State& state) {
  for (auto _ : state) {
    ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
    layOutSalesReceipt(builder);
    // The parts are a temporary passed straight to DoNotOptimize, so making them and freeing them
    // both fall within the round.
    benchmark::DoNotOptimize(builder.getRawReceiptParts());
  }
}
BENCHMARK(BM_SalesReceiptImagePng)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Drawing alone, without closing the last part or rasterising.
void BM_SalesReceiptImageDrawOnly(benchmark::State& state) {
  for (auto _ : state) {
    ImageReceiptBuilder builder;
    layOutSalesReceipt(builder);
    // Reading y() after the layout gives the compiler a result it must keep, without calling
    // build().
    benchmark::DoNotOptimize(builder.y());
  }
}
BENCHMARK(BM_SalesReceiptImageDrawOnly)->Unit(benchmark::kMillisecond);

}  // namespace
