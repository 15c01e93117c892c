/*
 * Checks the helpers that ticket rows are put together from: names joined over a printer's
 * languages, numbers written as text, and modifier names kept while a scope lives. The language
 * tests pass caption() as the source of names and compare the joined, appended and written-over
 * forms with each other. The scope test works on the shared StoreDataCache, so it saves the name
 * tables first and puts them back at the end.
 */
#include "receipt_generator/receipts/kitchen_ticket_text.h"

#include "local_storage/item_name_util.h"
#include "local_storage/store_data_cache.h"
#include "utils/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Languages 1 and 4 both fall to the default and read "One". Two different languages with the same
// name are what the removal of repeats is tested with.
QString caption(qint64 language) {
  switch (language) {
    case 2: return QStringLiteral("二");
    case 3: return QStringLiteral("三");
    default: return QStringLiteral("One");
  }
}

// Keeps the order and the repeats of the ids, so {3, 1, 3} gives a printer with three language
// entries.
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
  // Repeats are judged by text, not by language id: {1, 4} shrinks to a single "One". The first
  // occurrence keeps its place, so {3, 1, 3} reads "三 / One". No languages give an empty text
  // without a separator.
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

// Written into a text after what is already there, the names of every language come out as
// uniquePerLanguage joins them.
TEST(KitchenTicketTextLanguages, WrittenInPlaceAsJoined) {
  // {2, 2, 2} must shrink to one name with no separator left over, and the empty list must add
  // nothing between the text before and after it.
  const QList<qint64> cases[] = {{1, 3}, {1, 4}, {3, 1, 3}, {2, 2, 2}, {}};
  for (const QList<qint64>& languages : cases) {
    SCOPED_TRACE(::testing::PrintToString(languages.size()));
    const Printer printer = printerWith(languages);
    KitchenTicketText::TextBuffer text;
    text.append(u"- ");
    KitchenTicketText::appendUniquePerLanguage(text, printer, u" / ", [](qint64 language, KitchenTicketText::TextBuffer& out) {
      out.append(caption(language));
    });
    // The number brings its own minus sign and no blank, hence " x-12". Text added after the names
    // shows that the appending leaves the buffer ready for more.
    text.append(u" x").appendNumber(-12);
    EXPECT_EQ(text.take(), QStringLiteral("- ") + KitchenTicketText::uniquePerLanguage(printer, u" / ", caption) +
                               QStringLiteral(" x-12"));
    // Written over an earlier, longer text that a copy still shares: the copy keeps its text.
    QString over = QStringLiteral("an earlier text, longer than any of these");
    const QString copy = over;
    KitchenTicketText::uniquePerLanguageInto(over, printer, u" / ", caption);
    EXPECT_EQ(over, KitchenTicketText::uniquePerLanguage(printer, u" / ", caption));
    text.takeInto(over);
    EXPECT_EQ(over, text.take());
    EXPECT_EQ(copy, QStringLiteral("an earlier text, longer than any of these"));
  }
  // The smallest qint64 has no positive counterpart, so code that negates a number before writing
  // its digits would overflow here.
  EXPECT_EQ(KitchenTicketText::withNumber(u"x", std::numeric_limits<qint64>::min()),
            QStringLiteral("x") + QString::number(std::numeric_limits<qint64>::min()));
  for (const qint64 number : {qint64(0), qint64(7), qint64(99), qint64(100), qint64(-1), std::numeric_limits<qint64>::min()}) {
    EXPECT_EQ(KitchenTicketText::numberText(number), QString::number(number)) << number;
  }
}

