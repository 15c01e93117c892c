#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QWebSocket;
class QWebSocketServer;

namespace store_server {

// The store's event stream: terminals connect to "/ws/<device id>" on the API port and get one
// text frame per event, a store event message (capitalised keys, the payload zlib-compressed and
// Base64) enciphered with AES-256-CBC under the store's event key, the 16-byte vector after the
// ciphertext, all in standard Base64.
class EventStream : public QObject {
  Q_OBJECT

 public:
  static constexpr int kKeyBytes = 32;

  // `rawKey`: 32 bytes; `companyId`: the company every message names.
  EventStream(QByteArray rawKey, QString companyId, QObject* parent = nullptr);
  ~EventStream() override;

  QWebSocketServer* server() const { return _server.get(); }
  // Device ids of the open connections, in the order they came.
  QStringList devices() const;

  // Sends one event to every open connection. `targets` go into the message as they are.
  void publish(const QString& updateType, const QString& payload, const QStringList& targets);
  // An order changed by `byDevice`: "ORDER" with its status to every other terminal, and
  // "ORDER_SAVED" with its id to all.
  void orderChanged(const QString& orderId, const QString& status, const QString& byDevice);

  // The frame text of one message (public for the tests of the cipher).
  static QByteArray encipher(const QByteArray& plain, const QByteArray& rawKey);
  static QByteArray message(const QString& companyId, const QStringList& targets, const QString& updateType,
                            const QString& payload);

 signals:
  void connected(const QString& deviceId);

 private:
  struct Client {
    QPointer<QWebSocket> socket;
    QString deviceId;
  };
  QByteArray _rawKey;
  QString _companyId;
  std::unique_ptr<QWebSocketServer> _server;
  QList<Client> _clients;
};

}  // namespace store_server
