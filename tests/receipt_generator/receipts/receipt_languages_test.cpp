/*
 * Checks how captions in a printer's languages are joined into one text, with repeats kept or
 * removed, and that the languages keep the printer's order.
 */
#include "receipt_generator/receipts/receipt_languages.h"

#include <gtest/gtest.h>

namespace {
// Languages 1 and 4 both fall to "One", which lets different ids produce the same caption.
QString caption(qint64 language) {
  switch (language) {
    case 2: return QStringLiteral("二");
    case 3: return QStringLiteral("三");
    default: return QStringLiteral("One");
  }
}
}  // namespace

TEST(ReceiptLanguages, JoinsWithOrWithoutRepeats) {
  struct Case {
    QList<qint64> languages;
    ReceiptLanguages::Repeats repeats;
    QString expected;
  };
  using R = ReceiptLanguages::Repeats;
  // {1, 4} with repeats removed gives a single "One", so repeats are judged by caption and not by
  // id. {3, 1, 3} keeps the first place of a repeat.
  const Case cases[] = {
      {{1, 3}, R::removed, QStringLiteral("One / 三")},
      {{1, 4}, R::removed, QStringLiteral("One")},
      {{1, 4}, R::kept, QStringLiteral("One / One")},
      {{3, 1, 3}, R::removed, QStringLiteral("三 / One")},
      {{}, R::kept, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.languages.size()) + " " + c.expected.toStdString());
    EXPECT_EQ(ReceiptLanguages::join(c.languages, caption, QStringLiteral(" / "), c.repeats), c.expected);
  }
}

TEST(ReceiptLanguages, ReadsThePrintersLanguagesInOrder) {
  Printer printer;
  // Put in descending order so that a sorted result would fail.
  printer.languages = {PrinterLanguage{.languageID = 3}, PrinterLanguage{.languageID = 1}};
  EXPECT_EQ(ReceiptLanguages::of(printer), (QList<qint64>{3, 1}));
  EXPECT_EQ(ReceiptLanguages::withoutRepeats({"a", "b", "a", "c", "b"}), (QStringList{"a", "b", "c"}));
}
