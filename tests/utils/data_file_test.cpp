#include "utils/data_file.h"

#include <gtest/gtest.h>

#include "support/hostile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs `read` on a worker and gives its result, or fails the test when it did not end in
// time (the worker is then left behind; a FIFO is opened for writing so that it can end).
DataFile::Read readWithin(const QString& path, int ms) {
  auto task = std::make_shared<std::packaged_task<DataFile::Read()>>(
      [path] { return DataFile::read(path, 1024 * 1024, QStringLiteral("Test file")); });
  std::future<DataFile::Read> result = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (result.wait_for(std::chrono::milliseconds(ms)) != std::future_status::ready) {
    ADD_FAILURE() << "reading " << path.toStdString() << " hung";
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    return {};
  }
  return result.get();
}

}  // namespace

TEST(DataFile, AnythingButARegularFileBelowTheLimitIsMovedAsideWithoutBeingOpened) {
  const QList<std::pair<HostileFile, const char*>> rows = {{HostileFile::deviceLink, "link to a character device"},
                                                           {HostileFile::fifo, "FIFO"},
                                                           {HostileFile::hugeSparse, "above the limit"},
                                                           {HostileFile::folder, "folder"}};
  for (const auto& [kind, said] : rows) {
    SCOPED_TRACE(said);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    ASSERT_TRUE(plantHostileFile(kind, path));
    const DataFile::Read read = readWithin(path, 5000);
    EXPECT_EQ(read.status, DataFile::Status::refused);
    EXPECT_TRUE(read.bytes.isEmpty());
    EXPECT_TRUE(read.problem.contains(QLatin1String(said))) << read.problem.toStdString();
    ASSERT_FALSE(read.keptAs.isEmpty());
    EXPECT_TRUE(QFileInfo(read.keptAs).fileName().startsWith(QLatin1String("preferences.json.corrupt-")));
    EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink()) << "nothing is left in its place";
    // The link itself moved; what it pointed to is untouched.
    if (kind == HostileFile::deviceLink) {
      EXPECT_TRUE(QFileInfo(read.keptAs).isSymLink());
      EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/zero")));
    }
  }
}

TEST(DataFile, ARegularFileIsReadAlsoBehindALinkAndAMissingOneIsNoFault) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("journal.jsonl"));
  EXPECT_EQ(readWithin(path, 5000).status, DataFile::Status::missing);

  QFile file(dir.filePath(QStringLiteral("real.jsonl")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{\"kind\":\"open\"}\n");
  file.close();
  ASSERT_EQ(::symlink(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()), 0);
  const DataFile::Read read = readWithin(path, 5000);
  EXPECT_EQ(read.status, DataFile::Status::ok);
  EXPECT_EQ(read.bytes, QByteArray("{\"kind\":\"open\"}\n"));
  EXPECT_TRUE(QFileInfo(path).isSymLink()) << "a sound file stays where it is";

  // A file exactly at the limit is read; one byte more is refused.
  QFile limit(dir.filePath(QStringLiteral("limit")));
  ASSERT_TRUE(limit.open(QIODevice::WriteOnly));
  limit.write(QByteArray(64, 'x'));
  limit.close();
  EXPECT_EQ(DataFile::readInPlace(limit.fileName(), 64).status, DataFile::Status::ok);
  EXPECT_EQ(DataFile::readInPlace(limit.fileName(), 63).status, DataFile::Status::refused);
  EXPECT_TRUE(QFileInfo::exists(limit.fileName())) << "readInPlace leaves a refused file where it is";
  EXPECT_TRUE(DataFile::admit(limit.fileName(), 64, QStringLiteral("Test file")));
  EXPECT_FALSE(DataFile::admit(limit.fileName(), 63, QStringLiteral("Test file")));
  EXPECT_FALSE(QFileInfo::exists(limit.fileName()));
}
