/*
 * Plays key sequences into a MoneyEntry and checks the amount in cents. The sequences come from a
 * table per field, and runRow builds a fresh entry for each row, so rows do not influence one
 * another. Two further tests cover strings that are no keys and starting amounts outside a field's
 * range.
 */
#include "ui/shared_widgets/number_entry/money_entry.h"

#include <gtest/gtest.h>

#include "support/money_entry_cases.h"

namespace {

void runRow(const MoneyEntryCase& row) {
  SCOPED_TRACE(row.name);
  MoneyEntry entry(row.field, row.start);
  for (int i = 0; i < row.keys.size(); ++i) {
    // row.refused holds positions in row.keys, not key names, so the same key can be taken early
    // in a row and refused later. A refused key must also leave the amount as it was.
    const qint64 before = entry.cents();
    const bool taken = entry.key(row.keys[i]);
    EXPECT_EQ(taken, !row.refused.contains(i)) << "key " << i << " " << row.keys[i].toStdString();
    if (!taken) {
      EXPECT_EQ(entry.cents(), before);
    }
  }
  EXPECT_EQ(entry.cents(), row.cents);
}

}  // namespace

TEST(MoneyEntry, RunsTheSharedRowsOfEveryField) {
  for (const MoneyEntry::Field field :
       {MoneyEntry::Field::amount, MoneyEntry::Field::tip, MoneyEntry::Field::percent, MoneyEntry::Field::wholePercent,
        MoneyEntry::Field::quantity})
    for (const MoneyEntryCase& row : moneyEntryCases(field)) runRow(row);
}

TEST(MoneyEntry, RefusesWhatIsNoKey) {
  MoneyEntry entry(MoneyEntry::Field::amount, 12);
  for (const QString& key : {QString(), QStringLiteral("-"), QStringLiteral("."), QStringLiteral("000"),
                             QStringLiteral("12"), QStringLiteral("backspace"), QStringLiteral("a")})
    EXPECT_FALSE(entry.key(key)) << key.toStdString();
  EXPECT_EQ(entry.cents(), 12);
}

TEST(MoneyEntry, AStartBeyondTheLimitStartsAtZero) {
  // 999,999,999 cents is still kept; one cent more gives 0 and is not clamped to the limit.
  EXPECT_EQ(MoneyEntry(MoneyEntry::Field::amount, 999'999'999).cents(), 999'999'999);
  EXPECT_EQ(MoneyEntry(MoneyEntry::Field::amount, 1'000'000'000).cents(), 0);
  EXPECT_EQ(MoneyEntry(MoneyEntry::Field::percent, 10'001).cents(), 0);
  EXPECT_EQ(MoneyEntry(MoneyEntry::Field::tip, -5).cents(), 0);
}
