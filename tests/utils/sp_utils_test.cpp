#include "utils/sp_utils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include <barrier>
#include <atomic>
#include <thread>
#include <vector>

#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace {

struct Point {
  qint64 x = 0;
  Json toJson() const { return Json{{"x", x}}; }
  static Point fromJson(const Json& j) { return Point{j.value("x", qint64(0))}; }
};

class SpUtilTest : public TempStoreTestBase {
 protected:
  void writeStoreFile(const QByteArray& bytes) {
    QFile f(SpUtil::storeFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QStringList filesInStore() const { return QDir(_dir.path()).entryList(QDir::Files, QDir::Name); }
};

TEST_F(SpUtilTest, BeforeOpenReadsGiveDefaultsAndWritesFail) {
  EXPECT_FALSE(SpUtil::putString("serverIp", "10.0.0.5"));
  EXPECT_FALSE(SpUtil::putBool("flag", true));
  EXPECT_FALSE(SpUtil::putInt("n", 3));
  EXPECT_FALSE(SpUtil::putObject("obj", Point{1}));
  EXPECT_EQ(SpUtil::getString("serverIp", "dflt"), "dflt");
  EXPECT_TRUE(SpUtil::getBool("flag", true));
  EXPECT_EQ(SpUtil::getInt("n", 7), 7);
  EXPECT_EQ(SpUtil::getObjectAwait("obj"), std::nullopt);
  EXPECT_EQ(SpUtil::getObj<Point>("obj", Point::fromJson), std::nullopt);

  SpUtil::getInstance();
  EXPECT_EQ(SpUtil::getString("serverIp", "dflt"), "dflt");
  EXPECT_FALSE(QFile::exists(SpUtil::storeFilePath()));
}

TEST_F(SpUtilTest, ValuesSurviveAReopen) {
  SpUtil::getInstance();
  EXPECT_TRUE(SpUtil::putString("name", QStringLiteral("Bar 1 – café")));
  EXPECT_TRUE(SpUtil::putBool("flag", true));
  EXPECT_TRUE(SpUtil::putInt("delay", 1234567890123));
  EXPECT_TRUE(SpUtil::putObject("obj", Point{42}));
  EXPECT_TRUE(SpUtil::putObject("cleared", Point{1}));
  EXPECT_TRUE(SpUtil::putObject("cleared", std::optional<Point>()));
  EXPECT_EQ(SpUtil::getString("cleared"), "");

  reopen();
  EXPECT_EQ(SpUtil::openCount(), 1);
  EXPECT_EQ(SpUtil::getString("name"), QStringLiteral("Bar 1 – café"));
  EXPECT_TRUE(SpUtil::getBool("flag"));
  EXPECT_EQ(SpUtil::getInt("delay"), 1234567890123);
  EXPECT_EQ(SpUtil::getObj<Point>("obj", Point::fromJson)->x, 42);
  EXPECT_EQ(SpUtil::getObjectAwait("cleared"), std::nullopt);
  EXPECT_EQ(SpUtil::getObj<Point>("cleared", Point::fromJson, Point{9})->x, 9);
  EXPECT_EQ(SpUtil::getObj<Point>("missing", Point::fromJson, Point{8})->x, 8);
  // Only the store file is left behind: no temporary files.
  EXPECT_EQ(filesInStore(), QStringList{"preferences.json"});
}

TEST_F(SpUtilTest, AReadOfAnotherKindGivesTheDefault) {
  SpUtil::getInstance();
  EXPECT_TRUE(SpUtil::putString("k", "text"));
  EXPECT_EQ(SpUtil::getInt("k", 5), 5);
  EXPECT_FALSE(SpUtil::getBool("k"));
  EXPECT_TRUE(SpUtil::putInt("n", 3));
  EXPECT_EQ(SpUtil::getString("n", "d"), "d");
  EXPECT_THROW(SpUtil::getObjectAwait("n"), PreferenceError);
}

TEST_F(SpUtilTest, StoredTextThatIsNotAnObjectFailsTheRead) {
  SpUtil::getInstance();
  EXPECT_TRUE(SpUtil::putString("bad", "{not json"));
  EXPECT_TRUE(SpUtil::putString("list", "[1,2]"));
  EXPECT_THROW(SpUtil::getObjectAwait("bad"), PreferenceError);
  EXPECT_THROW(SpUtil::getObj<Point>("list", Point::fromJson), PreferenceError);
}

TEST_F(SpUtilTest, CorruptStoreIsKeptAsideAndAnEmptyStoreOpens) {
  const QByteArray garbage = "{\"serverIp\": \"10.0.0.9\", trunc";
  writeStoreFile(garbage);
  static QStringList warned;
  warned.clear();
  const QtMessageHandler before = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& message) { warned.append(message); });
  SpUtil::getInstance();
  qInstallMessageHandler(before);
  EXPECT_EQ(SpUtil::getString("serverIp", "none"), "none");

