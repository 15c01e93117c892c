/*
 * Runs the picture cache against a small HTTP server on a loopback address and a temporary folder,
 * checking what it downloads, what it serves from disk and what it turns down. Each fetch is a
 * coroutine that stores the path it got and then raises a counter, and the tests wait on that
 * counter. The server's own counts show whether a request was really made and how many ran at
 * once.
 */
#include "ui/runtime/menu_item_image_manager_utils.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

#include <sys/stat.h>

#include "utils/async/fake_clock.h"
#include "support/wait_for.h"

namespace {

// Serves a small PNG on its own loopback address, slowly, counting requests
// and the most served at once.
struct ImageServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // Atomic because the handlers run on the server's pool threads while the test reads the counts
  // from its own.
  std::atomic<int> requests{0}, active{0}, peak{0};
  std::string png;
  ImageServer() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    png = bytes.toStdString();
    // More threads than the thirty requests sent at once, so a low peak comes from the cache's
    // limit and not from the server's.
    server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server.Get(R"(/img/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      const int now = ++active;
      int seen = peak;
      // Keeps the highest value: a failed exchange reloads seen. If 5 is stored while another
      // handler tries to store 4, that handler sees 5 and stops.
      while (now > seen && !peak.compare_exchange_weak(seen, now)) {
      }
      // Holds each request long enough for others to overlap it and for a test to destroy the
      // cache in the middle of a download.
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      --active;
      if (req.matches[1] == "missing") {
        res.status = 404;
        return;
      }
      res.set_content(png, "image/png");
    });
    // One request per connection: the shared network manager keeps no idle connection that
    // would hold up the server's stop.
    server.set_keep_alive_max_count(1);
    // Bound before the thread starts, so the port is known to url() once the constructor is done.
    port = server.bind_to_any_port("127.0.0.33");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ImageServer() {
    // Stopping makes listen_after_bind return, without which the join would wait for good.
    server.stop();
    thread.join();
  }
  QUrl url(const QString& name) const { return QUrl(QString("http://127.0.0.33:%1/img/%2").arg(port).arg(name)); }
};

// The URL is taken by value because the coroutine outlives the caller's temporary. What out and
// done point to must live until it finishes.
QCoro::Task<> fetch(MenuItemImageManagerUtils& cache, QUrl url, QString* out, int* done) {
  *out = co_await cache.getFile(url);
  // Raised after the path is stored, so a test that sees the new count can read the path.
  ++*done;
}

