#include "services/store/payment/kept_writes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <string>
#include <vector>

#include "utils/data_file.h"
#include "utils/log_categories.h"
#include "utils/sp_utils.h"

KeptWrites::KeptWrites(const QString& fileName)
    : _path(QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(fileName)) {}

KeptWrites KeptWrites::atPath(QString path) {
  KeptWrites kept;
  kept._path = std::move(path);
  return kept;
}

namespace {

// Builds the whole entries of a kept-writes object that is cut short or damaged: each member of
// the top-level object whose value is an object that ended before the damage. Stops at the first
// fault; whatever follows it is lost from this reading (it stays in the file kept aside).
class KeptEntriesSalvage {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  Json entries = Json::object();

  bool null() { return _value(Json()); }
  bool boolean(bool value) { return _value(Json(value)); }
  bool number_integer(number_integer_t value) { return _value(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return _value(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return _value(Json(value)); }
  bool string(string_t& value) { return _value(Json(value)); }
  bool binary(binary_t&) { return false; }
  bool start_object(std::size_t) { return _open(Json::object()); }
  bool start_array(std::size_t) { return _depth == 0 ? false : _open(Json::array()); }
  bool key(string_t& name) {
    if (_depth == 1) _entryKey = name;
    else _keys.back() = name;
    return true;
  }
  bool end_object() { return _close(); }
  bool end_array() { return _close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  bool _value(Json value) {
    if (_depth == 0) return false;  // not an object
    if (_depth == 1 || _path.empty()) return true;  // an entry that is not an object: never one of ours
    Json& into = *_path.back();
    if (into.is_object()) into[_keys.back()] = std::move(value);
    else into.push_back(std::move(value));
    return true;
  }
  bool _open(Json empty) {
    ++_depth;
    if (_depth == 1) return true;  // the top-level object
    if (_depth == 2) {
      _path.clear();
      if (empty.is_object()) {
        _entry = std::move(empty);
        _path.push_back(&_entry);
      }
    } else if (!_path.empty()) {
      Json& into = *_path.back();
      Json* child = nullptr;
      if (into.is_object()) {
        child = &(into[_keys.back()] = std::move(empty));
      } else {
        into.push_back(std::move(empty));
        child = &into.back();
      }
      _path.push_back(child);
    }
    _keys.emplace_back();
    return true;
  }
  bool _close() {
    --_depth;
    if (_depth < 1) return true;
    if (!_keys.empty()) _keys.pop_back();
    if (!_path.empty()) _path.pop_back();
    if (_depth == 1 && _entry.is_object()) {
      entries[_entryKey] = std::move(_entry);
      _entry = Json();
    }
    return true;
  }

  int _depth = 0;
  std::string _entryKey;
  Json _entry;
  std::vector<Json*> _path;  // from the entry down to the container being filled
  std::vector<std::string> _keys;
};

}  // namespace

std::optional<Json> KeptWrites::_read() const {
  const DataFile::Read read = DataFile::readInPlace(_path, DataFile::kKeptWritesLimit);
  if (read.status == DataFile::Status::missing) return Json::object();
  if (read.status == DataFile::Status::refused) {
    // A FIFO, a device, a folder or a file too large to be ours: kept aside, and the writes owed
    // from now on are kept in a fresh file.
    const QString aside = DataFile::moveAsidePrivate(_path);
    if (aside.isEmpty()) {
      qCWarning(lcServices).noquote() << QStringLiteral("Kept writes: %1 %2 and could not be moved aside; nothing is kept there")
                                             .arg(_path, read.problem);
      return std::nullopt;
    }
    qCWarning(lcServices).noquote()
        << QStringLiteral("Kept writes: %1 %2; kept as %3 and started without it").arg(_path, read.problem, aside);
    return Json::object();
  }
  const QByteArray& text = read.bytes;
  if (text.trimmed().isEmpty()) return Json::object();
  Json all = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (!all.is_discarded() && all.is_object()) return all;
  // Damaged (cut short, or written by something else): the file is kept aside as it is, and the
  // entries that read whole go on in a fresh file, so nothing kept is lost and later writes are
  // kept again.
  KeptEntriesSalvage salvage;
  static_cast<void>(Json::sax_parse(text.constData(), text.constData() + text.size(), &salvage));
  const QString aside = DataFile::moveAsidePrivate(_path);
  if (aside.isEmpty()) {
    qCWarning(lcServices).noquote() << "Kept writes: the file does not read and could not be moved aside, left as it is:" << _path;
    return std::nullopt;
  }
  if (!salvage.entries.empty() && !_write(salvage.entries)) {
    // The entries stay in the file kept aside; nothing is written over them.
    ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(_path).constData());
    return std::nullopt;
  }
  qCWarning(lcServices).noquote() << QStringLiteral("Kept writes: %1 does not read; kept as %2, its %3 readable entries are kept")
                                         .arg(_path, aside)
                                         .arg(salvage.entries.size());
  return salvage.entries;
}

bool KeptWrites::_write(const Json& all) const {
  QDir().mkpath(QFileInfo(_path).absolutePath());
  QSaveFile file(_path);
  if (!file.open(QIODevice::WriteOnly)) {
    qCWarning(lcServices).noquote() << "kept writes: cannot write" << _path << "-" << file.errorString();
    return false;
  }
  // Owner only from the start: the entries name cards (the last four digits) and amounts.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const std::string text = all.dump();
  if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
    qCWarning(lcServices).noquote() << "kept writes: write failed for" << _path << "-" << file.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    qCWarning(lcServices).noquote() << "kept writes: cannot replace" << _path << "-" << file.errorString();
    return false;
  }
  return true;
}

QList<std::pair<QString, Json>> KeptWrites::entries() const {
  QList<std::pair<QString, Json>> out;
  const std::optional<Json> all = _read();
  if (!all) return out;
  for (auto it = all->begin(); it != all->end(); ++it) out.append({QString::fromStdString(it.key()), it.value()});
  return out;
}

std::optional<Json> KeptWrites::get(const QString& id) const {
  const std::optional<Json> all = _read();
  if (!all) return std::nullopt;
  const auto it = all->find(id.toStdString());
  if (it == all->end()) return std::nullopt;
  return *it;
}

bool KeptWrites::put(const QString& id, const Json& entry) {
  if (id.isEmpty()) return false;
  std::optional<Json> all = _read();
  if (!all) return false;
  (*all)[id.toStdString()] = entry;
  return _write(*all);
}

bool KeptWrites::remove(const QString& id) {
  std::optional<Json> all = _read();
  if (!all) return false;
  if (all->erase(id.toStdString()) == 0) return true;
  if (all->empty()) {
    QFile::remove(_path);
    return !QFileInfo::exists(_path);
  }
  return _write(*all);
}
