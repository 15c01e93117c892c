#include "receipt_generator/receipts/kitchen_ticket_text.h"

#include <gtest/gtest.h>

namespace {

QString caption(qint64 language) {
  switch (language) {
    case 2: return QStringLiteral("二");
    case 3: return QStringLiteral("三");
    default: return QStringLiteral("One");
  }
}

Printer printerWith(const QList<qint64>& languages) {
  Printer printer;
  for (const qint64 id : languages) printer.languages.append(PrinterLanguage{.languageID = id});
  return printer;
}

}  // namespace

TEST(KitchenTicketTextLanguages, JoinsWithOrWithoutRepeats) {
  struct Case {
    QList<qint64> languages;
    bool removeRepeats;
    QString expected;
  };
  const Case cases[] = {
      {{1, 3}, true, QStringLiteral("One / 三")},
      {{1, 4}, true, QStringLiteral("One")},
      {{1, 4}, false, QStringLiteral("One / One")},
      {{3, 1, 3}, true, QStringLiteral("三 / One")},
      {{3, 1}, false, QStringLiteral("三 / One")},
      {{}, false, QString()},
  };
  const QString separator = QStringLiteral(" / ");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.languages.size()) + " " + c.expected.toStdString());
    const Printer printer = printerWith(c.languages);
    const QString joined = c.removeRepeats ? KitchenTicketText::uniquePerLanguage(printer, separator, caption)
                                           : KitchenTicketText::perLanguage(printer, caption).join(separator);
    EXPECT_EQ(joined, c.expected);
  }
  EXPECT_EQ(KitchenTicketText::deduplicated({"a", "b", "a", "c", "b"}), (QStringList{"a", "b", "c"}));
}
