#include "utils/sp_utils.h"
#include "utils/data_file.h"
#include "utils/json_text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtDebug>
#include "utils/json.h"
#include "utils/log_categories.h"

std::mutex SpUtil::_lock;
std::atomic<SpUtil*> SpUtil::_instance{nullptr};
std::atomic<int> SpUtil::_openCount{0};
std::atomic<std::uint64_t> SpUtil::_generation{1};

namespace {

const QString kFileName = QStringLiteral("preferences.json");

std::string _key(const QString& key) { return key.toStdString(); }

// The preferences hold secrets (the store event key among them): only this account may read them.
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Restricts the store file to its owner if it is not already (the "user" bits, this account's
// view of the owner's, are left out of the comparison).
void _restrictToOwner(const QString& path) {
  const QFileDevice::Permissions now =
      QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
  if (now != kOwnerOnly && !QFile::setPermissions(path, kOwnerOnly))
    qCWarning(lcFoundation).noquote() << "Preferences: cannot restrict" << path;
}

}  // namespace

QString SpUtil::storeFilePath() {
  QString dir = qEnvironmentVariable("POS_DATA_DIR");
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return QDir(dir).filePath(kFileName);
}

SpUtil& SpUtil::getInstance() {
  if (SpUtil* s = _instance.load(std::memory_order_acquire)) return *s;
  std::lock_guard guard(_lock);
  if (SpUtil* s = _instance.load(std::memory_order_acquire)) return *s;
  auto* s = new SpUtil();
  s->_open();
  _instance.store(s, std::memory_order_release);
  _generation.fetch_add(1, std::memory_order_acq_rel);
  return *s;
}

namespace {

// Set when the store file could be neither read nor moved aside: changes then stay in
// memory, so the file is never replaced by a store that lacks what it holds.
std::atomic<bool> _fileLocked{false};

void _keepAside(const QString& path, const QString& why) {
  // Keep the file for inspection and start empty rather than fail start-up.
  const QString aside = DataFile::moveAside(path);
  if (!aside.isEmpty()) {
    qCWarning(lcFoundation).noquote()
        << QStringLiteral("Preferences: store file %1; kept as %2 and started with an empty store").arg(why, aside);
    return;
  }
  // It can be neither read nor moved: keep changes in memory only, so the file stays as it is.
  _fileLocked = true;
  qCWarning(lcFoundation).noquote()
      << QStringLiteral("Preferences: store file %1 and could not be moved aside: %2; changes are kept in memory only")
             .arg(why, path);
}

}  // namespace

void SpUtil::_open() {
  ++_openCount;
  _fileLocked = false;
  _path = storeFilePath();
  QDir().mkpath(QFileInfo(_path).absolutePath());
  // Only a regular file below the limit is read, and never with a wait: a device, a FIFO
  // or a huge file in its place is moved aside like a damaged one. A file that cannot be
  // read now may still hold every setting: it must never be replaced by the first write of
  // an empty store.
  const DataFile::Read read = DataFile::readInPlace(_path, DataFile::kPreferencesLimit);
  if (read.status == DataFile::Status::missing) return;
  if (read.status == DataFile::Status::refused) {
    _keepAside(_path, read.problem);
    return;
  }
  const QByteArray& bytes = read.bytes;
  Json parsed = parseJsonTextOrDiscarded(bytes.constData(), bytes.constData() + bytes.size());
  if (!parsed.is_discarded() && parsed.is_object()) {
    _values = std::move(parsed);
    // A file others could read (made by hand, or by an older program) is restricted now, not at
    // the first change: a write of what it already holds no longer replaces it.
    _restrictToOwner(_path);
    return;
  }
  _keepAside(_path, QStringLiteral("is damaged"));
}

std::optional<Json> SpUtil::_lookup(const QString& key) {
  SpUtil* s = _instance.load(std::memory_order_acquire);
  if (!s) return std::nullopt;
  std::shared_lock guard(s->_valuesMutex);
  auto it = s->_values.find(_key(key));
  if (it == s->_values.end()) return std::nullopt;
  return *it;
}

QString SpUtil::getString(const QString& key, const QString& defValue) {
  // Texts read again and again (the company, the device, the event key: a few per store event)
  // are kept per thread while no value changed, so a read is one hash lookup.
  struct Kept {
    std::uint64_t generation = 0;
    bool found = false;
    QString value;
  };
  thread_local QHash<QString, Kept> kept;
  const std::uint64_t generation = _generation.load(std::memory_order_acquire);
  Kept& entry = kept[key];
  if (entry.generation != generation) {
    const std::optional<Json> v = _lookup(key);
    entry.found = v && v->is_string();
    entry.value = entry.found ? QString::fromStdString(v->get_ref<const std::string&>()) : QString();
    entry.generation = generation;
  }
  return entry.found ? entry.value : defValue;
}

bool SpUtil::getBool(const QString& key, bool defValue) {
  const std::optional<Json> v = _lookup(key);
  if (!v || !v->is_boolean()) return defValue;
  return v->get<bool>();
}

qint64 SpUtil::getInt(const QString& key, qint64 defValue) {
  const std::optional<Json> v = _lookup(key);
  if (!v || !v->is_number_integer()) return defValue;
  return v->get<qint64>();
}

std::optional<Json> SpUtil::getObjectAwait(const QString& key) {
  const std::optional<JsonDocument> doc = getObjectDocument(key);
  if (!doc) return std::nullopt;
  return doc->root().toJson();
}

std::optional<JsonDocument> SpUtil::getObjectDocument(const QString& key) {
  const std::optional<Json> v = _lookup(key);
  if (!v) return std::nullopt;
  if (!v->is_string())
    throw PreferenceError("Preference " + key.toStdString() + " does not hold a JSON text");
  const std::string& text = v->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  JsonDocument doc = JsonDocument::tryParse(text);
  if (!doc.ok()) throw PreferenceError("Preference " + key.toStdString() + " holds malformed JSON");
  if (!doc.root().isObject())
    throw PreferenceError("Preference " + key.toStdString() + " does not hold a JSON object");
  return doc;
}

bool SpUtil::_write(const QString& key, Json value) {
  SpUtil* s = _instance.load(std::memory_order_acquire);
  if (!s) return false;
  bool same = false;
  {
    std::unique_lock guard(s->_valuesMutex);
    const std::string name = _key(key);
    const auto it = s->_values.find(name);
    same = it != s->_values.end() && *it == value;
    if (!same) {
      s->_values[name] = std::move(value);
      _generation.fetch_add(1, std::memory_order_acq_rel);
    }
  }
  if (same) {
    // The value it already holds: the file holds it too (every start writes the same mode and
    // device back, and each write is a flush to the disk), unless a write under way fails or one
    // failed before; then it is written again.
    std::lock_guard persistGuard(s->_persistMutex);
    if (!s->_unsaved) return true;
  }
  return s->_persist();
}

bool SpUtil::_persist() {
  // One writer at a time; the snapshot is taken inside, so the last file written
  // holds every change made before it.
  std::lock_guard persistGuard(_persistMutex);
  // Unsaved until the file is replaced.
  _unsaved = true;
  if (_fileLocked.load()) return false;
  std::string text;
  {
    std::shared_lock guard(_valuesMutex);
    text = _values.dump(2, ' ', false, Json::error_handler_t::replace);
  }
  // Restricted whatever the umask or the mode of the file being replaced.
  QSaveFile file(_path);
  if (!file.open(QIODevice::WriteOnly)) {
    qCWarning(lcFoundation).noquote() << "Preferences: cannot write" << _path << "-" << file.errorString();
    return false;
  }
  if (!file.setPermissions(kOwnerOnly)) {
    qCWarning(lcFoundation).noquote() << "Preferences: cannot restrict" << _path << "-" << file.errorString();
    file.cancelWriting();
    return false;
  }
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    qCWarning(lcFoundation).noquote() << "Preferences: write failed for" << _path << "-" << file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    qCWarning(lcFoundation).noquote() << "Preferences: cannot replace" << _path << "-" << file.errorString();
    return false;
  }
  _unsaved = false;
  _restrictToOwner(_path);
  return true;
}

bool SpUtil::putString(const QString& key, const QString& value) { return _write(key, value.toStdString()); }
bool SpUtil::putBool(const QString& key, bool value) { return _write(key, value); }
bool SpUtil::putInt(const QString& key, qint64 value) { return _write(key, static_cast<std::int64_t>(value)); }

bool SpUtil::putObject(const QString& key, const std::optional<Json>& value) {
  return _write(key, value ? value->dump() : std::string());
}

void SpUtil::resetForTesting() {
  std::lock_guard guard(_lock);
  delete _instance.exchange(nullptr);
  _generation.fetch_add(1, std::memory_order_acq_rel);
  _openCount = 0;
}

int SpUtil::openCount() { return _openCount.load(); }
