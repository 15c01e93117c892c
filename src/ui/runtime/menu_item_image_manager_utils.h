#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <coroutine>
#include <deque>
#include <QCoro/QCoroTask>

// The disk cache of the landscape menu buttons' pictures ("menuImageCache"):
// a file is fetched again after a day, at most 400 files are kept (the least
// recently used go first) and at most 10 downloads run at a time.
class MenuItemImageManagerUtils : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kCacheKey = "menuImageCache";
  static constexpr qint64 kStalePeriodMs = 86400LL * 1000;
  static constexpr int kMaxFiles = 400;
  static constexpr qint64 kMaxPictureBytes = 16LL * 1024 * 1024;  // a cached picture larger is not used
  static constexpr int kMaxDownloads = 10;
  static constexpr int kDeadlineMs = 30000;  // of each download, on the Clock

  static MenuItemImageManagerUtils& instance();
  explicit MenuItemImageManagerUtils(QString folder, QObject* parent = nullptr);

  // The cached file of the address (fetched when missing or stale); empty on failure.
  QCoro::Task<QString> getFile(QUrl url);
  QCoro::Task<QImage> getImage(QUrl url);

  QString folder() const { return _folder; }
  int fileCount() const { return int(_entries.size()); }
  int maxRunning() const { return _maxRunning; }

 private:
  struct Entry {
    QString file;
    qint64 fetchedMs = 0;
    qint64 usedMs = 0;
  };
  struct Slot {
    MenuItemImageManagerUtils* owner;
    bool await_ready() const noexcept { return owner->_running < kMaxDownloads; }
    void await_suspend(std::coroutine_handle<> h) { owner->_waiting.push_back(h); }
    void await_resume() const noexcept {}
  };

  QCoro::Task<bool> _download(const QUrl& url, const QString& path);
  void _release();
  void _loadIndex();
  void _saveIndex() const;
  void _evict();

  QString _folder;
  QHash<QString, Entry> _entries;  // by address
  int _running = 0;
  int _maxRunning = 0;
  std::deque<std::coroutine_handle<>> _waiting;
};