  const QStringList files = filesInStore();
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("preferences.json.corrupt-")) << files[0].toStdString();
  const QString said = warned.filter("kept as").join('\n');
  EXPECT_TRUE(said.startsWith(QStringLiteral("Preferences: store file is damaged; kept as ") +
                              QFileInfo(SpUtil::storeFilePath()).dir().filePath(files[0]) +
                              " and started with an empty store"))
      << said.toStdString();
  QFile aside(QDir(_dir.path()).filePath(files[0]));
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), garbage);

  EXPECT_TRUE(SpUtil::putString("serverIp", "10.0.0.10"));
  reopen();
  EXPECT_EQ(SpUtil::getString("serverIp"), "10.0.0.10");
}

// A store file that exists but cannot be opened is kept aside like a damaged one: the
// first write must not replace what it may still hold.
TEST_F(SpUtilTest, StoreThatCannotBeOpenedIsKeptAsideNotOverwritten) {
  // The tests run as root, where no permission keeps a file from being read; a folder
  // in the file's place cannot be opened as a file whatever the user.
  ASSERT_TRUE(QDir().mkpath(SpUtil::storeFilePath()));
  QFile inside(QDir(SpUtil::storeFilePath()).filePath("settings-inside"));
  ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
  inside.write("kept");
  inside.close();

  SpUtil::getInstance();
  const QStringList files = QDir(_dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("preferences.json.corrupt-")) << files[0].toStdString();
  EXPECT_TRUE(QFile::exists(QDir(_dir.path()).filePath(files[0] + "/settings-inside")));

  EXPECT_TRUE(SpUtil::putString("serverIp", "10.0.0.10"));
  reopen();
  EXPECT_EQ(SpUtil::getString("serverIp"), "10.0.0.10");
}

TEST_F(SpUtilTest, StoreWhoseTopLevelIsNotAnObjectIsKeptAside) {
  writeStoreFile("[\"a\"]");
  SpUtil::getInstance();
  EXPECT_EQ(filesInStore().size(), 1);
  EXPECT_FALSE(QFile::exists(SpUtil::storeFilePath()));
}

TEST_F(SpUtilTest, FailedPersistReportsFalseButKeepsTheValueInMemory) {
  SpUtil::getInstance();
  // A folder where the store file should be makes every replace fail.
  ASSERT_TRUE(QDir().mkpath(SpUtil::storeFilePath()));
  EXPECT_FALSE(SpUtil::putString("serverIp", "10.1.1.1"));
  EXPECT_EQ(SpUtil::getString("serverIp"), "10.1.1.1");
  // The same value again, once the file can be written: written now, not taken as saved.
  EXPECT_FALSE(SpUtil::putString("serverIp", "10.1.1.1"));
  ASSERT_TRUE(QDir().rmdir(SpUtil::storeFilePath()));
  EXPECT_TRUE(SpUtil::putString("serverIp", "10.1.1.1"));
  reopen();
  EXPECT_EQ(SpUtil::getString("serverIp"), "10.1.1.1");
}

