#include "services/store/payment/card_approval_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

#include <cmath>

#include <fcntl.h>
#include <unistd.h>

#include "utils/data_file.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/sp_utils.h"

Q_LOGGING_CATEGORY(lcPosJournal, "pos.payment.journal")

namespace {

const char* const kJournalKind = "kind";
const char* const kJournalApproved = "approved";
const char* const kJournalSent = "sent";
const char* const kJournalRecorded = "recorded";
const char* const kJournalOpen = "open";
const char* const kJournalSettled = "settled";
const char* const kJournalKey = "key";
const char* const kJournalReference = "POSReferenceNumber";
const char* const kJournalBody = "body";
const QByteArray kJournalLineStart = QByteArrayLiteral("{\"kind\"");

QString journalText(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number()) return QString::fromStdString(it->dump());
  return {};
}

// A journal line as an object, or null. A line whose start was lost but which holds a whole
// entry after the torn part (written by an append that did not start on a fresh line) still
// gives that entry.
Json journalLine(const QByteArray& raw) {
  Json line = parseJsonTextOrDiscarded(raw.constData(), raw.constData() + raw.size());
  if (line.is_object()) return line;
  for (qsizetype at = raw.indexOf(kJournalLineStart, 1); at > 0; at = raw.indexOf(kJournalLineStart, at + 1)) {
    line = parseJsonTextOrDiscarded(raw.constData() + at, raw.constData() + raw.size());
    if (line.is_object()) return line;
  }
  return Json();
}

// Syncs the folder that holds a newly made file, so the file's name survives a power loss too.
void syncJournalFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

struct CardApprovalJournal::State {
  QList<QString> order;
  QHash<QString, Json> bodies;
  QSet<QString> sent;
  QList<QString> openOrder;
  QHash<QString, Json> openEntries;
};

CardApprovalJournal::CardApprovalJournal()
    : _path(QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(kFileName)) {
  DataFile::admit(_path, DataFile::kJournalLimit, QStringLiteral("Card approval journal"));
}

QString CardApprovalJournal::referenceOf(const Json& body) { return journalText(body, kJournalReference); }

QString CardApprovalJournal::keyOf(const Json& body) {
  if (!body.is_object()) return {};
  const QString order = journalText(body, "invoiceId");
  QString terminalReference = journalText(body, "RefNum");
  if (terminalReference.isEmpty()) terminalReference = journalText(body, "transactionNumber");
  const QString reference = referenceOf(body);
  if (order.isEmpty() && terminalReference.isEmpty() && reference.isEmpty()) return {};
  QString amount;
  if (const auto it = body.find("totalAmount"); it != body.end() && it->is_number())
    amount = QString::number(std::llround(it->get<double>() * 100));
  return QStringList{order, terminalReference, reference, journalText(body, "authCode"), amount}.join(u'|');
}

bool CardApprovalJournal::add(const Json& body) {
  const QString key = keyOf(body);
  if (key.isEmpty()) return false;
  Json line = Json::object();
  line[kJournalKind] = kJournalApproved;
  line[kJournalKey] = key.toStdString();
  line[kJournalBody] = body;
  return _append(line);
}

void CardApprovalJournal::markSent(const QString& key) {
  Json line = Json::object();
  line[kJournalKind] = kJournalSent;
  line[kJournalKey] = key.toStdString();
  _append(line);
}

void CardApprovalJournal::markRecorded(const QString& key) {
  Json line = Json::object();
  line[kJournalKind] = kJournalRecorded;
  line[kJournalKey] = key.toStdString();
  _append(line);
  _emptyWhenDone();
}

bool CardApprovalJournal::addOpen(const Json& entry) {
  const QString key = journalText(entry, kJournalKey);
  if (key.isEmpty()) return false;
  Json line = Json::object();
  line[kJournalKind] = kJournalOpen;
  line[kJournalKey] = key.toStdString();
  line[kJournalBody] = entry;
  return _append(line);
}

