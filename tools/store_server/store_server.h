#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "event_stream.h"
#include "faults.h"
#include "http_endpoint.h"
#include "order_book.h"
#include "utils/json.h"

namespace store_server {

class KitchenPrinting;

// The store server a person runs on one machine: the demo store's payload, staff sign-in,
// terminals, printers and their mapping, floor plans, parties and tables, the orders with their
// locks (kept under the data folder) and the enciphered event stream on the API port; the relay
// port takes the terminals' print copies and passes card captures on to a card terminal.
class StoreServer : public QObject {
  Q_OBJECT

 public:
  struct Options {
    QString host = QStringLiteral("127.0.0.1");  // loopback only: anything else is refused
    quint16 apiPort = 5000;
    quint16 relayPort = 5001;
    QString dataDir;      // where the orders and the event key are kept
    QString storeFile;    // the demo store (a JSON object with "data" and "printerAddresses")
    QByteArray eventKey;  // 32 raw bytes; empty: read from, or made once in, the data folder
    // Where card captures and voids of the relay go ("http://host:port"); empty: refused.
    QString cardTerminal;
    // The store's pictures, served under "/pictures/" (the store data names each by its path in
    // this folder, "pictures/items/1001.png"); empty: the "pictures" folder beside the store
    // file, or the demo store's packaged pictures when there is none.
    QString picturesDir;
  };

  // The pictures folder the server serves (see Options::picturesDir).
  QString picturesDir() const;

  explicit StoreServer(Options options, QObject* parent = nullptr);
  ~StoreServer() override;

  // Reads the store and the kept orders and opens both ports; false with the reason otherwise.
  bool start(QString* error);

  const Options& options() const { return _options; }
  OrderBook& orders() { return *_orders; }
  EventStream& events() { return *_events; }
  // What the tests ask both ports to do wrong to the next requests (nothing unless asked).
  Faults& faults() { return _faults; }
  QString companyId() const { return _companyId; }
  QString eventKeyFile() const;
  // The event key as the terminals store it (the preference "storeEventKey").
  QString eventKeyText() const { return QString::fromLatin1(_eventKey.toBase64()); }

  // Answers one request (the endpoints call it; the tests may too).
  HttpAnswer answer(const HttpCall& call);
  HttpAnswer relay(const HttpCall& call);

 signals:
  // One line for the server's log: what was asked and how it was answered.
  void logged(const QString& line);

 private:
  bool _loadEventKey(QString* error);
  // What the server knows beside the orders (terminal names, clock-ins, the last close-out, the
  // printer mapping and print method), kept in "store-state.json" the same way as the orders.
  void _loadState();
  void _saveState();
  HttpAnswer _orderAnswer(const Outcome& outcome) const;
  HttpAnswer _orderRoutes(const HttpCall& call, const QString& device);
  HttpAnswer _optionRoutes(const HttpCall& call, const QString& device);
  HttpAnswer _storeRoutes(const HttpCall& call, const QString& device);
  // The terminals' notifications: a guest's call for service kept for the terminals it names.
  HttpAnswer _notificationRoutes(const HttpCall& call, const QString& device);
  // What is left (store_server_other_routes.cpp): order and line requests beside the main ones,
  // the other tenders and card-charge requests, and the sales this store does not make.
  HttpAnswer _otherRoutes(const HttpCall& call, const QString& device);
  // Online orders (store_server_online_orders.cpp): those of the store file taken into the
  // orders once, the board the terminals read, and the board statuses they mark.
  void _admitOnlineOrders(const Json& online);
  HttpAnswer _onlineOrderRoutes(const HttpCall& call, const QString& device);
  // The store data as the terminals get it: each picture the data names by its path in the
  // pictures folder with this server's address in front ("http://host:port/pictures/…").
  Json _servedStore() const;
  HttpAnswer _picture(const QString& path) const;
  Json _floorSection(const Json& section) const;
  Json _parties() const;
  // The orders made between two times of the terminal (texts; an empty or unreadable one is open).
  QList<Json> _ordersBetween(const QString& start, const QString& end) const;
  Json _closeOut(const HttpCall& call) const;
  Json _branch() const;
  QString _branchAddress() const;

  Options _options;
  Json _store;            // "data" of the store file
  Json _printerMapping;   // the terminals' shared-printer mapping
  Json _promotionCodes;   // the codes of "promotionCodes" in the store file, with their offers
  QString _printMethod = QStringLiteral("image");
  QString _companyId;
  QByteArray _eventKey;
  QHash<QString, QString> _terminalNames;  // computer name -> terminal name
  QMap<qint64, QDateTime> _clockedIn;  // staff id -> clocked in at
  QString _lastCloseOut;  // when the day was last closed out, ISO text; empty: never
  Json _notifications = Json::array();  // kept while the server runs, oldest first
  qint64 _nextNotification = 1;
  Json _payouts = Json::array();  // the drawer's payouts, voided ones kept as deleted
  HttpAnswer _payoutRoutes(const HttpCall& call);
  // The card charges the terminals took, each named by its POS reference: listed while not
  // batched, by day and for the order a terminal holds; a tip adjusted, a batch closed.
  Json _cardTransactions = Json::array();
  void _recordCardCharge(const Json& taken, const Json& order, const QString& device);
  std::optional<HttpAnswer> _cardRoutes(const HttpCall& call, const QString& device);
  // The kitchen tickets of the sends of terminals that print none themselves, and the voids.
  std::unique_ptr<KitchenPrinting> _kitchen;
  // The lines of the order `device` holds that a send of `detailIds` (all when none) may take.
  QStringList _unsentLines(const QString& device, const std::optional<QStringList>& detailIds) const;
  HttpAnswer _send(const HttpCall& call, const QString& device, const std::optional<QStringList>& detailIds);
  HttpAnswer _deleteLines(const QString& device, const Json& body);
  Faults _faults;
  std::unique_ptr<OrderBook> _orders;
  std::unique_ptr<EventStream> _events;
  std::unique_ptr<HttpEndpoint> _api;
  std::unique_ptr<HttpEndpoint> _relay;
};

}  // namespace store_server