// Inside a name scope a modifier's and a group's names are read once and given again as they
// were; once the last scope ends the store's names are read afresh.
TEST(KitchenTicketTextLanguages, NamesKeptWhileAScopeLives) {
  StoreDataCache& cache = StoreDataCache::instance();
  const NameTable modifiersBefore = cache.modifierItemNameList();
  const NameTable groupsBefore = cache.modifierGroupNameList();
  // Builds a table that holds id 7 with a name in language 1. Modifiers and groups use the same id
  // on purpose of the check: a store of kept names that mixed the two kinds would give "Cheese"
  // for "Add".
  const auto names = [](const QString& text) {
    NameTable table;
    table.insert(7, LanguageNames{});
    table.find(7)->insert(1, text);
    return table;
  };
  cache.setModifierItemNameList(names(QStringLiteral("Cheese")));
  cache.setModifierGroupNameList(names(QStringLiteral("Add")));
  {
    KitchenTicketText::NameScope outer;
    EXPECT_EQ(KitchenTicketText::modifierName(7, 1), QStringLiteral("Cheese"));
    EXPECT_EQ(KitchenTicketText::modifierGroupName(7, 1), QStringLiteral("Add"));
    // The store changes while the scope is open. The names read above must stay, so that one
    // ticket does not show two names for the same modifier.
    cache.setModifierItemNameList(names(QStringLiteral("Bacon")));
    cache.setModifierGroupNameList(names(QStringLiteral("Extra")));
    {
      // The end of the inner scope must not drop what was read: the outer one is still alive and
      // gives "Cheese" again afterwards.
      KitchenTicketText::NameScope inner;
      EXPECT_EQ(KitchenTicketText::modifierName(7, 1), QStringLiteral("Cheese"));
    }
    EXPECT_EQ(KitchenTicketText::modifierName(7, 1), QStringLiteral("Cheese"));
    EXPECT_EQ(KitchenTicketText::modifierGroupName(7, 1), QStringLiteral("Add"));
    EXPECT_EQ(KitchenTicketText::modifierName(8, 1), ItemNameUtil::notFound);
  }
  EXPECT_EQ(KitchenTicketText::modifierName(7, 1), QStringLiteral("Bacon"));
  EXPECT_EQ(KitchenTicketText::modifierGroupName(7, 1), QStringLiteral("Extra"));
  // A later scope keeps what it reads and lets go of it again when it ends, also as appended.
  {
    KitchenTicketText::NameScope again;
    KitchenTicketText::TextBuffer text;
    KitchenTicketText::appendModifierGroupName(text, 7, 1);
    KitchenTicketText::appendModifierName(text, 7, 1);
    cache.setModifierItemNameList(names(QStringLiteral("Ham")));
    // "Bacon" was first read by an append in this scope, so the second append repeats it although
    // the store now says "Ham".
    KitchenTicketText::appendModifierName(text, 7, 1);
    EXPECT_EQ(text.take(), QStringLiteral("ExtraBaconBacon"));
  }
  EXPECT_EQ(KitchenTicketText::modifierName(7, 1), QStringLiteral("Ham"));
  // The cache is one instance for the whole process; without this, later tests would find the
  // names set here.
  cache.setModifierItemNameList(modifiersBefore);
  cache.setModifierGroupNameList(groupsBefore);
}

TEST(KitchenTicketTextNumbers, DecimalReadsAsTheShortestText) {
  // Whole values take a short way; every value reads as the shortest text writes it.
  const double values[] = {1,     15,    20,     -3,     100,   2.5,   0.1,    1.5,
                           0,     -0.0,  1e14,   -1e14,  999999999999999.0,  1e15,  1e21,
                           1e-7,  1234567.0, 0.30000000000000004, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const double value : values) {
    // Compares texts, not numbers, so NaN can be checked although it is unequal to itself, and
    // -0.0 is told apart from 0 if the texts differ.
    EXPECT_EQ(KitchenTicketText::decimal(value), NumberText::shortest(value)) << value;
  }
  // Fixed texts in addition to the comparison above, which would still hold if both functions
  // changed in the same way. Whole values keep one decimal.
  EXPECT_EQ(KitchenTicketText::decimal(15), QStringLiteral("15.0"));
  EXPECT_EQ(KitchenTicketText::decimal(-3), QStringLiteral("-3.0"));
}
