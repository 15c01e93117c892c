/*
 * Receives store events over a web socket, hands each one to registered handlers and repeats two
 * notification sounds. _start opens the socket; a text frame goes through handleFrame and
 * decodeFrame to _dispatch, which picks handler lists and sounds by update type. An attempt or
 * connection that ends on its own goes through _failed, and _resetWebSocket then schedules the
 * next _start. The state sits in one instance made on first need: _connecting and _connected
 * govern the starts, and the count in each Sound steers its playing loop from outside.
 */
#include "providers/udp_event_provider/udp_event_manager.h"

#include "utils/json_view.h"

#include <QDebug>
#include <QLoggingCategory>
#include <QUtf8StringView>
#include <QWebSocket>

#include <stdexcept>

#include "local_storage/local_storage.h"
#include "models/store/notification/create_custom_notification_request.h"
#include "platform/asset_paths.h"
#include "platform/sound_player.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/http/api_service/notification_api/notification_api.h"
#include "services/http/http_client.h"
#include "utils/async/signal_wait.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"

Q_LOGGING_CATEGORY(lcPosEvents, "pos.events")

namespace {

// Counts from 1, which leaves 0 for the default token. One counter serves all ten lists, so an id
// is in at most one of them, and a token passed to another list's Remove matches nothing there.
quint64 _nextTokenId() {
  static quint64 next = 0;
  return ++next;
}

// A payload is logged only as far as this; an event carries a status, an id or one menu item.
constexpr qsizetype kLoggedPayloadChars = 200;

}  // namespace

// ---------------------------------------------------------------------------
// Handler lists
// ---------------------------------------------------------------------------

namespace {

// Callbacks in the order they were added, held through shared pointers. A dispatch has its own
// references to the entries, so a handler may add or remove handlers, itself included, while the
// walk goes on.
template <class F>
class HandlerList {
 public:
  struct Entry {
    quint64 id;
    F fn;
    // Set when the entry leaves its list. A snapshot or a waiting floor-plan timer can still hold
    // the entry and learns of the removal from this flag.
    bool removed = false;
  };
  using EntryPtr = std::shared_ptr<Entry>;

  quint64 add(F fn) {
    const quint64 id = _nextTokenId();
    _entries.append(std::make_shared<Entry>(Entry{id, std::move(fn)}));
    return id;
  }
  void remove(quint64 id) {
    for (qsizetype i = 0; i < _entries.size(); ++i) {
      if (_entries[i]->id != id) continue;
      _entries[i]->removed = true;
      _entries.removeAt(i);
      return;
    }
  }
  // The entries as they are now; a dispatch walks this copy.
  QList<EntryPtr> snapshot() const { return _entries; }
  void clear() {
    for (const EntryPtr& e : _entries) e->removed = true;
    _entries.clear();
  }

 private:
  QList<EntryPtr> _entries;
};

// Calls one handler unless it was removed since the dispatch began; logs an escaping exception.
template <class Entry, class... Args>
void _call(const std::shared_ptr<Entry>& entry, const char* list, Args&&... args) {
  // The flag is read at the moment of the call: when handler A removes handler B during a
  // dispatch, B is skipped although the snapshot still lists it. An empty std::function is skipped
  // too, because calling one throws std::bad_function_call.
  if (entry->removed || !entry->fn) return;
  try {
    entry->fn(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    qCWarning(lcPosEvents).noquote() << "a" << list << "handler failed:" << e.what();
  } catch (...) {
    qCWarning(lcPosEvents).noquote() << "a" << list << "handler failed";
  }
}

// The arguments are passed on as const references and not forwarded, because every handler in turn
// gets the same ones; a move would leave the second handler an emptied value.
template <class List, class... Args>
void _callAll(const List& list, const char* name, const Args&... args) {
  for (const auto& entry : list.snapshot()) _call(entry, name, args...);
}

}  // namespace

// updateOnlineOrder and notificationUpdate are each fed by more than one update type, so their
// handlers cannot tell which event called them.
struct UdpEventManager::Lists {
  HandlerList<TextHandler> updateOrder;
  HandlerList<TextHandler> anOrderSomewhereUpdated;
  HandlerList<TextHandler> secondaryScreen;
  HandlerList<MenuItemHandler> updateMenuItem;
  HandlerList<Handler> returnHome;
  HandlerList<Handler> reloadData;
  HandlerList<Handler> notificationUpdate;
  HandlerList<Handler> updateOnlineOrder;
  HandlerList<Handler> updateFloorPlan;
  HandlerList<Handler> updateBarPlan;

