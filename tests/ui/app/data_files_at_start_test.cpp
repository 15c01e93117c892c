// Every data file read at start, replaced by something hostile: a link to an endless device,
// a FIFO, a 1 GB sparse file or text that is not JSON. Each opener ends at once, starts
// without the file, moves it aside and says so.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "receipt_generator/printer_pool.h"
#include "support/hostile_file.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/kept_writes.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_history_page.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_order_completion.h"
#include "support/wait_for.h"
#include "ui/app/pos_terminal_path.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "utils/sp_utils.h"

namespace {

// The program's data files, as found in the data folder.
struct DataFiles {
  explicit DataFiles(const QString& dir)
      : preferences(QDir(dir).filePath(QStringLiteral("preferences.json"))),
        journal(QDir(dir).filePath(CardApprovalJournal::kFileName)),
        imageIndex(QDir(dir).filePath(QStringLiteral("%1/%1.json").arg(QLatin1String(MenuItemImageManagerUtils::kCacheKey)))),
        printJob(QDir(dir).filePath(QStringLiteral("print_queue/000000000001-0b4f7c1e-5d0a-4a4e-9a55-2f1de6c0a001.job"))),
        keptWrites{QDir(dir).filePath(CreditCardService::kKeptRefundsFile), QDir(dir).filePath(landscape::CardOrderCompletion::kKeptFile),
                   QDir(dir).filePath(landscape::CardOrderGiftCardHistoryPage::kReversedCardsFile)} {}
  QString preferences, journal, imageIndex, printJob;
  // The writes that moved money and are owed to a peer: refunds, card-order writes, gift-card
  // reversals.
  QStringList keptWrites;
  QStringList all() const { return QStringList{preferences, journal, imageIndex, printJob} + keptWrites; }
};

// Collects warnings from every thread while it lives.
class Warnings {
 public:
  Warnings() {
    lines().clear();
    _before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
      QMutexLocker locker(&mutex());
      lines().append(message);
    });
  }
  ~Warnings() { qInstallMessageHandler(_before); }
  QStringList about(const QString& path) const {
    QMutexLocker locker(&mutex());
    QStringList out;
    for (const QString& line : lines()) {
      if (line.contains(path) && line.contains(QLatin1String("kept as"))) out.append(line);
    }
    return out;
  }

 private:
  static QStringList& lines() {
    static QStringList all;
    return all;
  }
  static QMutex& mutex() {
    static QMutex m;
    return m;
  }
  QtMessageHandler _before = nullptr;
};

// Runs `open` on a worker; false when it did not end in time (a FIFO is then opened for
// writing so that the worker can end).
bool endsWithin(const std::function<void()>& open, const QString& path, int ms) {
  auto task = std::make_shared<std::packaged_task<void()>>(open);
  std::future<void> done = task->get_future();
  std::thread([task] { (*task)(); }).detach();
  if (done.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready) return true;
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
  if (fd >= 0) ::close(fd);
  done.wait_for(std::chrono::seconds(5));
  return false;
}

class DataFilesAtStart : public ::testing::Test {
 protected:
  void SetUp() override {
    _oldDir = qgetenv("POS_DATA_DIR");
    qputenv("POS_DATA_DIR", _dir.path().toUtf8());
    SpUtil::resetForTesting();
  }
  void TearDown() override {
    SpUtil::resetForTesting();
    qputenv("POS_DATA_DIR", _oldDir);
  }
  QTemporaryDir _dir;
  QByteArray _oldDir;
};

}  // namespace

