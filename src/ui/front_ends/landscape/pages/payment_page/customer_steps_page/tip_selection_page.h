#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/magtek_sale_views.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_step.h"
#include "models/setting/tips_setting.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/money_mask.h"
#include "utils/async/clock.h"

class Button;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace landscape {

class CustomerFacingFlow;

// The tip picker: one tile per suggestion, a custom tip field and "No Tip". It calls its
// on-change action with the chosen tip after every choice.
class TipSelectionWidget : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kDebounceTag = QStringLiteral("tipChange");
  static constexpr qint64 kDebounceMs = 300;
  static constexpr int kWidth = 824;

  TipSelectionWidget(std::function<void(double)> onChange, QList<TipSelection> suggestions, double initialTip,
                     QWidget* parent = nullptr);

  double chosenTip() const { return _chosen; }
  bool isCustom() const { return _custom; }
  bool isNoTip() const { return _noTip; }
  QLineEdit* customField() const { return _field; }
  // The widths, heights and text sizes of the current scale, on the tiles and the field it
  // keeps (what was chosen or typed stays).
  void relayout();

  void onTipSelect(const TipSelection& suggestion);
  void noTipOnSelect();
  void customTipOnChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _restyle();
  void _setCustom(bool custom);

  std::function<void(double)> _onChange;
  QList<TipSelection> _suggestions;
  double _chosen;
  bool _custom = false;
  bool _noTip = false;
  QList<Button*> _tiles;
  QHBoxLayout* _tileRow = nullptr;
  QLineEdit* _field = nullptr;
  Button* _noTipTile = nullptr;
  MoneyMask _mask = MoneyMask::money();
};

// The tip step: the amount to pay, the tip picker, Cancel and Done. Done charges the card on the
// card sale (or, for a CodePay terminal, hands the charge to the processing step), which records
// the approval on the order, and goes on to the signature. An approval the store server did not
// record is the card journal's to send again, and a sale the terminal did not confirm keeps the
// order's card sales closed: the card is never charged twice.
class TipSelectionPage : public CustomerStep {
  Q_OBJECT
 public:
  static inline const QString kDoneTag = QStringLiteral("magTekPayment");
  static inline const QString kRetryTag = QStringLiteral("retryMagTek");
  static constexpr qint64 kDoneMs = 200;
  static constexpr qint64 kRetryMs = 1000;
  static constexpr qint64 kRetryWaitMs = 2000;
  // How many times in a row a reader that is not ready is tried again.
  static constexpr int kReaderRetries = 5;

  TipSelectionPage(CustomerFacingFlow* flow, QWidget* parent = nullptr);

  // The charge base: the payment amount of a part payment, else the balance less the tips
  // still due.
  static double chargeBase(const Order& order, double paymentAmount, bool partial);
  // The default suggestion's tip: the one suggestion marked default, else 0.
  static double defaultTip(const QList<TipSelection>& suggestions);

  double tipTotal() const { return _tipTotal; }
  TipSelectionWidget* picker() const { return _picker; }

  QCoro::Task<> _doneOnClicked();
  QCoro::Task<> _onCancel();

 private:
  void _showTotals();
  void _scheduleRetry();

  QPointer<CustomerFacingFlow> _flow;
  double _tipTotal = 0;
  bool _readerRetry = false;
  int _retries = 0;
  QLabel* _total = nullptr;
  QLabel* _breakdown = nullptr;
  TipSelectionWidget* _picker = nullptr;
};

}  // namespace landscape