  // Flags the entries that a dispatch under way may still hold, which destroying the lists alone
  // would not do. A list added to this struct has to be cleared here as well.
  void clear() {
    updateOrder.clear();
    anOrderSomewhereUpdated.clear();
    secondaryScreen.clear();
    updateMenuItem.clear();
    returnHome.clear();
    reloadData.clear();
    notificationUpdate.clear();
    updateOnlineOrder.clear();
    updateFloorPlan.clear();
    updateBarPlan.clear();
  }
};

// One sound and the state of its loop. Other methods steer a running loop through `count` alone: 0
// ends it once the current play is over, and a higher number prolongs it.
struct UdpEventManager::Sound {
  QString asset;
  std::unique_ptr<SoundPlayer> player;
  qint64 count = 0;      // plays still to come
  bool running = false;  // a playing loop is under way (it may be waiting out its last play)
};

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

std::unique_ptr<UdpEventManager>& UdpEventManager::_instance() {
  static std::unique_ptr<UdpEventManager> instance;
  return instance;
}

// Makes the manager on first use. Callers that should not bring one into being, such as the state
// queries and the Remove methods, look at _instance() instead.
UdpEventManager& UdpEventManager::_self() {
  auto& instance = _instance();
  if (!instance) instance.reset(new UdpEventManager());
  return *instance;
}

UdpEventManager::UdpEventManager()
    : _lists(std::make_unique<Lists>()),
      _bell(std::make_unique<Sound>(Sound{kOOSoundAsset, nullptr})),
      _qr(std::make_unique<Sound>(Sound{kQRSoundAsset, nullptr})) {
  setObjectName(QStringLiteral("UdpEventManager"));
}

UdpEventManager::~UdpEventManager() {
  _reconnectTimer.cancel();
  _openDeadline.cancel();
  if (_socket) {
    // Detached before the abort, so that the resulting signals cannot run _failed on a manager
    // being destroyed and schedule a reconnect for it.
    _socket->disconnect(this);
    _socket->abort();
    delete _socket.data();
  }
  _lists->clear();
}

void UdpEventManager::resetForTesting() {
  auto& instance = _instance();
  if (instance) {
    // Whoever still awaits an attempt is let go; the loops see the manager gone.
    emit instance->_attemptSettled();
    instance.reset();
  }
}

bool UdpEventManager::isConnecting() { return _instance() && _instance()->_connecting; }
bool UdpEventManager::isConnected() { return _instance() && _instance()->_connected; }
qint64 UdpEventManager::reconnectDelaySeconds() { return _instance() ? _instance()->_reconnectDelay : 1; }
bool UdpEventManager::isReconnectPending() { return _instance() && _instance()->_reconnectTimer.isActive(); }
// Clamped because a count is taken over from the stored setting as it is; a negative one would
// otherwise be reported as plays to come.
qint64 UdpEventManager::ooPlaysLeft() { return _instance() ? qMax<qint64>(0, _instance()->_bell->count) : 0; }
qint64 UdpEventManager::qrPlaysLeft() { return _instance() ? qMax<qint64>(0, _instance()->_qr->count) : 0; }
void UdpEventManager::stopQRSound() {
  if (_instance()) _instance()->_qr->count = 0;
}

// ---------------------------------------------------------------------------
// Connection
// ---------------------------------------------------------------------------

QCoro::Task<> UdpEventManager::startWebSocket() { return _self()._start(); }

QCoro::Task<> UdpEventManager::_start() {
  // _connecting stays true while the connection is open and is cleared in _failed, so this one
  // flag turns away a second start in both phases. Returning here schedules no reconnect.
  if (LocalStorage::isDemoMode() || LocalStorage::branchId().isEmpty() || _connecting) co_return;
  _connecting = true;
  _connected = false;

  QUrl url;
  try {
    // The store server's checked address, "http://<serverIp>:5000", as a web-socket address.
    QString base = HttpClient::create(HttpOptions{.port = kServerPort})->baseUrl();
    base.replace(0, 4, QStringLiteral("ws"));
    url = QUrl(base + QStringLiteral("/ws/") + pathSegment(LocalStorage::deviceId()), QUrl::StrictMode);
    if (!url.isValid()) throw std::runtime_error("the event stream address is not valid");
  } catch (const std::exception& e) {
    // There is no socket yet, hence null. The failure still takes the usual path, so an address
    // that cannot be built is tried again after the delay.
    _failed(nullptr, QString::fromUtf8(e.what()));
    co_return;
  }

  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  _socket = socket;
  // Each of these lambdas compares the socket it was made for with _socket, so a late signal from
  // an earlier connection cannot change the state of the present one.
  connect(socket, &QWebSocket::connected, this, [this, socket, url] {
    if (socket != _socket) return;
    _openDeadline.cancel();
    _connected = true;
    // The next outage begins again with a wait of 1 s, however far the wait had grown.
    _reconnectDelay = 1;
    qCInfo(lcPosEvents).noquote() << "Connected" << url.toString();
    emit _attemptSettled();
  });
  connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& frame) {
    if (socket == _socket) handleFrame(frame);
  });
  connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket](const QByteArray& frame) {
    if (socket == _socket)
      qCWarning(lcPosEvents) << "dropped a store event frame that is not text," << frame.size() << "bytes";
  });
  connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
    if (socket == _socket) _failed(socket, socket->errorString());
  });
  connect(socket, &QWebSocket::disconnected, this, [this, socket] {
    if (socket == _socket) _failed(socket, QStringLiteral("the event stream ended"));
  });
  // Covers a peer that neither accepts nor refuses. Both the connected handler and _failed cancel
  // it, and the check on _connected keeps it from ending a stream that did open.
  _openDeadline = Clock::instance().singleShot(kOpenDeadlineMs, this, [this, socket] {
    if (socket == _socket && !_connected) _failed(socket, QStringLiteral("the event stream did not open in time"));
  });

  socket->open(url);
  // open() may report a failure before it returns; _failed has then already emitted
  // _attemptSettled, and waiting for it now would miss it. Hence the wait begins only while this
  // attempt is still undecided.
  if (_socket == socket && _connecting && !_connected)
    co_await waitForSignal(this, &UdpEventManager::_attemptSettled, -1);
}

