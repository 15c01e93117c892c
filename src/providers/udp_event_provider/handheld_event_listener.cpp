#include "providers/udp_event_provider/handheld_event_listener.h"

#include <QCoro/QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QThreadPool>
#include <QUdpSocket>

#include <memory>

#include "local_storage/local_storage.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/http/log/log_service.h"
#include "services/store/payment/transaction_service.h"
#include "sunmi_card_reader/sunmi_card_reader.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/base64.h"
#include "utils/data_file.h"
#include "utils/json.h"
#include "utils/json_view.h"
#include "utils/log_categories.h"
#include "utils/sp_utils.h"
#include "utils/uuid_utils.h"

namespace {

QString _handheldText(const JsonView& object, std::string_view key) {
  const JsonView value = object[key];
  if (!value.isText()) return QString();
  const std::string_view text = value.text();
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QByteArray _handheldEventKey() {
  const std::optional<QByteArray> raw = decodeBase64(StoreEventCipher::storedKey().toLatin1());
  return raw && raw->size() == StoreEventCipher::kKeyBytes ? *raw : QByteArray();
}

// The reader's answer code ("" when the answer is not a JSON object with a text code).
QString _handheldResponseCode(const QString& answer) {
  try {
    const JsonDocument doc = JsonDocument::parse(answer.toUtf8());
    return doc.root().isObject() ? _handheldText(doc.root(), "responseCode") : QString();
  } catch (const std::exception&) {
    return QString();
  }
}

}  // namespace

HandheldEventListener::HandheldEventListener(QObject* parent) : QObject(parent) {}

HandheldEventListener::Options& HandheldEventListener::defaultOptions() {
  static Options options;
  return options;
}

HandheldEventListener::~HandheldEventListener() = default;

bool HandheldEventListener::start(Options options) {
  LogService::info(QStringLiteral("Open websocket"));
  delete _socket;
  _socket = new QUdpSocket(this);
  if (!_socket->bind(options.bindAddress, options.port,
                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
    qCWarning(lcProviders) << "event datagrams: cannot bind port" << options.port << _socket->errorString();
    delete _socket;
    _socket = nullptr;
    return false;
  }
  if (options.joinGroup && !_socket->joinMulticastGroup(QHostAddress(kGroup))) {
    qCWarning(lcProviders) << "event datagrams: cannot join" << kGroup << _socket->errorString();
  }
  connect(_socket, &QUdpSocket::readyRead, this, &HandheldEventListener::_readPending);
  return true;
}

quint16 HandheldEventListener::port() const { return _socket ? _socket->localPort() : 0; }

std::optional<HandheldEventListener::Event> HandheldEventListener::read(const QByteArray& datagram,
                                                                       const QByteArray& rawKey, QString* why) {
  if (why) *why = QStringLiteral("the datagram does not decipher or is not an event");
  QByteArray plain;
  try {
    plain = StoreEventCipher::decipher(datagram.trimmed(), rawKey);
  } catch (const StoreEventCipher::Unavailable& e) {
    if (why) *why = QString::fromUtf8(e.what());
    return std::nullopt;
  } catch (const StoreEventCipher::Error&) {
    return std::nullopt;
  }
  try {
    // Malformed UTF-8 becomes the replacement character, as the text form of the frame would.
    const JsonDocument doc = JsonDocument::parse(QString::fromUtf8(plain).toUtf8());
    const JsonView root = doc.root();
    if (!root.isObject() || !root["Action"].isText()) return std::nullopt;
    return Event{_handheldText(root, "Action"), _handheldText(root, "Device"),
                 _handheldText(root, "TransactionIdentifier"), _handheldText(root, "POSTransactionIdentifier")};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void HandheldEventListener::_readPending() {
  while (_socket && _socket->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = _socket->receiveDatagram();
    if (!datagram.isValid()) continue;
    // Each datagram is handled on its own; the next one is not held behind it.
    spawn(handle(datagram.data()), this);
  }
}

QCoro::Task<> HandheldEventListener::handle(QByteArray datagram) {
  QPointer<HandheldEventListener> self(this);
  const QByteArray key = _handheldEventKey();
  if (key.isEmpty()) {
    emit dropped(QStringLiteral("no event key is configured"));
    co_return;
  }

  struct Read {
    std::optional<Event> event;
    QString why;
  };
  auto promise = std::make_shared<QPromise<Read>>();
  QFuture<Read> future = promise->future();
  promise->start();
  QThreadPool::globalInstance()->start([promise, datagram, key] {
    Read outcome;
    outcome.event = read(datagram, key, &outcome.why);
    promise->addResult(std::move(outcome));
    promise->finish();
  });
  const Read outcome = co_await future;
  if (!self) co_return;

  const std::optional<Event>& event = outcome.event;
  if (!event) {
    emit dropped(outcome.why);
    co_return;
  }
  qCInfo(lcProviders) << "received event";
  if (event->action != QLatin1String("settle") && event->action != QLatin1String("void")) {
    emit dropped(QStringLiteral("unknown action"));
    co_return;
  }
  if (event->device.isEmpty() || event->device != LocalStorage::deviceId()) {
    emit dropped(QStringLiteral("for another device"));
    co_return;
  }
  if (event->action == QLatin1String("void") && event->transactionIdentifier.isEmpty()) {
    emit dropped(QStringLiteral("a void without its transaction"));
    co_return;
  }
  const bool settles = event->action == QLatin1String("settle");
  // A settle while one runs would capture the same authorisations again; the running one reads
  // the same list, so the new one is dropped before it closes the batch a second time.
  if (settles && TransactionService::read()->settling()) {
    emit dropped(QStringLiteral("a settle is already running"));
    co_return;
  }
  // A void is known by what it voids: a sender's retry enciphered again under a fresh vector has
  // other bytes but voids the same transaction. A settle carries nothing of its own, so it is
  // known by its bytes.
  const QByteArray seenKey = settles ? datagram.trimmed() : _voidKey(*event);
  if (_seenBefore(seenKey, settles)) {
    emit dropped(QStringLiteral("already acted on"));
    co_return;
  }

  if (settles) {
    if (!co_await TransactionService::read()->settle()) {
      if (self) emit dropped(QStringLiteral("a settle is already running"));
      co_return;
    }
  } else if (!co_await _void(*event)) {
    if (self) _forget(seenKey);
  }
  if (self) emit acted(event->action);
}

QByteArray HandheldEventListener::_voidKey(const Event& event) {
  return QByteArrayLiteral("void\n") + event.device.toUtf8() + '\n' + event.transactionIdentifier.toUtf8();
}

bool HandheldEventListener::_seenBefore(const QByteArray& datagram, bool settles) {
  const qint64 now = Clock::instance().nowMicrosUtc();
  const qint64 window = kRepeatWindowMs * 1000;
  for (auto it = _recent.begin(); it != _recent.end();) {
    it = now - it.value() >= window ? _recent.erase(it) : std::next(it);
  }
  const QByteArray digest = QCryptographicHash::hash(datagram.trimmed(), QCryptographicHash::Sha256);
  if (_recent.contains(digest)) return true;
  _loadKept();
  const QString hex = QString::fromLatin1(digest.toHex());
  if (_batchDigests.contains(hex) || _closedDigests.contains(hex)) return true;
  _recent.insert(digest, now);
  if (settles) {
    // This settle closes the batch: its digests and the settle's own stay for one more batch.
    _closedDigests = _batchDigests;
    _batchDigests.clear();
  }
  _batchDigests.append(hex);
  while (_batchDigests.size() > kKeptDigestsPerBatch) _batchDigests.removeFirst();
  while (_closedDigests.size() > kKeptDigestsPerBatch) _closedDigests.removeFirst();
  _saveKept();
  return false;
}

void HandheldEventListener::_forget(const QByteArray& datagram) {
  const QByteArray digest = QCryptographicHash::hash(datagram.trimmed(), QCryptographicHash::Sha256);
  _recent.remove(digest);
  const QString hex = QString::fromLatin1(digest.toHex());
  if (_batchDigests.removeAll(hex) + _closedDigests.removeAll(hex) > 0) _saveKept();
}

namespace {

QString _actedOnPath() {
  return QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(HandheldEventListener::kActedOnFile);
}

QStringList _digestsIn(const Json& kept, const char* key) {
  QStringList out;
  const auto it = kept.find(key);
  if (it == kept.end() || !it->is_array()) return out;
  for (const Json& digest : *it) {
    if (digest.is_string() && digest.get<std::string>().size() == 64) out.append(QString::fromStdString(digest.get<std::string>()));
  }
  return out;
}

}  // namespace

void HandheldEventListener::_loadKept() {
  if (_keptLoaded) return;
  _keptLoaded = true;
  const QString path = _actedOnPath();
  const DataFile::Read read = DataFile::readInPlace(path, DataFile::kSmallFileLimit);
  if (read.status == DataFile::Status::missing) return;
  Json kept;
  if (read.ok()) kept = Json::parse(read.bytes.constData(), read.bytes.constData() + read.bytes.size(), nullptr, false);
  if (!read.ok() || kept.is_discarded() || !kept.is_object()) {
    const QString aside = DataFile::moveAsidePrivate(path);
    qCWarning(lcProviders).noquote()
        << QStringLiteral("Event datagrams acted on: %1 %2; kept as %3 and started without it")
               .arg(path, read.ok() ? QStringLiteral("does not read") : read.problem, aside.isEmpty() ? QStringLiteral("nothing") : aside);
    return;
  }
  _batchDigests = _digestsIn(kept, "batch");
  _closedDigests = _digestsIn(kept, "closed");
}

void HandheldEventListener::_saveKept() const {
  Json kept = Json::object();
  kept["batch"] = Json::array();
  kept["closed"] = Json::array();
  for (const QString& digest : _batchDigests) kept["batch"].push_back(digest.toStdString());
  for (const QString& digest : _closedDigests) kept["closed"].push_back(digest.toStdString());
  const QString path = _actedOnPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  const std::string text = kept.dump();
  // Owner only from the start, as every file of the terminal that moves money.
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit()) {
    qCWarning(lcProviders) << "event datagrams: the digests of what was acted on were not kept:" << file.errorString();
  }
}

QCoro::Task<bool> HandheldEventListener::_void(Event event) {
  QString answer;
  try {
    answer = co_await SunmiCardReader::voidOrder(UuidUtils::genUuid(), event.transactionIdentifier);
  } catch (const std::exception& e) {
    qCWarning(lcProviders) << "event datagrams: the card reader did not void:" << e.what();
    co_return false;
  }
  const QString code = _handheldResponseCode(answer);
  const std::shared_ptr<TransactionService> service = TransactionService::read();
  // What the store did not take is kept by the service and sent again before the next settle.
  if (code == QLatin1String("000")) {
    co_await service->voidTransaction(event.posTransactionIdentifier);
  } else if (code == QLatin1String("501")) {
    co_await service->batchTransaction(event.posTransactionIdentifier);
  }
  co_return true;
}
