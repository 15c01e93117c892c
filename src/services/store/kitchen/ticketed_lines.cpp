#include "services/store/kitchen/ticketed_lines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "utils/async/clock.h"
#include "utils/data_file.h"
#include "utils/json.h"
#include "utils/log_categories.h"
#include "utils/sp_utils.h"

namespace {

qint64 _nowSeconds() { return Clock::instance().nowMicrosUtc() / 1000000; }

}  // namespace

TicketedLines TicketedLines::keptIn(const QString& fileName) {
  return keptAt(QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(fileName));
}

TicketedLines TicketedLines::keptAt(const QString& path) {
  TicketedLines lines;
  lines._path = path;
  lines._load();
  return lines;
}

QByteArray TicketedLines::mark(const OrderDetail& line) {
  return QCryptographicHash::hash(QByteArray::fromStdString(line.toJson().dump()), QCryptographicHash::Sha256);
}

QList<OrderDetail::Ptr> TicketedLines::notYet(const QString& key, const QList<OrderDetail::Ptr>& lines) const {
  const auto it = _marks.constFind(key);
  if (it == _marks.constEnd()) return lines;
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : lines) {
    if (line && !it->marks.contains(mark(*line))) out.append(line);
  }
  return out;
}

void TicketedLines::remember(const QString& key, const QList<OrderDetail::Ptr>& lines) {
  if (lines.isEmpty()) return;
  Marks& marks = _marks[key];
  for (const OrderDetail::Ptr& line : lines) {
    if (line) marks.marks.insert(mark(*line));
  }
  marks.at = _nowSeconds();
  _save();
}

void TicketedLines::forget(const QString& key) {
  if (_marks.remove(key) > 0) _save();
}

void TicketedLines::_load() {
  const DataFile::Read read = DataFile::read(_path, DataFile::kCacheIndexLimit, QStringLiteral("the lines already ticketed"));
  if (!read.ok()) return;
  const Json all = Json::parse(read.bytes.constData(), read.bytes.constData() + read.bytes.size(), nullptr, false);
  if (all.is_discarded() || !all.is_object()) {
    qCWarning(lcServices).noquote() << "ticketed lines: the file does not read, started without it:" << _path;
    DataFile::moveAside(_path);
    return;
  }
  const qint64 oldest = _nowSeconds() - kKeptSeconds;
  for (auto it = all.begin(); it != all.end(); ++it) {
    const Json& entry = it.value();
    if (!entry.is_object()) continue;
    const qint64 at = entry.value("at", qint64(0));
    const auto found = entry.find("marks");
    if (at < oldest || found == entry.end() || !found->is_array()) continue;
    Marks marks;
    marks.at = at;
    for (const Json& hex : *found) {
      if (hex.is_string()) marks.marks.insert(QByteArray::fromHex(QByteArray::fromStdString(hex.get<std::string>())));
    }
    if (!marks.marks.isEmpty()) _marks.insert(QString::fromStdString(it.key()), std::move(marks));
  }
}

void TicketedLines::_save() const {
  if (_path.isEmpty()) return;
  Json all = Json::object();
  for (auto it = _marks.constBegin(); it != _marks.constEnd(); ++it) {
    Json hexes = Json::array();
    for (const QByteArray& mark : it->marks) hexes.push_back(mark.toHex().toStdString());
    all[it.key().toStdString()] = Json{{"at", it->at}, {"marks", std::move(hexes)}};
  }
  QDir().mkpath(QFileInfo(_path).absolutePath());
  QSaveFile file(_path);
  const std::string text = all.dump();
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
      !file.commit()) {
    // The marks stay in memory; only a restart before the send goes through could print twice.
    qCWarning(lcServices).noquote() << "ticketed lines: cannot write" << _path << "-" << file.errorString();
  }
}