void CardApprovalJournal::settleOpen(const QString& key) {
  Json line = Json::object();
  line[kJournalKind] = kJournalSettled;
  line[kJournalKey] = key.toStdString();
  _append(line);
  _emptyWhenDone();
}

void CardApprovalJournal::_emptyWhenDone() {
  const State state = _read();
  if (!state.order.isEmpty() || !state.openOrder.isEmpty()) return;
  QFile file(_path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  ::fsync(file.handle());
  file.close();
}

bool CardApprovalJournal::_append(const Json& line) {
  const QString folder = QFileInfo(_path).absolutePath();
  QDir().mkpath(folder);
  const bool fresh = !QFileInfo::exists(_path);
  QFile file(_path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
    qCWarning(lcPosJournal) << "card approval journal cannot be opened:" << file.errorString();
    return false;
  }
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);  // card data: this user only
  QByteArray bytes;
  // A line cut short (no newline at the end) is ended first, so this entry has its own line.
  if (file.size() > 0) {
    char last = '\n';
    if (!file.seek(file.size() - 1) || !file.getChar(&last)) last = 0;
    if (last != '\n') bytes.append('\n');
  }
  bytes.append(QByteArray::fromStdString(line.dump()));
  bytes.append('\n');
  bool written = file.write(bytes) == bytes.size() && file.flush();
  if (written && ::fsync(file.handle()) != 0) written = false;
  file.close();
  if (fresh) syncJournalFolder(folder);
  if (!written) qCWarning(lcPosJournal) << "card approval journal write failed:" << file.errorString();
  return written;
}

CardApprovalJournal::State CardApprovalJournal::_read() const {
  State state;
  QFile file(_path);
  if (!file.open(QIODevice::ReadOnly)) return state;
  while (!file.atEnd()) {
    const QByteArray raw = file.readLine().trimmed();
    if (raw.isEmpty()) continue;
    const Json line = journalLine(raw);
    const QString kind = journalText(line, kJournalKind);
    const auto body = line.is_object() ? line.find(kJournalBody) : line.end();
    const bool hasBody = line.is_object() && body != line.end() && body->is_object();
    if (kind == QLatin1String(kJournalApproved)) {
      if (!hasBody) continue;
      const QString key = keyOf(*body);
      if (key.isEmpty()) continue;
      if (!state.bodies.contains(key)) state.order.append(key);
      state.bodies.insert(key, *body);
    } else if (kind == QLatin1String(kJournalSent)) {
      const QString key = journalText(line, kJournalKey);
      if (state.bodies.contains(key)) state.sent.insert(key);
    } else if (kind == QLatin1String(kJournalRecorded)) {
      const QString key = journalText(line, kJournalKey);
      state.bodies.remove(key);
      state.sent.remove(key);
      state.order.removeAll(key);
    } else if (kind == QLatin1String(kJournalOpen)) {
      if (!hasBody) continue;
      const QString key = journalText(line, kJournalKey);
      if (key.isEmpty()) continue;
      if (!state.openEntries.contains(key)) state.openOrder.append(key);
      state.openEntries.insert(key, *body);
    } else if (kind == QLatin1String(kJournalSettled)) {
      const QString key = journalText(line, kJournalKey);
      state.openEntries.remove(key);
      state.openOrder.removeAll(key);
    }
  }
  return state;
}

QList<Json> CardApprovalJournal::pending() const {
  const State state = _read();
  QList<Json> result;
  for (const QString& key : state.order) result.append(state.bodies.value(key));
  return result;
}

bool CardApprovalJournal::isPending(const QString& key) const { return _read().bodies.contains(key); }

bool CardApprovalJournal::wasSent(const QString& key) const { return _read().sent.contains(key); }

QList<Json> CardApprovalJournal::open() const {
  const State state = _read();
  QList<Json> result;
  for (const QString& key : state.openOrder) result.append(state.openEntries.value(key));
  return result;
}
