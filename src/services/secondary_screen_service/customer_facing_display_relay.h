#pragma once

#include <QString>

#include <functional>

#include <stdexcept>
#include <string>

#include "models/order/order.h"
#include "models/pos_terminal_setting.h"

class WindowLink;

// A message that the window link could not hand to the other window.
struct CustomerDisplayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Named messages between the main window and the customer-facing window (a second window of
// this program on a second monitor), over the window link. The main window's messages go to
// the customer window named in the registry below and do nothing while it is not open; the
// customer window answers window 0 with "payment_complete" or "cancel". A message that the
// link cannot deliver throws CustomerDisplayError; nothing is retried. UI thread only.
class CustomerFacingDisplayRelay {
 public:
  static constexpr int mainWindowId = 0;

  // The customer-window registry, written by the main page when it opens the window.
  static void setCustomerWindow(bool isOpen, int windowId);
  static bool isCustomerWindowOpen();
  static int customerWindowId();

  // Pages of the main window that follow the customer window's answers ("payment_complete",
  // "cancel") listen here; each listener gets the message name. The first listener puts the
  // dispatch on the window link. A token removes its listener.
  using WindowListener = std::function<void(const QString& eventName)>;
  static int addWindowListener(WindowListener listener);
  static void removeWindowListener(int token);
  // Hands a message to every listener when it comes from the open customer window.
  static void dispatchWindowMessage(int fromWindowId, const QString& eventName);
  // The link the messages go through; the program's own when none is set (tests).
  static void setLink(WindowLink* link);

  // "order" with the order's JSON text (every key, nulls included).
  static void showOrderOnSecondDisplay(const Order& order);
  // "credit_card_payment" with the order's JSON text.
  static void initCCPaymentOnSecondDisplay(const Order& order);
  static void showSwipeCardOnSecondDisplay();  // "swipe_card"
  static void resetSecondDisplay();            // "reset"
  // "update_settings" with the settings' JSON text.
  static void updateSettings(const PosTerminalSetting& setting);
  // Inside the customer window: `message` to the main window, without an argument.
  static void sendMessageToPOS(const QString& message);

  // The argument of "order": the order's JSON text, written into one buffer that the next call
  // reuses (a large order then needs no fresh memory). Valid until the next call; UI thread.
  static const std::string& orderText(const Order& order);

 private:
  static void _send(const QString& method, const Json& argument);
};