TEST_F(DataFilesAtStart, EachOpenerEndsAtOnceAndMovesAHostileFileAside) {
  for (HostileFile kind : {HostileFile::deviceLink, HostileFile::fifo, HostileFile::hugeSparse, HostileFile::notJson}) {
    SCOPED_TRACE(hostileFileName(kind));
    QTemporaryDir dir;
    qputenv("POS_DATA_DIR", dir.path().toUtf8());
    SpUtil::resetForTesting();
    const DataFiles files(dir.path());
    for (const QString& path : files.all()) {
      ASSERT_TRUE(plantHostileFile(kind, path)) << path.toStdString();
    }
    Warnings warnings;

    QString serverIp = QStringLiteral("unread");
    EXPECT_TRUE(endsWithin([&] {
      SpUtil::getInstance();
      serverIp = SpUtil::getString(QStringLiteral("serverIp"));
    }, files.preferences, 5000)) << "the preferences hung";
    EXPECT_EQ(serverIp, QString()) << "an empty store";
    EXPECT_TRUE(SpUtil::putString(QStringLiteral("serverIp"), QStringLiteral("10.0.0.10"))) << "and it can be written";

    qsizetype approvals = -1;
    EXPECT_TRUE(endsWithin([&] { approvals = CardApprovalJournal().pending().size(); }, files.journal, 5000))
        << "the journal hung";
    EXPECT_EQ(approvals, 0);

    int images = -1;
    const QString imageFolder = QFileInfo(files.imageIndex).absolutePath();
    EXPECT_TRUE(endsWithin([&] { images = MenuItemImageManagerUtils(imageFolder).fileCount(); }, files.imageIndex, 5000))
        << "the image cache hung";
    EXPECT_EQ(images, 0);

    int queued = -1;
    EXPECT_TRUE(endsWithin([&] {
      PrinterPoolOptions options;
      options.folder = QFileInfo(files.printJob).absolutePath();
      queued = PrinterPool(options).pendingJobCount();
    }, files.printJob, 5000)) << "the print queue hung";
    EXPECT_EQ(queued, 0);

    // Nothing owed reads from a hostile file, and what is owed from now on is kept.
    for (const QString& path : files.keptWrites) {
      SCOPED_TRACE(path.toStdString());
      qsizetype owed = -1;
      EXPECT_TRUE(endsWithin([&] { owed = KeptWrites(QFileInfo(path).fileName()).entries().size(); }, path, 5000))
          << "the kept writes hung";
      EXPECT_EQ(owed, 0);
    }

    // Each was moved aside with a line saying where to. A journal of text that is not JSON is
    // kept aside as well, but a fresh journal takes its place with whatever lines of it read
    // (they would be card approvals; here there are none).
    for (const QString& path : files.all()) {
      SCOPED_TRACE(path.toStdString());
      const bool rewritten = kind == HostileFile::notJson && path == files.journal;
      if (path == files.preferences) {
        // The store written above is a fresh regular file of its own.
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && QFileInfo(path).size() < 1024);
      } else if (rewritten) {
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && QFileInfo(path).size() == 0);
      } else {
        EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
      }
      EXPECT_EQ(warnings.about(path).size(), 1) << warnings.about(path).join('\n').toStdString();
      const QStringList aside = QFileInfo(path).absoluteDir().entryList(
          {QFileInfo(path).fileName() + QStringLiteral(".corrupt-*")}, QDir::AllEntries | QDir::System);
      EXPECT_EQ(aside.size(), 1);
    }
    for (const QString& path : files.keptWrites) {
      SCOPED_TRACE(path.toStdString());
      KeptWrites kept(QFileInfo(path).fileName());
      EXPECT_TRUE(kept.put(QStringLiteral("owed"), Json{{"amount", 1}})) << "a later write is kept";
      EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
      EXPECT_FALSE(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
      const QStringList aside = QFileInfo(path).absoluteDir().entryList(
          {QFileInfo(path).fileName() + QStringLiteral(".corrupt-*")}, QDir::Files | QDir::NoSymLinks);
      for (const QString& name : aside) {
        EXPECT_FALSE(QFile::permissions(QFileInfo(path).absoluteDir().filePath(name)) &
                     (QFileDevice::ReadOther | QFileDevice::ReadGroup))
            << "kept aside for this user only";
      }
    }
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/dev/zero")));
    SpUtil::resetForTesting();
  }
}

// The program itself starts on a data folder whose preferences and queued print job are
// hostile: it shows its window, says what it moved aside and keeps running.
TEST_F(DataFilesAtStart, TheProgramStartsOverHostileDataFiles) {
  for (HostileFile kind : {HostileFile::deviceLink, HostileFile::fifo, HostileFile::hugeSparse, HostileFile::notJson}) {
    SCOPED_TRACE(hostileFileName(kind));
    QTemporaryDir dir;
    const DataFiles files(dir.path());
    ASSERT_TRUE(plantHostileFile(kind, files.preferences));
    ASSERT_TRUE(plantHostileFile(kind, files.printJob));
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("POS_DATA_DIR"), dir.path());
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(posTerminalPath(), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray said;
    const bool shown = waitFor([&] {
      said += program.readAll();
      return said.contains("start-up: the main window is shown") || program.state() == QProcess::NotRunning;
    }, 60000) && program.state() == QProcess::Running;
    waitFor([&] {
      said += program.readAll();
      return false;
    }, 300);
    EXPECT_TRUE(shown) << said.toStdString();
    EXPECT_TRUE(said.contains(("Preferences: store file"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QFile::encodeName(files.printJob))) << said.toStdString();
    // What is at the preferences' path now is the program's own store, if anything.
    EXPECT_FALSE(QFileInfo(files.preferences).isSymLink());
    EXPECT_TRUE(!QFileInfo::exists(files.preferences) ||
                (QFileInfo(files.preferences).isFile() && QFileInfo(files.preferences).size() < 1024 * 1024));
    EXPECT_FALSE(QFileInfo(files.printJob).exists() || QFileInfo(files.printJob).isSymLink());
    program.kill();
    program.waitForFinished(10000);
  }
}
