/*
 * Keeps pictures fetched over http or https in one folder with a JSON index, so that later
 * requests are served from disk. getFile answers from a fresh entry or awaits _download, then
 * enters the file, evicts the least recently used ones and saves the index; getImage decodes the
 * file that getFile names. _download bounds the transfers under way with _running and _waiting,
 * and _release passes the turn on. The cache may be destroyed while a coroutine is suspended, so
 * each checks a QPointer before it touches members again.
 */
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "utils/json_text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include "services/http/http_client.h"
#include "utils/async/clock.h"
#include "utils/data_file.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
qint64 _nowMs() { return Clock::instance().nowMicrosUtc() / 1000; }
}  // namespace

MenuItemImageManagerUtils& MenuItemImageManagerUtils::instance() {
  static MenuItemImageManagerUtils* cache = [] {
    const QString base = qEnvironmentVariable("POS_DATA_DIR").isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                             : qEnvironmentVariable("POS_DATA_DIR");
    // Made on the first call and owned by the application object, which deletes it; use it only
    // while that object lives.
    return new MenuItemImageManagerUtils(QDir(base).filePath(kCacheKey), QCoreApplication::instance());
  }();
  return *cache;
}

MenuItemImageManagerUtils::MenuItemImageManagerUtils(QString folder, QObject* parent)
    : QObject(parent), _folder(std::move(folder)) {
  QDir().mkpath(_folder);
  _loadIndex();
}

void MenuItemImageManagerUtils::_loadIndex() {
  const DataFile::Read index = DataFile::read(QDir(_folder).filePath(QString(kCacheKey) + ".json"),
                                              DataFile::kCacheIndexLimit, QStringLiteral("Image cache"));
  // The cache then starts empty and pictures are fetched again when asked for.
  if (!index.ok()) return;
  const QByteArray& text = index.bytes;
  const Json doc = parseJsonTextOrDiscarded(text.constData(), text.constData() + text.size());
  if (!doc.is_object()) {
    const QString path = QDir(_folder).filePath(QString(kCacheKey) + ".json");
    // Moved away first, because the next _saveIndex writes to the same path and would replace the
    // damaged file.
    const QString aside = DataFile::moveAside(path);
    qCWarning(lcUiruntime).noquote() << QStringLiteral("Image cache: %1 is damaged; kept as %2 and started without it")
                                            .arg(path, aside.isEmpty() ? QStringLiteral("(could not be moved)") : aside);
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it->is_object() || !it->contains("file") || !(*it)["file"].is_string()) continue;
    // A missing time counts as 0: without "fetched" the entry is normally stale at once, without
    // "used" it is among the first to be evicted.
    Entry e{QString::fromStdString((*it)["file"].get<std::string>()), it->value("fetched", qint64(0)),
            it->value("used", qint64(0))};
    // Only a picture file of the cache's own folder: a name that leads out of it (the cache
    // removes its oldest files), or anything there that is no regular file, is not used.
    const bool plainName = !e.file.isEmpty() && !e.file.contains(u'/') && !e.file.contains(u'\\') &&
                           e.file != QLatin1String(".") && e.file != QLatin1String("..");
    if (!plainName) continue;
    const QString file = QDir(_folder).filePath(e.file);
    if (QFile::exists(file) && DataFile::problemWith(file, kMaxPictureBytes).isEmpty())
      _entries.insert(QString::fromStdString(it.key()), e);
  }
}

void MenuItemImageManagerUtils::_saveIndex() const {
  Json doc = Json::object();
  for (auto it = _entries.begin(); it != _entries.end(); ++it)
    doc[it.key().toStdString()] = {{"file", it->file.toStdString()}, {"fetched", it->fetchedMs}, {"used", it->usedMs}};
  // QSaveFile replaces the old index only on commit, so an interrupted write leaves the previous
  // one whole.
  QSaveFile file(QDir(_folder).filePath(QString(kCacheKey) + ".json"));
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(QByteArray::fromStdString(doc.dump()));
  file.commit();
}

// Removes the entry with the smallest use time, file and all, until the limit holds. The index on
// disk is not touched; getFile saves it afterwards.
void MenuItemImageManagerUtils::_evict() {
  while (_entries.size() > kMaxFiles) {
    auto oldest = _entries.begin();
    for (auto it = _entries.begin(); it != _entries.end(); ++it)
      if (it->usedMs < oldest->usedMs) oldest = it;
    QFile::remove(QDir(_folder).filePath(oldest->file));
    _entries.erase(oldest);
  }
}

