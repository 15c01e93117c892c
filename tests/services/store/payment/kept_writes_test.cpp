// The kept writes: entries by id in the order first kept, replaced and forgotten, written
// owner-only, and a damaged file kept aside with the entries of it that read.
#include <gtest/gtest.h>

#include <QDir>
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

// A file that does not read (cut short, written by something else) is kept aside as it stood,
// readable by this user only; every entry of it that reads whole stays kept, and later writes
// are kept again.
TEST(KeptWrites, ADamagedFileIsKeptAsideWithItsReadableEntriesKept) {
  struct Case {
    const char* name;
    QByteArray text;
    QStringList kept;  // ids, in order
  };
  const QList<Case> cases = {
      {"cut short in its only entry", "{\"a\": {\"amount\": 5", {}},
      {"cut short after two entries", "{\"a\": {\"amount\": 5, \"card\": {\"last4\": \"1234\", \"tags\": [1, {\"x\": 2}]}}, "
                                      "\"b\": {\"amount\": 6}, \"c\": {\"amo", {"a", "b"}},
      {"garbage after an entry", "{\"a\": {\"amount\": 5}, \x01\xff ]]", {"a"}},
      {"entries that are not objects are not ours", "{\"x\": 3, \"y\": [1, 2], \"a\": {\"amount\": 5}, trunc", {"a"}},
      {"an array", "[1, 2]", {}},
      {"not json", "not json", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("kept.json");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.text);
      file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    }
    KeptWrites kept = KeptWrites::atPath(path);
    QStringList ids;
    for (const auto& entry : kept.entries()) ids.append(entry.first);
    EXPECT_EQ(ids, c.kept);
    if (c.kept.contains("a")) {
      EXPECT_EQ(kept.get("a")->value("amount", 0), 5);
    }
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("kept.json.corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "kept aside";
    QFile asideFile(dir.filePath(aside[0]));
    ASSERT_TRUE(asideFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(asideFile.readAll(), c.text) << "as it stood";
    EXPECT_FALSE(asideFile.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)) << "this user's only";

    EXPECT_TRUE(kept.put("later", Json{{"amount", 1}})) << "a later write is kept";
    ids.clear();
    for (const auto& entry : KeptWrites::atPath(path).entries()) ids.append(entry.first);
    EXPECT_EQ(ids, c.kept + QStringList{"later"});
    EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("kept.json.corrupt-*")}, QDir::Files).size(), 1)
        << "nothing more set aside";
  }
}

}  // namespace