// Ends the attempt or the connection of `socket` (null: no socket was made) and schedules one
// reconnect. Later signals of that socket are ignored, so an error followed by the end of the
// stream reconnects once.
void UdpEventManager::_failed(QWebSocket* socket, const QString& why) {
  if (socket && socket != _socket) return;
  qCWarning(lcPosEvents).noquote() << "event stream:" << why;
  _openDeadline.cancel();
  if (socket) {
    // Cleared before abort(), which can itself emit signals; with _socket null they no longer
    // count as coming from the current connection. deleteLater() is needed because this method may
    // be running inside a signal of that same socket.
    _socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
  // Read before the flags are cleared. _start awaits the signal only between the start and the
  // connection, so the loss of an open stream has no waiter to release.
  const bool wasAttempting = _connecting && !_connected;
  _connecting = false;
  _connected = false;
  _resetWebSocket();
  // Emitted last, so whoever resumes finds the flags cleared and the reconnect already scheduled.
  if (wasAttempting) emit _attemptSettled();
}

void UdpEventManager::_resetWebSocket() {
  if (_reconnectTimer.isActive()) return;  // one pending reconnect at a time
  const qint64 waitSeconds = _reconnectDelay;
  _reconnectTimer = Clock::instance().singleShot(waitSeconds * 1000, this, [this] {
    // The handle is emptied first: if _start fails at once, _resetWebSocket must not take this
    // timer for a pending one and return without scheduling the next.
    _reconnectTimer = TimerHandle();
    // The wait is doubled before the retry, so a failure of that retry already uses the longer
    // one: after waiting 1 s the value becomes 2. From 32 it goes to 64, which is no longer below
    // 60 and so stays.
    if (_reconnectDelay < 60) _reconnectDelay = qMin(_reconnectDelay * 2, kMaxReconnectDelaySeconds);
    spawn(_start(), this);
  });
}

// ---------------------------------------------------------------------------
// Frames
// ---------------------------------------------------------------------------

std::optional<UdpEventManager::Decoded> UdpEventManager::decodeFrame(const QString& frame) {
  try {
    QByteArray text = StoreEventCipher::decipher(frame.toLatin1());
    // Malformed UTF-8 becomes the replacement character, as the store server's readers do.
    if (!QUtf8StringView(text).isValidUtf8()) text = QString::fromUtf8(text).toUtf8();
    Decoded decoded{UDPNotification::fromText(text), QString()};
    // The payload is read before the company check: a damaged payload drops the event anyway.
    decoded.payload = decoded.message.payload();
    return decoded;
  } catch (const std::exception& e) {
    qCWarning(lcPosEvents).noquote() << "dropped a store event frame:" << e.what();
  }
  return std::nullopt;
}

// Needs no open socket, as _self() makes the manager if there is none. True means that the event
// reached _dispatch, not that a handler ran: an unknown type, or an event for another device, can
// end there without effect.
bool UdpEventManager::handleFrame(const QString& frame) {
  std::optional<Decoded> decoded = decodeFrame(frame);
  if (!decoded) return false;
  if (decoded->message.companyID != LocalStorage::companyId()) return false;
  qCInfo(lcPosEvents).noquote() << decoded->message.updateType << decoded->message.targets.join(u',')
                                << decoded->payload.left(kLoggedPayloadChars);
  _self()._dispatch(*decoded);
  return true;
}

// Only REMOVED_FROM_ORDER, ORDER and the two REQUEST_TO_ types depend on `forMe`; the others act
// on this terminal whatever their targets are. An unknown update type falls through and does
// nothing.
void UdpEventManager::_dispatch(const Decoded& event) {
  const QString& type = event.message.updateType;
  const QString& payload = event.payload;
  const bool forMe = event.message.isAddressedTo(LocalStorage::deviceId());
  // A handler may reset the manager (tests) or reach it again; hold the lists for this event.
  Lists& lists = *_lists;

  if (type == u"ORIGIN_ORDER_UPDATE") {
    // Shares its list with ONLINE_ORDER below, but rings no bell and does not call the
    // notification handlers.
    _callAll(lists.updateOnlineOrder, "online-order");
  } else if (type == u"FLOORPLAN") {
    // Each entry gets its own timer, which keeps the entry alive through the shared pointer. A
    // handler removed during the 200 ms is still skipped, because _call checks the flag when the
    // timer fires. Two events in quick succession give two calls.
    for (const auto& entry : lists.updateFloorPlan.snapshot()) {
      Clock::instance().singleShot(kFloorPlanDelayMs, this, [entry] { _call(entry, "floor-plan"); });
    }
  } else if (type == u"BARPLAN") {
    _callAll(lists.updateBarPlan, "bar-plan");
  } else if (type == u"REMOVED_FROM_ORDER") {
    if (forMe) _callAll(lists.returnHome, "return-home");
  } else if (type == u"ORDER") {
    // An empty payload is ignored here, whereas ORDER_SAVED passes its payload on even when it is
    // empty.
    if (forMe && !payload.isEmpty()) _callAll(lists.updateOrder, "update-order", payload);
  } else if (type == u"MENUITEM") {
    // Parsed once, before any handler runs, so a bad payload reaches none of them. All handlers
    // get the same MenuItem object, and a change made by one is seen by the next.
    std::shared_ptr<MenuItem> item;
    try {
      const JsonDocument doc = JsonDocument::parse(payload.toUtf8());
      if (!doc.root().isObject()) throw std::runtime_error("not a JSON object");
      item = MenuItem::fromJson(doc.root());
    } catch (const std::exception& e) {
      qCWarning(lcPosEvents).noquote() << "dropped a MENUITEM event whose payload is not a menu item:" << e.what();
      return;
    }
    _callAll(lists.updateMenuItem, "update-menu-item", item);
  } else if (type == u"ORDER_SAVED") {
    _callAll(lists.anOrderSomewhereUpdated, "an-order-somewhere-updated", payload);
  } else if (type == u"ONLINE_ORDER") {
    _playOOSound();
    _callAll(lists.notificationUpdate, "notification");
    _callAll(lists.updateOnlineOrder, "online-order");
  } else if (type == u"QR_ORDER") {
    _playQRSound();
    _callAll(lists.notificationUpdate, "notification");
  } else if (type == u"CUSTOM") {
    // A missing beep counts as true. With beep set to false the sound is left out, but the
    // notification handlers still run.
    if (event.message.beep.value_or(true)) _playQRSound();
    _callAll(lists.notificationUpdate, "notification");
  } else if (type == u"NOTIFICATION_READ_UPDATE") {
    _callAll(lists.notificationUpdate, "notification");
  } else if (type == u"REQUEST_TO_CANCEL_CURRENT_PAYMENT" || type == u"REQUEST_TO_REFETCH_ORDER") {
    // The handlers get the update type instead of the payload, which lets one handler tell the two
    // requests apart.
    if (forMe) _callAll(lists.secondaryScreen, "secondary-screen", type);
  } else if (type == u"POS_RELOAD") {
    _callAll(lists.reloadData, "reload-data");
  } else if (type == u"STOP_NOTIFICATION_SOUND") {
    // Silences the bell only, and only in "pos" mode; the QR sound keeps its count.
    if (FlavorUtils::getMode() == u"pos") _bell->count = 0;
  }
}

// ---------------------------------------------------------------------------
// Handler registration
// ---------------------------------------------------------------------------

#define POS_EVENT_LIST(AddName, RemoveName, member, Fn)                                               \
  EventHandlerToken UdpEventManager::AddName(Fn handler) {                                            \
    return EventHandlerToken(_self()._lists->member.add(std::move(handler)));                         \
  }                                                                                                   \
  void UdpEventManager::RemoveName(EventHandlerToken token) {                                         \
    if (token.isValid() && _instance()) _instance()->_lists->member.remove(token._id);                \
  }

// Each line defines an Add and a Remove method over one member of Lists, and the last argument
// must be the handler type of that list. Add creates the manager if necessary. Remove does not, so
// a token given back after resetForTesting has no effect.
POS_EVENT_LIST(AddUpdateOrderEventHandler, RemoveUpdateOrderEventHandler, updateOrder, TextHandler)
POS_EVENT_LIST(AddAnOrderSomewhereUpdatedEventHandler, RemoveAnOrderSomewhereUpdatedEventHandler,
               anOrderSomewhereUpdated, TextHandler)
POS_EVENT_LIST(AddSecondaryScreenEventHandler, RemoveSecondaryScreenEventHandler, secondaryScreen, TextHandler)
POS_EVENT_LIST(AddUpdateMenuItemEventHandler, RemoveUpdateMenuItemEventHandler, updateMenuItem, MenuItemHandler)
POS_EVENT_LIST(AddReturnHomeEventHandler, RemoveReturnHomeEventHandler, returnHome, Handler)
POS_EVENT_LIST(addReloadDataEventHandler, removeReloadDataEventHandler, reloadData, Handler)
POS_EVENT_LIST(AddNotificationUpdateEventHandler, RemoveNotificationUpdateEventHandler, notificationUpdate, Handler)
POS_EVENT_LIST(AddUpdateOnlineOrderEventHandler, RemoveUpdateOnlineOrderEventHandler, updateOnlineOrder, Handler)
POS_EVENT_LIST(AddUpdateFloorPlanEventHandler, RemoveUpdateFloorPlanEventHandler, updateFloorPlan, Handler)
POS_EVENT_LIST(AddUpdateBarPlanEventHandler, RemoveUpdateBarPlanEventHandler, updateBarPlan, Handler)

#undef POS_EVENT_LIST

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

UdpEventManager::Sound& UdpEventManager::_sound(bool bell) {
  // The pair is made together, bell first, whichever sound is asked for first.
  if (!_bell->player) _bell->player = SoundPlayer::create();
  if (!_qr->player) _qr->player = SoundPlayer::create();
  return bell ? *_bell : *_qr;
}

// Stops at the first sound that fails, so when the bell does not load, the QR sound is not tried.
QCoro::Task<> UdpEventManager::initAudio() {
  for (const bool bell : {true, false}) {
    Sound& sound = _self()._sound(bell);
    if (!sound.player->load(AssetPaths::path(sound.asset)))
      throw std::runtime_error("the sound " + sound.asset.toStdString() + " does not load");
  }
  // Makes the function a coroutine, as nothing else in it awaits. The exception above therefore
  // travels in the task to whoever awaits it.
  co_return;
}

namespace {
// The notification section of the stored terminal setting; nullopt when none is stored or it
// does not read.
std::optional<PosTerminalGeneralSettingNotification> _notificationSetting() {
  // Read afresh for each sound event, so a changed setting applies from the next event on. Without
  // a readable setting the callers play nothing.
  try {
    const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
    if (setting) return setting->generalSetting.notification;
  } catch (const std::exception& e) {
    qCWarning(lcPosEvents).noquote() << "the stored terminal setting does not read:" << e.what();
  }
  return std::nullopt;
}
}  // namespace

void UdpEventManager::_playOOSound() {
  const auto setting = _notificationSetting();
  if (!setting || !setting->notificationSound) return;
  Sound& bell = _sound(true);
  // Continuous sound is a large count, not a separate mode, so setting the count to 0 stops it in
  // the same way.
  bell.count = setting->continuousSound ? kContinuousPlayCount : setting->notificationPlayCount;
  _startLoop(bell);
}

// Unlike the bell, this takes the play count as stored and does not look at continuousSound.
void UdpEventManager::_playQRSound() {
  const auto setting = _notificationSetting();
  if (!setting || !setting->notificationSound) return;
  Sound& qr = _sound(false);
  qr.count = setting->notificationPlayCount;
  _startLoop(qr);
}

// A running loop plays the new count; otherwise one starts.
void UdpEventManager::_startLoop(Sound& sound) {
  // A second loop on the same player would count each play twice. `running` stays true through the
  // wait after the last play, so an event arriving then just raises the count for the existing
  // loop.
  if (sound.running || sound.count <= 0) return;
  sound.running = true;
  spawn(_loop(&sound), this);
}

// Plays, waits for the length of the sound, then lowers the count. A count set during a play
// includes that play: with 3 set in the middle of one, 2 more follow.
QCoro::Task<> UdpEventManager::_loop(Sound* sound) {
  QPointer<UdpEventManager> self(this);
  while (sound->count > 0) {
    sound->player->play();
    const QString error = sound->player->errorText();
    if (!error.isEmpty()) {
      qCWarning(lcPosEvents).noquote() << "Error loading audio source:" << error;
      break;
    }
    const qint64 length = sound->player->durationMs();
    // A player that reports no length gets 1 s, since a wait of zero would run through the count
    // without pause.
    co_await Clock::instance().sleep(length > 0 ? length : 1000);
    // The manager may be destroyed during the wait, and `sound` with it, so this check has to come
    // before either is touched.
    if (!self) co_return;
    // The count may have been set to 0 during the wait; lowering it regardless would make it
    // negative.
    if (sound->count > 0) --sound->count;
  }
  sound->running = false;
}

void UdpEventManager::stopOONotificationSound() {
  _self()._bell->count = 0;
  // The lambda captures nothing, so the coroutine can outlive it; a captured variable would be
  // gone once this function returns.
  auto send = []() -> QCoro::Task<> {
    try {
      auto client = HttpClient::create(HttpOptions{.port = kServerPort});
      const Json body = CreateCustomNotificationRequest::ofType(QStringLiteral("STOP_NOTIFICATION_SOUND")).toJson();
      co_await client->send(HttpRequest::makeJson("POST", NotificationApi::kRoot, body));
    } catch (const std::exception& e) {
      qCWarning(lcPosEvents).noquote() << "the stop of the notification sound was not sent:" << e.what();
    }
  };
  spawn(send(), nullptr);
}
