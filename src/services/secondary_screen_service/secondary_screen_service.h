#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"
#include "utils/json.h"
#include "utils/async/state_holder.h"

// The state of the attached presentation display (provider "secondaryScreenServiceProvider").
// Its three show operations are hooks that the order state and the services call in a fixed
// order beside the customer-window relay. While a presentation display runs on a second screen
// (presentationStarted) and the terminal's mode is "pos", each hook sends it a route message
// ({"routeName", "data"}) through the sender start-up set; otherwise they send nothing. It also decides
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

  // Where the route messages go (the presentation display's window link); false when the
  // message did not leave. None: the hooks send nothing.
  using PresentationSender = std::function<bool(const Json& routeMessage)>;
  static void setPresentationSender(PresentationSender sender);
  // The presentation display holds the second screen from now on (hasSecondaryScreen), with
  // these advertising images and theme colour; presentationEnded gives the screen back.
  void presentationStarted(QList<QString> adImages, std::optional<QString> themeColor);
  void presentationEnded();

  // Hooks: each reads "posMode"; with a presentation display running in "pos" mode they send
  // the order page (with that order), the main page (the advertising images) and the receipt
  // page (the last order shown).
  QCoro::Task<> showSecondaryScreenOrderPage(Order::Ptr order);
  QCoro::Task<> showSecondaryScreenMainPage(bool reload = true);
  QCoro::Task<> showSecondaryScreenReceiptPage();

  // False for "adyenTerminal" and "clover" terminals; otherwise the payment setting's requestTip.
  static bool doPaymentOnSecondaryScreen();
  static bool doPaymentOnSecondaryScreen(const PosTerminalPaymentSetting& payment);

  // Sets requestCancelPayment, only when hasSecondaryScreen is true.
  void setRequestCancelPayment();
  void resetRequestCancelPayment();

 private:
  bool _sendsToPresentation() const;
  void _send(const QString& routeName, Json data);
};
