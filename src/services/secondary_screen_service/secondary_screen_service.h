#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"
#include "utils/async/state_holder.h"

// The state of the attached presentation display (provider "secondaryScreenServiceProvider").
// Its three show operations are hooks that the order state and the services call in a fixed
// order beside the customer-window relay; on this system they show nothing. It also decides
// whether a card payment goes to the customer's screen and keeps the flag that asks to cancel
// the payment under way. UI thread only.
class SecondaryScreenService : public ValueHolder<SecondaryScreenData> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("secondaryScreenServiceProvider");
  static void defineProvider();
  static std::shared_ptr<SecondaryScreenService> read();

  // Where the terminal's settings are read; the stored settings when none is set.
  using SettingsSource = std::function<PosTerminalSetting()>;
  static void setSettingsSource(SettingsSource source);

  SecondaryScreenService() = default;

  // Hooks: each reads "posMode" and completes; nothing is sent, the state stays.
  QCoro::Task<> showSecondaryScreenOrderPage(Order::Ptr order);
  QCoro::Task<> showSecondaryScreenMainPage(bool reload = true);
  QCoro::Task<> showSecondaryScreenReceiptPage();

  // False for "adyenTerminal" and "clover" terminals; otherwise the payment setting's requestTip.
  static bool doPaymentOnSecondaryScreen();
  static bool doPaymentOnSecondaryScreen(const PosTerminalPaymentSetting& payment);

  // Sets requestCancelPayment, only when hasSecondaryScreen is true.
  void setRequestCancelPayment();
  void resetRequestCancelPayment();
};
