#include "services/vesk/payment/card_approval_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/sp_utils.h"

Q_LOGGING_CATEGORY(lcPosJournal, "pos.payment.journal")

namespace {

const char* const kKind = "kind";
const char* const kApproved = "approved";
const char* const kRecorded = "recorded";
const char* const kReference = "POSReferenceNumber";
const char* const kBody = "body";

}  // namespace

CardApprovalJournal::CardApprovalJournal()
    : _path(QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(kFileName)) {}

QString CardApprovalJournal::referenceOf(const Json& body) {
  if (!body.is_object()) return {};
  const auto it = body.find(kReference);
  if (it == body.end() || !it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>());
}

bool CardApprovalJournal::add(const Json& body) {
  const QString reference = referenceOf(body);
  if (reference.isEmpty()) return false;
  Json line = Json::object();
  line[kKind] = kApproved;
  line[kReference] = reference.toStdString();
  line[kBody] = body;
  return _append(line);
}

void CardApprovalJournal::markRecorded(const QString& posReferenceNumber) {
  Json line = Json::object();
  line[kKind] = kRecorded;
  line[kReference] = posReferenceNumber.toStdString();
  _append(line);
  if (pending().isEmpty()) {
    QFile file(_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.close();
  }
}

bool CardApprovalJournal::_append(const Json& line) {
  QDir().mkpath(QFileInfo(_path).absolutePath());
  QFile file(_path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    qCWarning(lcPosJournal) << "card approval journal cannot be opened:" << file.errorString();
    return false;
  }
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);  // card data: this user only
  QByteArray bytes = QByteArray::fromStdString(line.dump());
  bytes.append('\n');
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  file.close();
  if (!written) qCWarning(lcPosJournal) << "card approval journal write failed:" << file.errorString();
  return written;
}

QList<Json> CardApprovalJournal::pending() const {
  QFile file(_path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QString> order;
  QHash<QString, Json> bodies;
  while (!file.atEnd()) {
    const QByteArray raw = file.readLine().trimmed();
    if (raw.isEmpty()) continue;
    const Json line = parseJsonTextOrDiscarded(raw.constData(), raw.constData() + raw.size());
    if (!line.is_object()) continue;
    const QString reference = referenceOf(line);
    const auto kind = line.find(kKind);
    if (reference.isEmpty() || kind == line.end() || !kind->is_string()) continue;
    if (kind->get<std::string>() == kApproved) {
      const auto body = line.find(kBody);
      if (body == line.end() || !body->is_object()) continue;
      if (!bodies.contains(reference)) order.append(reference);
      bodies.insert(reference, *body);
    } else if (kind->get<std::string>() == kRecorded) {
      bodies.remove(reference);
      order.removeAll(reference);
    }
  }
  QList<Json> result;
  for (const QString& reference : order) result.append(bodies.value(reference));
  return result;
}

bool CardApprovalJournal::isPending(const QString& posReferenceNumber) const {
  for (const Json& body : pending())
    if (referenceOf(body) == posReferenceNumber) return true;
  return false;
}