// Ends one download and wakes the longest waiting one. It resumes from the event loop, not inside
// this call, and tests the limit again, since another download may have started in between.
void MenuItemImageManagerUtils::_release() {
  --_running;
  if (!_waiting.empty()) {
    auto next = _waiting.front();
    _waiting.pop_front();
    QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
  }
}

// The parameters are references used after suspension, so the caller must keep both alive until
// the task ends, as getFile does by awaiting it.
QCoro::Task<bool> MenuItemImageManagerUtils::_download(const QUrl& url, const QString& path) {
  QPointer<MenuItemImageManagerUtils> self(this);
  while (_running >= kMaxDownloads) {
    co_await Slot{this};
    if (!self) co_return false;
  }
  // Nothing suspends between the test of the limit and this line, so two downloads cannot take the
  // same place.
  ++_running;
  _maxRunning = std::max(_maxRunning, _running);
  // One client per download, on the picture's own server: any status outside 2xx fails it.
  const std::shared_ptr<HttpClient> client = HttpClient::create(
      HttpOptions{.storeServerHeaders = false,
                  .acceptance = StatusRule::successOnly,
                  .baseUrl = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString()});
  // The base address holds no path or query, so both are added here in encoded form: for
  // "/a%20b.png?v=2" the path keeps its %20 and "v=2" goes into rawQuery.
  HttpRequest request = HttpRequest::make("GET", url.path(QUrl::FullyEncoded));
  if (url.hasQuery()) request.rawQuery = url.query(QUrl::FullyEncoded).toUtf8();
  request.timeouts(kDeadlineMs, kDeadlineMs);
  // Stays unset when the request throws, so that a failure also reaches _release below and gives
  // its place back.
  std::optional<QByteArray> body;
  try {
    const HttpResponse response = co_await client->send(std::move(request));
    body = response.body;
  } catch (const std::exception& e) {
    qCWarning(lcUiruntime).noquote() << "image cache: download failed:" << e.what();
  }
  if (!self) co_return false;  // the cache is gone: nothing is written or released
  bool ok = false;
  if (body) {
    // The file at this path changes only on commit; a failed write leaves the older picture that
    // getFile may fall back on.
    QSaveFile file(path);
    ok = file.open(QIODevice::WriteOnly) && file.write(*body) >= 0 && file.commit();
  }
  _release();
  co_return ok;
}

// Takes the address by value, since the caller's own may be gone when the coroutine resumes. An
// empty result means there is no picture.
QCoro::Task<QString> MenuItemImageManagerUtils::getFile(QUrl url) {
  // A picture on this machine (the demo store's, from the assets) is read where it is.
  if (url.isValid() && url.isLocalFile()) co_return QFileInfo(url.toLocalFile()).isFile() ? url.toLocalFile() : QString();
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) co_return QString();
  QPointer<MenuItemImageManagerUtils> self(this);
  const QString key = url.toString();
  const qint64 now = _nowMs();
  auto it = _entries.find(key);
  if (it != _entries.end() && now - it->fetchedMs < kStalePeriodMs) {
    it->usedMs = now;
    // Saved on every hit too, so the order of use survives a restart.
    _saveIndex();
    co_return QDir(_folder).filePath(it->file);
  }
  // The hash gives 40 hex digits, a plain file name that _loadIndex accepts. The same address
  // always gives the same name, so a new fetch replaces the old file.
  const QString name = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
  const QString path = QDir(_folder).filePath(name);
  // Other calls may change the entries during this wait, so the iterator found above must not be
  // used after it.
  const bool fetched = co_await _download(url, path);
  if (!self) co_return QString();
  if (!fetched) {
    // A stale copy is better than none.
    it = _entries.find(key);
    co_return it != _entries.end() ? QDir(_folder).filePath(it->file) : QString();
  }
  // The clock is read again because the download took time. Inserting comes before evicting and
  // saving, so the limit counts the new picture and the index written matches the folder.
  _entries.insert(key, Entry{name, _nowMs(), _nowMs()});
  _evict();
  _saveIndex();
  co_return path;
}

QCoro::Task<QImage> MenuItemImageManagerUtils::getImage(QUrl url) {
  const QString path = co_await getFile(url);
  // A file that Qt cannot decode also gives a null image. Cached names have no extension, so the
  // format is told from the content.
  co_return path.isEmpty() ? QImage() : QImage(path);
}
