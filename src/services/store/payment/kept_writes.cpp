#include "services/store/payment/kept_writes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "utils/log_categories.h"
#include "utils/sp_utils.h"

KeptWrites::KeptWrites(const QString& fileName)
    : _path(QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(fileName)) {}

KeptWrites KeptWrites::atPath(QString path) {
  KeptWrites kept;
  kept._path = std::move(path);
  return kept;
}

std::optional<Json> KeptWrites::_read() const {
  QFile file(_path);
  if (!file.exists()) return Json::object();
  if (!file.open(QIODevice::ReadOnly)) {
    qCWarning(lcServices).noquote() << "kept writes: cannot read" << _path << "-" << file.errorString();
    return std::nullopt;
  }
  const QByteArray text = file.readAll();
  if (text.trimmed().isEmpty()) return Json::object();
  Json all = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  if (all.is_discarded() || !all.is_object()) {
    qCWarning(lcServices).noquote() << "kept writes: the file does not read, left as it is:" << _path;
    return std::nullopt;
  }
  return all;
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
