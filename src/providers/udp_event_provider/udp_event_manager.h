#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/dto/udp/udp_notification.h"
#include "models/menu/menu_item.h"
#include "utils/async/clock.h"

class QWebSocket;
class SoundPlayer;

// What an Add…EventHandler hands out; the matching Remove…EventHandler takes it back. A
// default token names no handler.
class EventHandlerToken {
 public:
  EventHandlerToken() = default;
  bool isValid() const { return _id != 0; }
  bool operator==(const EventHandlerToken&) const = default;

 private:
  friend class UdpEventManager;
  explicit EventHandlerToken(quint64 id) : _id(id) {}
  quint64 _id = 0;
};

// The terminal's one listener for the store server's events. It keeps a single web-socket
// connection to "ws://<serverIp>:5000/ws/<deviceId>", deciphers each frame into a
// UDPNotification, drops events of other companies and hands each event to the handlers the
// screens registered for its update type. It also rings the online-order bell and the QR sound.
//
// Class-wide: one process has one connection, one set of handler lists and one pair of sound
// players. UI thread only.
//
// Handlers: each Add… appends a handler and gives a token; Remove… with that token takes the
// handler out (nothing happens for a token it does not know). A dispatch walks a copy of the
// list taken when the event arrived: handlers added meanwhile wait for the next event, and a
// handler removed meanwhile is not called any more. An exception escaping a handler is logged
// and the others still run.
//
// Frames that cannot be read (not text, not Base64, too short, not deciphering, not JSON, a
// missing key, a damaged payload) are logged and dropped; the connection stays open.
// A lost connection is opened again after 1, 2, 4, 8, 16, 32 and then 64 s; only one reconnect
// is pending at a time.
class UdpEventManager : public QObject {
  Q_OBJECT

 public:
  using TextHandler = std::function<void(const QString&)>;
  using MenuItemHandler = std::function<void(const std::shared_ptr<MenuItem>&)>;
  using Handler = std::function<void()>;

  static constexpr int kServerPort = 5000;
  static constexpr qint64 kMaxReconnectDelaySeconds = 64;
  // How long an opening connection may take before it counts as failed.
  static constexpr qint64 kOpenDeadlineMs = 15000;
  static constexpr qint64 kFloorPlanDelayMs = 200;
  static constexpr qint64 kContinuousPlayCount = 99999;
  static inline const QString kOOSoundAsset = QStringLiteral("assets/sounds/oo_sound_bells.mp3");
  static inline const QString kQRSoundAsset = QStringLiteral("assets/sounds/qr_sound.mp3");

  // Connects the event stream unless demo mode is on, no branch is chosen, or a connection is
  // open or being opened. Completes once the attempt has connected or failed (a failure
  // schedules a reconnect and does not raise).
  static QCoro::Task<> startWebSocket();
  // Loads the bell and then the QR sound; raises std::runtime_error when one does not load.
  static QCoro::Task<> initAudio();
  // Stops the bell after the play under way and asks the store server (not awaited, failures
  // ignored) to pass "STOP_NOTIFICATION_SOUND" on to the other terminals.
  static void stopOONotificationSound();

  // Decodes one text frame and dispatches its event; false when the frame was dropped (logged)
  // or the event belongs to another company.
  static bool handleFrame(const QString& frame);
  // The event and its payload of one frame; nullopt (logged) when the frame cannot be read.
  struct Decoded {
    UDPNotification message;
    QString payload;
  };
  static std::optional<Decoded> decodeFrame(const QString& frame);

  // --- handler lists ---
  static EventHandlerToken AddUpdateOrderEventHandler(TextHandler handler);
  static void RemoveUpdateOrderEventHandler(EventHandlerToken token);
  static EventHandlerToken AddAnOrderSomewhereUpdatedEventHandler(TextHandler handler);
  static void RemoveAnOrderSomewhereUpdatedEventHandler(EventHandlerToken token);
  static EventHandlerToken AddSecondaryScreenEventHandler(TextHandler handler);
  static void RemoveSecondaryScreenEventHandler(EventHandlerToken token);
  static EventHandlerToken AddUpdateMenuItemEventHandler(MenuItemHandler handler);
  static void RemoveUpdateMenuItemEventHandler(EventHandlerToken token);
  static EventHandlerToken AddReturnHomeEventHandler(Handler handler);
  static void RemoveReturnHomeEventHandler(EventHandlerToken token);
  static EventHandlerToken addReloadDataEventHandler(Handler handler);
  static void removeReloadDataEventHandler(EventHandlerToken token);
  static EventHandlerToken AddNotificationUpdateEventHandler(Handler handler);
  static void RemoveNotificationUpdateEventHandler(EventHandlerToken token);
  static EventHandlerToken AddUpdateOnlineOrderEventHandler(Handler handler);
  static void RemoveUpdateOnlineOrderEventHandler(EventHandlerToken token);
  static EventHandlerToken AddUpdateFloorPlanEventHandler(Handler handler);
  static void RemoveUpdateFloorPlanEventHandler(EventHandlerToken token);
  static EventHandlerToken AddUpdateBarPlanEventHandler(Handler handler);
  static void RemoveUpdateBarPlanEventHandler(EventHandlerToken token);

  // --- what the screens and tests may look at ---
  // True from the start of a connection attempt until it fails or the connection ends.
  static bool isConnecting();
  static bool isConnected();
  // The wait before the next reconnect, in seconds.
  static qint64 reconnectDelaySeconds();
  static bool isReconnectPending();
  // Plays still to come of the bell and of the QR sound (0: idle).
  static qint64 ooPlaysLeft();
  static qint64 qrPlaysLeft();
  // No further plays of the QR sound (the one under way ends by itself).
  static void stopQRSound();

  // Tests: closes the connection and forgets the handlers, the sound state and the players.
  static void resetForTesting();

  ~UdpEventManager() override;

 private:
  struct Lists;
  struct Sound;

  UdpEventManager();
  static UdpEventManager& _self();
  static std::unique_ptr<UdpEventManager>& _instance();

  QCoro::Task<> _start();
  void _failed(QWebSocket* socket, const QString& why);
  void _resetWebSocket();
  void _dispatch(const Decoded& event);
  void _playOOSound();
  void _playQRSound();
  void _startLoop(Sound& sound);
  QCoro::Task<> _loop(Sound* sound);
  Sound& _sound(bool bell);

 signals:
  void _attemptSettled();

 private:
  std::unique_ptr<Lists> _lists;
  std::unique_ptr<Sound> _bell;
  std::unique_ptr<Sound> _qr;
  QPointer<QWebSocket> _socket;
  bool _connecting = false;
  bool _connected = false;
  qint64 _reconnectDelay = 1;
  TimerHandle _reconnectTimer;
  TimerHandle _openDeadline;
};
