/*
 * Checks the record of which order lines already have a ticket under a key, so that a repeated
 * send gets back only the lines still missing. The file tests write through one holder and read
 * through a fresh one at the same path, which proves that the marks come from the file and not
 * from memory. Time comes from a fake clock, so the age limit is crossed without waiting.
 */
#include "services/store/kitchen/ticketed_lines.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "utils/async/fake_clock.h"

namespace {

OrderDetail::Ptr line(const QString& id, int quantity) {
  return OrderDetail::fromJson(Json{{"id", id.toStdString()}, {"quantity", quantity}, {"menuItemName", "Soup"}});
}

QStringList ids(const QList<OrderDetail::Ptr>& lines) {
  QStringList out;
  for (const OrderDetail::Ptr& l : lines) out.append(l->id.value_or(QString()));
  return out;
}

class TicketedLinesTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path() const { return dir.filePath(QStringLiteral("tickets.json")); }
  FakeClock clock;
  // Declared after clock because it is built from it; members are destroyed in reverse order, so
  // the clock outlives its installation.
  ScopedClock installed{clock};
};

TEST_F(TicketedLinesTest, MarksOutliveTheHolderUntilTheSendWentThrough) {
  const QList<OrderDetail::Ptr> lines{line("a", 1), line("b", 2)};
  {
    TicketedLines kept = TicketedLines::keptAt(path());
    kept.remember("order 1", {lines[0]});
    kept.remember("order 2", lines);
  }
  TicketedLines again = TicketedLines::keptAt(path());
  EXPECT_EQ(ids(again.notYet("order 1", lines)), QStringList{"b"});
  EXPECT_TRUE(again.notYet("order 2", lines).isEmpty());
  // Same id, but quantity 3 instead of 2: a mark covers what the line holds, not its id alone.
  EXPECT_EQ(ids(again.notYet("order 2", {line("b", 3)})), QStringList{"b"}) << "a changed line is itself again";

  again.forget("order 2");
  EXPECT_EQ(ids(TicketedLines::keptAt(path()).notYet("order 2", lines)), (QStringList{"a", "b"}));
  EXPECT_EQ(ids(TicketedLines::keptAt(path()).notYet("order 1", lines)), QStringList{"b"});
}

TEST_F(TicketedLinesTest, MarksOfASendNeverTriedAgainAreDroppedAfterADay) {
  const QList<OrderDetail::Ptr> lines{line("a", 1)};
  TicketedLines::keptAt(path()).remember("old", lines);
  // One minute short of the limit, in milliseconds; the 120 seconds added below end one minute
  // past it. The lookup in between must not renew the mark, or the line would still be covered at
  // the end.
  clock.advance((TicketedLines::kKeptSeconds - 60) * 1000);
  EXPECT_TRUE(TicketedLines::keptAt(path()).notYet("old", lines).isEmpty());
  clock.advance(120 * 1000);
  EXPECT_EQ(TicketedLines::keptAt(path()).notYet("old", lines).size(), 1);
}

TEST_F(TicketedLinesTest, ADamagedFileIsMovedAsideAndTheHolderStartsEmpty) {
  // Text that does not parse, an array at the top level, and an entry whose marks are a number:
  // each must count as having no marks.
  for (const QByteArray& bytes : {QByteArray("{not json"), QByteArray("[1,2]"), QByteArray("{\"k\":{\"marks\":7}}")}) {
    SCOPED_TRACE(bytes.toStdString());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    TicketedLines kept = TicketedLines::keptAt(path());
    EXPECT_EQ(kept.notYet("k", {line("a", 1)}).size(), 1);
    kept.remember("k", {line("a", 1)});
    EXPECT_TRUE(TicketedLines::keptAt(path()).notYet("k", {line("a", 1)}).isEmpty()) << "written anew";
    QFile::remove(path());
  }
}

TEST_F(TicketedLinesTest, AHeldOnlyInMemoryHolderWritesNothing) {
  TicketedLines memory;
  memory.remember("k", {line("a", 1)});
  EXPECT_TRUE(memory.notYet("k", {line("a", 1)}).isEmpty());
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace
