/*
 * Pushes store events to connected terminals over web sockets. An event passes from orderChanged,
 * or a direct call of publish, through message, which builds the JSON, and encipher, which turns
 * it into Base64 text, and then goes out to the open sockets. The client list filled by the
 * connection handler is shared by publish, devices and the destructor. It holds weak pointers, so
 * a deleted socket leaves a null entry that those loops skip.
 */
#include "event_stream.h"

#include <QDateTime>
#include <QUrl>
#include <QWebSocket>
#include <QWebSocketServer>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <stdexcept>

#include "utils/json.h"

namespace store_server {

EventStream::EventStream(QByteArray rawKey, QString companyId, QObject* parent)
    : QObject(parent),
      _rawKey(std::move(rawKey)),
      _companyId(std::move(companyId)),
      _server(std::make_unique<QWebSocketServer>(QStringLiteral("store events"), QWebSocketServer::NonSecureMode)) {
  // Checks the member, because the parameter has already been moved from.
  if (_rawKey.size() != kKeyBytes) throw std::invalid_argument("the event key is not 32 bytes");
  connect(_server.get(), &QWebSocketServer::newConnection, this, [this] {
    while (QWebSocket* socket = _server->nextPendingConnection()) {
      // The socket comes as a child of the web-socket server; from here on it belongs to this
      // object.
      socket->setParent(this);
      const QString path = socket->requestUrl().path();
      // Cuts off four characters, so "/ws/till-1" gives "till-1". HttpEndpoint passes on only
      // paths that begin with "/ws/".
      const QString device = path.mid(QStringLiteral("/ws/").size());
      _clients.append({socket, device});
      connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
      // Terminals only listen; whatever they send is read and dropped.
      connect(socket, &QWebSocket::textMessageReceived, socket, [](const QString&) {});
      // Emitted after the client is listed, so a slot called directly can already publish to the
      // new terminal.
      emit connected(device);
    }
  });
}

EventStream::~EventStream() {
  for (const Client& c : _clients)
    if (c.socket) c.socket->abort();
  _server->close();
}

QStringList EventStream::devices() const {
  QStringList out;
  // A closed socket lives until its deleteLater runs, hence the state check beside the null check.
  // A device with two open connections is named once.
  for (const Client& c : _clients)
    if (c.socket && c.socket->state() == QAbstractSocket::ConnectedState && !out.contains(c.deviceId))
      out.append(c.deviceId);
  return out;
}

namespace {
QByteArray _deflate(const QByteArray& plain) {
  // `size` goes in as the room available, the zlib bound for the worst case, and comes back as the
  // bytes written, to which the buffer is then cut.
  uLongf size = compressBound(uLong(plain.size()));
  QByteArray out(qsizetype(size), Qt::Uninitialized);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
                uLong(plain.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("an event payload did not compress");
  out.resize(qsizetype(size));
  return out;
}
}  // namespace

QByteArray EventStream::message(const QString& companyId, const QStringList& targets, const QString& updateType,
                                const QString& payload) {
  Json list = Json::array();
  for (const QString& t : targets) list.push_back(t.toStdString());
  // An empty payload stays an empty string; compressing it would yield a non-empty zlib stream.
  const QByteArray data = payload.isEmpty() ? QByteArray() : _deflate(payload.toUtf8()).toBase64();
  const Json message = {{"CompanyID", companyId.toStdString()},
                        {"Targets", list},
                        {"UpdateType", updateType.toStdString()},
                        {"Data", data.toStdString()},
                        {"Beep", nullptr},
                        {"Timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
  return QByteArray::fromStdString(message.dump());
}

QByteArray EventStream::encipher(const QByteArray& plain, const QByteArray& rawKey) {
  if (rawKey.size() != kKeyBytes) throw std::invalid_argument("the event key is not 32 bytes");
  unsigned char iv[16];
  // A fresh vector for each message makes equal events encipher to different frames.
  if (RAND_bytes(iv, sizeof iv) != 1) throw std::runtime_error("no random vector for an event");
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  // Padding adds 1 to 16 bytes, so 32 more leaves room for it and for the 16-byte vector. For 20
  // bytes the buffer is 52: the update writes 16, the final step 16, and with the vector 48 bytes
  // become 64 Base64 characters.
  QByteArray out(plain.size() + 32, Qt::Uninitialized);
  int written = 0, last = 0;
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  const bool ok =
      ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                                reinterpret_cast<const unsigned char*>(rawKey.constData()), iv) == 1 &&
      EVP_EncryptUpdate(ctx.get(), dst, &written, reinterpret_cast<const unsigned char*>(plain.constData()),
                        int(plain.size())) == 1 &&
      EVP_EncryptFinal_ex(ctx.get(), dst + written, &last) == 1;
  if (!ok) throw std::runtime_error("an event did not encipher");
  out.resize(written + last);
  out.append(reinterpret_cast<const char*>(iv), sizeof iv);
  return out.toBase64();
}

void EventStream::publish(const QString& updateType, const QString& payload, const QStringList& targets) {
  // Enciphered once, so all connections get the same frame, including those of devices that
  // `targets` does not name.
  const QString frame = QString::fromLatin1(encipher(message(_companyId, targets, updateType, payload), _rawKey));
  for (const Client& c : _clients)
    if (c.socket && c.socket->state() == QAbstractSocket::ConnectedState) c.socket->sendTextMessage(frame);
}

void EventStream::orderChanged(const QString& orderId, const QString& status, const QString& byDevice) {
  QStringList others = devices();
  others.removeAll(byDevice);
  // With A, B and C connected and B the author, the targets are A and C. With no other terminal
  // the event is skipped, as its target list would be empty, the form ORDER_SAVED uses for
  // everyone.
  if (!others.isEmpty() && !status.isEmpty()) publish(QStringLiteral("ORDER"), status, others);
  publish(QStringLiteral("ORDER_SAVED"), orderId, {});
}

}  // namespace store_server
