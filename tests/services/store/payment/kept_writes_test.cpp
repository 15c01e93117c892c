// The kept writes: entries by id in the order first kept, replaced and forgotten, written
// owner-only, and a damaged file never overwritten.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "services/store/payment/kept_writes.h"

namespace {

TEST(KeptWrites, EntriesAreKeptByIdUntilForgotten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  KeptWrites kept = KeptWrites::atPath(dir.filePath("kept.json"));
  EXPECT_TRUE(kept.entries().isEmpty());
  ASSERT_TRUE(kept.put("b", Json{{"amount", 5}}));
  ASSERT_TRUE(kept.put("a", Json{{"amount", 7}}));
  ASSERT_TRUE(kept.put("b", Json{{"amount", 6}}));  // replaced, keeps its place
  const auto entries = KeptWrites::atPath(kept.path()).entries();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0].first, "b");
  EXPECT_EQ(entries[0].second["amount"], 6);
  EXPECT_EQ(entries[1].first, "a");
  EXPECT_TRUE(QFile::permissions(kept.path()) & QFileDevice::ReadOwner);
  EXPECT_FALSE(QFile::permissions(kept.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
  EXPECT_FALSE(kept.put("", Json::object())) << "an entry needs an id";

  EXPECT_TRUE(kept.remove("b"));
  EXPECT_FALSE(kept.contains("b"));
  EXPECT_TRUE(kept.contains("a"));
  EXPECT_TRUE(kept.remove("never kept"));
  EXPECT_TRUE(kept.remove("a"));
  EXPECT_FALSE(QFile::exists(kept.path())) << "nothing kept, no file";
}

// A file that does not read (cut short, written by something else) is left as it stands: a
// change fails instead of replacing what may still be read by hand.
TEST(KeptWrites, ADamagedFileIsNeverOverwritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath("kept.json");
  const QList<QByteArray> damaged = {"{\"a\": {\"amount\": 5", "[1, 2]", "not json"};
  for (const QByteArray& text : damaged) {
    SCOPED_TRACE(text.toStdString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    KeptWrites kept = KeptWrites::atPath(path);
    EXPECT_TRUE(kept.entries().isEmpty());
    EXPECT_FALSE(kept.put("b", Json{{"amount", 1}}));
    EXPECT_FALSE(kept.remove("a"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
    file.close();
  }
}

}  // namespace
