#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "models/setting/bar_tab_setting.h"
#include "providers/order_provider/selected_order_items.h"

namespace landscape {

// The card hold that secures a bar tab before its lines go to the kitchen. When the store turns
// it on, each send of a bar order first makes sure the tab is covered: the first send opens a
// pre-authorisation on the card terminal (or moves the lines onto an existing open tab), later
// sends raise the authorised amount when the tab has grown past what the store's rules allow.
// The authorisation lives on the order. The hold and its raise run on the card sale's road
// (PaymentService::hold), which journals them, keeps a hold the order did not keep until it
// does and tells a hold the terminal did not confirm; this step gives the choices and the texts.
//
// How the taking-order page uses it: keep one, made with the page and its dialogs; its send
// procedure calls `co_await _doBarTab()` after the order check and goes on only on true.
// UI thread only.
class BarTabPreAuth {
 public:
  struct Dialogs {
    // After an approved new tab: the tab's name, prefilled with the order's customer name;
    // nothing keeps the name. Absent: the bar-tab dialog on the context's navigator.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context, double authorized, QString name)> tabName;
    // The open bar tab to add the lines to: its order id; nothing or "" when closed. Absent:
    // the tab choice dialog on the context's navigator.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context)> selectTab;
    // The page's send, started (not awaited) for the tab once the lines moved onto it.
    std::function<void(bool doNavigation)> send;
  };

  BarTabPreAuth(QWidget* context, Dialogs dialogs = {});

  // The outcome of a hold, in the language on screen.
  static QString approvedText();
  static QString declinedText();
  // The terminal approved but the store server did not keep the authorisation on the order (the
  // next send stores it without asking the card again).
  static inline const QString kNotStored =
      QStringLiteral("The card was authorized, but the order did not save it. Send again to save it; the card is not "
                     "asked again.");

  // The terminal did not confirm the hold in time: the card may hold it.
  static inline const QString kNotConfirmed = QStringLiteral(
      "The card terminal did not confirm the authorization. The card may be on hold: look at the terminal before "
      "trying again.");
  // The store server did not move the lines onto the chosen tab.
  static inline const QString kMoveRefused = QStringLiteral(
      "The items were not added to the tab. They are still on this order, and nothing was sent.");

  // True to go on with the kitchen send.
  QCoro::Task<bool> _doBarTab();

  // The sum of the line totals about to be sent: every new line, or with several lines
  // selected the new ones among them.
  static double sendBase(const Order& order, SelectionMode mode, const SelectedOrderItems& selection);
  // The first amount and the increment for the order on screen, whole dollars.
  static double initialAuthAmount(const BarTabSetting& setting, double sendBase);
  static double authIncrementAmount(const BarTabSetting& setting, const Order& order, double sendBase);
  double _getInitialAuthAmount() const;
  double _getAuthIncrementAmount() const;
  // "26.0", "28.5": the amount with at least one decimal.
  static QString amountText(double amount);

  QCoro::Task<bool> _doInitialAuth(Order::Ptr order);
  QCoro::Task<bool> _doNewTab(Order::Ptr order, double amount);
  QCoro::Task<bool> _doExistingTab();
  QCoro::Task<bool> _doIncrementalAuth(Order::Ptr order, double amount);

 private:
  static BarTabSetting _setting();

  QPointer<QWidget> _context;
  Dialogs _dialogs;
};

}  // namespace landscape
