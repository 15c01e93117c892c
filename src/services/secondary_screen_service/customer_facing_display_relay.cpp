/*
 * Passes named messages between the program's main window and its customer window, and hands
 * incoming ones to registered listeners. All state sits in one process-wide registry: which
 * customer window is open, which link to use and who listens. Outgoing calls go through _send,
 * which drops them while the window is closed, and then _deliver, which turns a refusal by the
 * link into an exception. sendMessageToPOS skips _send, since its target is the fixed main window.
 * Incoming messages reach dispatchWindowMessage through the handler that the first listener
 * installs.
 */
#include "services/secondary_screen_service/customer_facing_display_relay.h"

#include <QList>

#include "platform/window_link.h"
#include "utils/json.h"

namespace {

struct Registry {
  bool open = false;
  int windowId = -1;
  WindowLink* link = nullptr;
  QList<std::pair<int, CustomerFacingDisplayRelay::WindowListener>> listeners;
  int nextListener = 1;
  bool dispatching = false;  // the link hands messages to the listeners
};

Registry& _registry() {
  static Registry registry;
  return registry;
}

// Looked up on each use rather than kept, so a link given to setLink takes effect with the next
// message.
WindowLink& _link() {
  WindowLink* link = _registry().link;
  return link ? *link : WindowLink::instance();
}

void _deliver(int windowId, const QString& method, const Json& argument) {
  if (!_link().invokeMethod(windowId, method, argument)) {
    throw CustomerDisplayError(QStringLiteral("The message \"%1\" did not reach window %2")
                                   .arg(method)
                                   .arg(windowId)
                                   .toStdString());
  }
}

}  // namespace

void CustomerFacingDisplayRelay::setCustomerWindow(bool isOpen, int windowId) {
  _registry().open = isOpen;
  _registry().windowId = windowId;
}

bool CustomerFacingDisplayRelay::isCustomerWindowOpen() { return _registry().open; }
int CustomerFacingDisplayRelay::customerWindowId() { return _registry().windowId; }
void CustomerFacingDisplayRelay::setLink(WindowLink* link) {
  _registry().link = link;
  // The flag belongs to the link just replaced. Cleared, it makes the next addWindowListener
  // install the handler on the new link; until then listeners already registered hear nothing from
  // it.
  _registry().dispatching = false;
}

int CustomerFacingDisplayRelay::addWindowListener(WindowListener listener) {
  Registry& registry = _registry();
  // One handler per link serves all listeners; it looks the listeners up at dispatch time, so
  // later additions need no new handler.
  if (!registry.dispatching) {
    registry.dispatching = true;
    _link().setMethodHandler([](int from, const QString& method, const Json&) { dispatchWindowMessage(from, method); });
  }
  // Tokens count up from 1 and are not handed out again after a removal, so an old token cannot
  // remove a newer listener.
  const int token = registry.nextListener++;
  registry.listeners.append({token, std::move(listener)});
  return token;
}

void CustomerFacingDisplayRelay::removeWindowListener(int token) {
  QList<std::pair<int, WindowListener>>& listeners = _registry().listeners;
  for (qsizetype i = 0; i < listeners.size(); ++i)
    if (listeners[i].first == token) {
      listeners.removeAt(i);
      return;
    }
}

void CustomerFacingDisplayRelay::dispatchWindowMessage(int fromWindowId, const QString& eventName) {
  const Registry& registry = _registry();
  // Both conditions must hold: with window 3 registered and open, a message from window 2 is
  // dropped, and so is one from window 3 once it is marked closed.
  if (!registry.open || fromWindowId != registry.windowId) return;
  // A copy: a listener may remove itself (its page closes) while the message goes round.
  const QList<std::pair<int, WindowListener>> listeners = registry.listeners;
  for (const auto& [token, listener] : listeners)
    if (listener) listener(eventName);
}

const std::string& CustomerFacingDisplayRelay::orderText(const Order& order) {
  static std::string buffer;
  rec::TextOut out;
  order.appendJson(out);
  buffer.assign(out.view());
  return buffer;
}

void CustomerFacingDisplayRelay::_send(const QString& method, const Json& argument) {
  if (!_registry().open) return;
  _deliver(_registry().windowId, method, argument);
}

void CustomerFacingDisplayRelay::showOrderOnSecondDisplay(const Order& order) {
  // _send makes the same check; making it here first saves turning the order into JSON when no
  // window would show it.
  if (!_registry().open) return;
  _send(QStringLiteral("order"), Json(orderText(order)));
}

void CustomerFacingDisplayRelay::initCCPaymentOnSecondDisplay(const Order& order) {
  if (!_registry().open) return;
  _send(QStringLiteral("credit_card_payment"), Json(rec::jsonText(order)));
}

void CustomerFacingDisplayRelay::showSwipeCardOnSecondDisplay() { _send(QStringLiteral("swipe_card"), nullptr); }

void CustomerFacingDisplayRelay::resetSecondDisplay() { _send(QStringLiteral("reset"), nullptr); }

void CustomerFacingDisplayRelay::updateSettings(const PosTerminalSetting& setting) {
  if (!_registry().open) return;
  _send(QStringLiteral("update_settings"), Json(rec::jsonText(setting)));
}

void CustomerFacingDisplayRelay::sendMessageToPOS(const QString& message) {
  // No open check here: a message that fails to arrive throws to the caller even if the registry
  // of this process names no customer window.
  _deliver(mainWindowId, message, nullptr);
}