TEST(MenuItemImageCache, CachesForADayAndBoundsDownloads) {
  ImageServer server;
  QTemporaryDir dir;
  FakeClock clock;
  ScopedClock scoped(clock);
  MenuItemImageManagerUtils cache(dir.path());

  QString path;
  int done = 0;
  auto first = fetch(cache, server.url("a.png"), &path, &done);
  ASSERT_TRUE(waitFor([&] { return done == 1; }));
  ASSERT_FALSE(path.isEmpty());
  EXPECT_FALSE(QImage(path).isNull());
  auto again = fetch(cache, server.url("a.png"), &path, &done);
  ASSERT_TRUE(waitFor([&] { return done == 2; }));
  EXPECT_EQ(server.requests.load(), 1) << "fresh: served from disk";
  // One millisecond past the stale period, on the fake clock.
  clock.advance(MenuItemImageManagerUtils::kStalePeriodMs + 1);
  auto stale = fetch(cache, server.url("a.png"), &path, &done);
  ASSERT_TRUE(waitFor([&] { return done == 3; }));
  EXPECT_EQ(server.requests.load(), 2) << "stale after a day: fetched again";

  // Thirty at once: never more than ten downloads running.
  std::vector<QString> paths(30);
  // The vector of paths has its full size already and never grows, so the pointers into it stay
  // valid while the tasks run.
  std::vector<QCoro::Task<>> tasks;
  for (int i = 0; i < 30; ++i) tasks.push_back(fetch(cache, server.url(QString("p%1.png").arg(i)), &paths[i], &done));
  // Three earlier fetches plus thirty make 33.
  ASSERT_TRUE(waitFor([&] { return done == 33; }, 10000));
  EXPECT_LE(cache.maxRunning(), MenuItemImageManagerUtils::kMaxDownloads);
  EXPECT_LE(server.peak.load(), MenuItemImageManagerUtils::kMaxDownloads);
  for (const QString& p : paths) EXPECT_FALSE(p.isEmpty());

  // The index survives a restart.
  MenuItemImageManagerUtils reopened(dir.path());
  // One entry for a.png, whose second download replaced the first, plus thirty. The first cache is
  // still alive, so the index must already be on disk.
  EXPECT_EQ(reopened.fileCount(), 31);

  // Preset to a non-empty text, so an empty result proves that the fetch wrote one.
  QString missing = "x";
  auto failed = fetch(cache, server.url("missing"), &missing, &done);
  ASSERT_TRUE(waitFor([&] { return done == 34; }));
  EXPECT_TRUE(missing.isEmpty());
  QString notWeb = "x";
  auto refused = fetch(cache, QUrl("ftp://127.0.0.1/picture.png"), &notWeb, &done);
  // Read without waiting: a QCoro task runs at once up to its first suspension, so a refused
  // address, like the local files below, has to be answered without one.
  EXPECT_TRUE(notWeb.isEmpty());
  // A picture on this machine is read where it is (the demo store's), never copied; a name that
  // is no file gives nothing.
  QString local = "x";
  auto here = fetch(cache, QUrl::fromLocalFile(paths.front()), &local, &done);
  EXPECT_EQ(local, paths.front());
  QString absent = "x";
  auto gone = fetch(cache, QUrl::fromLocalFile(dir.filePath("no-such-picture.png")), &absent, &done);
  EXPECT_TRUE(absent.isEmpty());
  EXPECT_EQ(cache.fileCount(), 31);
}

TEST(MenuItemImageCache, ACacheGoneMidDownloadWritesNothing) {
  ImageServer server;
  QTemporaryDir dir;
  auto cache = std::make_unique<MenuItemImageManagerUtils>(dir.path());
  QString path = "x";
  int done = 0;
  auto task = fetch(*cache, server.url("late.png"), &path, &done);
  // The server now holds the request and has not answered, so the reset falls in mid-download. The
  // waiting fetch must still finish, with an empty path.
  ASSERT_TRUE(waitFor([&] { return server.active.load() == 1; }));
  cache.reset();
  ASSERT_TRUE(waitFor([&] { return done == 1; }));
  EXPECT_TRUE(path.isEmpty());
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "no picture and no index written";
}

}  // namespace

// The index is read from the data folder: an entry naming a file outside the cache's folder
// (the cache removes its oldest files) or something that is no regular file is not used.
TEST(MenuItemImageCache, AnIndexEntryOutsideTheFolderOrOnNoRegularFileIsNotUsed) {
  QTemporaryDir dir;
  const QString folder = QDir(dir.path()).filePath(QStringLiteral("cache"));
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile outside(dir.filePath(QStringLiteral("outside.png")));
  ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
  outside.write("keep me");
  outside.close();
  QFile picture(QDir(folder).filePath(QStringLiteral("abc")));
  ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
  picture.write("png");
  picture.close();
  // A named pipe exists under its name, but opening one to read blocks until a writer comes, so
  // mere existence is not enough for an entry.
  ASSERT_EQ(::mkfifo(QFile::encodeName(QDir(folder).filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
  QFile index(QDir(folder).filePath(QStringLiteral("%1.json").arg(QLatin1String(MenuItemImageManagerUtils::kCacheKey))));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  // Of the three entries only "abc" is a regular file inside the folder, hence the count of 1
  // below. Its long past fetch time does not keep it from counting.
  index.write(R"({"http://a/1": {"file": "../outside.png", "fetched": 1, "used": 1},
                  "http://a/2": {"file": "pipe", "fetched": 1, "used": 1},
                  "http://a/3": {"file": "abc", "fetched": 1, "used": 1}})");
  index.close();
  const MenuItemImageManagerUtils cache(folder);
  EXPECT_EQ(cache.fileCount(), 1);
  EXPECT_TRUE(QFile::exists(outside.fileName()));
}