// A write of what the store already holds (every start writes its mode and device back) does not
// replace the file and flush it again; a changed value does.
TEST_F(SpUtilTest, AWriteOfTheValueHeldLeavesTheFileAsItIs) {
  SpUtil::getInstance();
  const auto fileText = [] {
    QFile f(SpUtil::storeFilePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  ASSERT_TRUE(SpUtil::putString("posMode", "pos"));
  ASSERT_TRUE(SpUtil::putInt("guests", 4));
  // A mark the store does not know of: it stays for as long as the file is not written again.
  const QByteArray marked = fileText() + "\n";
  writeStoreFile(marked);
  EXPECT_TRUE(SpUtil::putString("posMode", "pos"));
  EXPECT_TRUE(SpUtil::putInt("guests", 4));
  EXPECT_EQ(fileText(), marked) << "not written again";
  EXPECT_TRUE(SpUtil::putInt("guests", 5));
  EXPECT_NE(fileText(), marked) << "a change is written";
  reopen();
  EXPECT_EQ(SpUtil::getString("posMode"), "pos");
  EXPECT_EQ(SpUtil::getInt("guests"), 5);
}

TEST_F(SpUtilTest, ConcurrentGetInstanceOpensOnce) {
  constexpr int kThreads = 8;
  std::barrier start(kThreads);
  std::vector<SpUtil*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[static_cast<size_t>(i)] = &SpUtil::getInstance();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(SpUtil::openCount(), 1);
  for (SpUtil* s : seen) EXPECT_EQ(s, seen[0]);
}

TEST_F(SpUtilTest, ConcurrentWritersAllLand) {
  SpUtil::getInstance();
  std::vector<std::thread> threads;
  std::atomic<int> failed{0};
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([i, &failed] {
      for (int k = 0; k < 10; ++k)
        if (!SpUtil::putInt(QStringLiteral("t%1_%2").arg(i).arg(k), k)) ++failed;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failed.load(), 0);
  reopen();
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 10; ++k) EXPECT_EQ(SpUtil::getInt(QStringLiteral("t%1_%2").arg(i).arg(k), -1), k);
}

// Texts read often are kept per thread: a reader thread that read a text sees every later change
// made on another thread, a text that appears or goes, and what a reopened store holds.
TEST_F(SpUtilTest, AKeptTextFollowsEveryChangeOnAnyThread) {
  SpUtil::getInstance();
  ASSERT_TRUE(SpUtil::putString("deviceId", "pos-1"));
  std::barrier step(2);
  std::vector<QString> seen;
  std::thread reader([&] {
    for (int round = 0; round < 4; ++round) {
      seen.push_back(SpUtil::getString("deviceId", "none"));
      seen.push_back(SpUtil::getString("deviceId", "none"));  // a second read is the kept one
      step.arrive_and_wait();                                  // the main thread changes it
      step.arrive_and_wait();
    }
  });
  step.arrive_and_wait();
  ASSERT_TRUE(SpUtil::putString("deviceId", "pos-2"));
  step.arrive_and_wait();
  step.arrive_and_wait();
  ASSERT_TRUE(SpUtil::putInt("deviceId", 7));  // no longer a text: the default
  step.arrive_and_wait();
  step.arrive_and_wait();
  writeStoreFile(R"({"deviceId":"pos-3"})");
  reopen();
  step.arrive_and_wait();
  step.arrive_and_wait();
  step.arrive_and_wait();
  reader.join();
  const std::vector<QString> expected{"pos-1", "pos-1", "pos-2", "pos-2", "none", "none", "pos-3", "pos-3"};
  EXPECT_EQ(seen, expected);
}

}  // namespace

// The preferences hold the store event key: the file is readable by this account only, both
// when it is made under a lax umask and when it replaces a file others could read.
TEST_F(SpUtilTest, ThePreferencesFileIsReadableByItsOwnerOnly) {
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  struct Row {
    const char* name;
    bool existing;
  };
  const Row rows[] = {{"a new file", false}, {"a file others could read", true}};
  // A file others could read is restricted when it is opened, before any change is written.
  writeStoreFile(R"({"storeEventKey": "c2VjcmV0"})");
  ASSERT_TRUE(QFile::setPermissions(SpUtil::storeFilePath(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  reopen();
  EXPECT_FALSE(QFile::permissions(SpUtil::storeFilePath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
  EXPECT_EQ(SpUtil::getString("storeEventKey"), "c2VjcmV0");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(SpUtil::storeFilePath());
    if (row.existing) {
      writeStoreFile("{}");
      ASSERT_TRUE(QFile::setPermissions(SpUtil::storeFilePath(), ownerOnly | QFileDevice::ReadGroup |
                                                                    QFileDevice::ReadOther | QFileDevice::ReadUser));
    }
    reopen();
    const mode_t before = ::umask(022);
    const bool stored = SpUtil::putString("storeEventKey", "c2VjcmV0");
    ::umask(before);
    ASSERT_TRUE(stored);
    EXPECT_EQ(QFile::permissions(SpUtil::storeFilePath()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    EXPECT_FALSE(QFile::permissions(SpUtil::storeFilePath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
  }
}
