#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QUdpSocket;

// The hand-held's listener for the store server's event datagrams: UDP port 5557, on every
// IPv4 address of the device and in the multicast group 239.255.255.255. A datagram holds the
// same enciphered form as the web-socket event stream (Base64 of the AES-256-CBC ciphertext
// followed by its 16-byte vector, under the store's event key) and one JSON object:
//   {"Action": "settle" | "void", "Device": <device id>,
//    "TransactionIdentifier": <the reader's reference>, "POSTransactionIdentifier": <the store's id>}
//
// "settle" closes the batch of this device's unbatched card transactions; "void" voids one
// transaction on this device's card reader and tells the store server what the reader answered
// ("000": voided, "501": batched with its tip captured, anything else: nothing).
//
// A datagram is acted on only when it deciphers under the key and reads as such an object, and
// only when its "Device" names this terminal (for both actions: a datagram for another device, or
// one naming none, moves no money here). The same datagram arriving again within the repeat
// window (the multicast and the unicast copy, or a sender's retry) is acted on once; a void is
// known by the transaction it voids, so a retry enciphered again under a fresh vector is the same
// void. One settle runs at a time: a settle that comes while one runs is dropped, as the running
// one captures the same list (see TransactionService::settle). Nor is one
// acted on again later: the datagrams carry no number or time of their own, so a copy replayed
// after the window is known only by its bytes. The listener keeps the digest (SHA-256) of every
// datagram it acted on in a file beside the preferences store, readable by this user only, so
// that a copy is refused after a restart as well, for the life of the batch it came in: the
// digests of one batch are kept until the settle after the one that closed it (so the settle
// itself and the voids of the batch it closed stay refused through the next batch). A void the
// card reader did not answer did nothing and is forgotten, so the sender's retry acts. Nothing is
// shown or sent back for a dropped datagram; the listener stays open for the next one.
//
// Deciphering and reading run on a worker thread; the actions run on the UI thread.
class HandheldEventListener : public QObject {
  Q_OBJECT

 public:
  static constexpr quint16 kPort = 5557;
  static inline const QString kGroup = QStringLiteral("239.255.255.255");
  // How long a datagram already acted on is remembered in memory (the kept digests remember it
  // for the batch's life).
  static constexpr qint64 kRepeatWindowMs = 60'000;
  // The file of the digests of datagrams acted on, beside the preferences store.
  static inline const QString kActedOnFile = QStringLiteral("handheld_events_acted_on.json");
  // At most this many digests are kept for one batch (the oldest go first).
  static constexpr int kKeptDigestsPerBatch = 4096;

  struct Options {
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = kPort;
    bool joinGroup = true;
  };

  // What one datagram asks for.
  struct Event {
    QString action;
    QString device;
    QString transactionIdentifier;
    QString posTransactionIdentifier;
  };

  explicit HandheldEventListener(QObject* parent = nullptr);
  ~HandheldEventListener() override;

  // Binds the socket and joins the group (a group that cannot be joined is logged; unicast still
  // works). False, logged, when the port cannot be bound.
  bool start(Options options);
  bool start() { return start(defaultOptions()); }
  // What start() without options binds: every IPv4 address, port 5557, the group joined. Tests
  // of the pages above the listener keep it on loopback.
  static Options& defaultOptions();
  // The bound port (0 before start()).
  quint16 port() const;

  // The event one datagram holds under a raw 32-byte key; nullopt, with why in `why`, when it is
  // not Base64, too short, does not decipher, is not a JSON object, or has no text "Action", and
  // when nothing can be deciphered on this terminal. Thread-safe.
  static std::optional<Event> read(const QByteArray& datagram, const QByteArray& rawKey, QString* why = nullptr);

  // Reads one datagram off the UI thread and acts on it. Completes when the action has ended
  // (a record the store server did not take is kept by the transaction service).
  QCoro::Task<> handle(QByteArray datagram);

 signals:
  // After a datagram was acted on ("settle" or "void"), and when one was dropped (with why; never
  // the datagram's content).
  void acted(const QString& action);
  void dropped(const QString& reason);

 private:
  void _readPending();
  // What a void is known by: the device and the transaction it voids.
  static QByteArray _voidKey(const Event& event);
  // False when the reader did not answer (nothing was done: a copy of the datagram may act).
  QCoro::Task<bool> _void(Event event);
  // True when the datagram was acted on before (within the window, or in this batch or the one
  // before); else it is remembered as acted on now (a settle starts a new batch).
  bool _seenBefore(const QByteArray& datagram, bool settles);
  // Forgets a datagram remembered as acted on whose action did nothing.
  void _forget(const QByteArray& datagram);
  void _loadKept();
  void _saveKept() const;

  QUdpSocket* _socket = nullptr;
  // Digest of each datagram acted on → when (microseconds of the program's clock).
  QHash<QByteArray, qint64> _recent;
  // The kept digests (hex) of this batch and of the batch before, oldest first.
  bool _keptLoaded = false;
  QStringList _batchDigests;
  QStringList _closedDigests;
};
