/*
 * Turns a receipt picture into a PDF and reads the page count and page size back from its text.
 */
#include "print_util/system_printer/receipt_page_pdf.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(ReceiptPagePdf, OnePageAsWideAsTheRoll) {
  QImage part(576, 1152, QImage::Format_ARGB32);
  part.fill(Qt::black);
  const QByteArray pdf = ReceiptPagePdf::compose(part);
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  const QString text = QString::fromLatin1(pdf);
  // The lookahead skips "/Type /Pages", the node that lists the pages, which would otherwise be
  // counted too.
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 1);
  const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
  const QRegularExpressionMatch match = box.match(text);
  ASSERT_TRUE(match.hasMatch());
  EXPECT_NEAR(match.captured(1).toDouble(), 204.0, 0.5);
  // 1152 / 576 = 2, so the page is 2 × 204 = 408 high.
  EXPECT_NEAR(match.captured(2).toDouble(), 408.0, 0.5);  // the picture's height at the page width
  EXPECT_TRUE(ReceiptPagePdf::compose(QImage()).isEmpty());
}
