#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

#include "models/menu/discount_surcharge.h"
#include "models/menu/suggestion.h"
#include "models/order/order.h"
#include "models/setting/tips_setting.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/number_entry/money_entry.h"
#include "ui/shared_widgets/virtual_number_key.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

namespace handpos {

// The hand-held pop-up that takes an amount of money or a percentage on its number pad, with
// the store's presets, quick values and tip suggestions as its variant gives them. It closes
// with what its variant's confirm makes of the value, or with nothing when dismissed. Object
// names: "NumberInputPopupPreset<i>", "NumberInputPopupMode", "NumberInputPopupValue",
// "NumberInputPopupQuick<i>", "NumberInputPopupTip<i>", the pad "NumberInputPopupPad" and
// "NumberInputPopupConfirm".
class HandposAmountPopup : public DialogCard {
  Q_OBJECT
 public:
  struct Preset {
    QString name;
    double rate = 0;
    bool percent = false;
  };

  bool amountMode() const { return _amountMode; }
  double value() const { return _value; }
  // The value box's text: money in amount mode, "12.50%" in percent mode.
  QString valueText() const;
  // A preset chip's label: "Happy hour (10 %)" or "Staff ($5.00)".
  static QString presetLabel(const Preset& preset);
  // A quick value's label: money in amount mode, "10.0 %" in percent mode.
  static QString quickLabel(double value, bool amountMode);

  void pressKey(const VirtualNumberKey& key);
  void setAmountMode(bool amountMode);  // switching clears the value
  void setValue(double value);

 protected:
  struct Options {
    QString key;
    QString title;
    QList<Preset> presets;
    std::function<QList<double>(bool amountMode)> quickValues;  // none: no quick column
    QList<TipSelection> tips;                                     // empty: no tip column
    bool amountMode = true;
    double value = 0;
    std::function<QVariant(bool amountMode, double value)> confirm;
    // The kind of field the keys enter in amount mode (percent mode enters a percentage).
    MoneyEntry::Field amountField = MoneyEntry::Field::amount;
  };
  explicit HandposAmountPopup(Options options, QWidget* parent = nullptr);

 private:
  void _refresh();
  void _fillQuickValues();
  Options _o;
  bool _amountMode;
  double _value;
  QLabel* _valueLabel = nullptr;
  QPushButton* _mode = nullptr;
  QVBoxLayout* _quickColumn = nullptr;
  QList<QPointer<QWidget>> _quickChips;
};

// The order or item discount: closes with {"percent", value / 100} or {"amount", value}, named
// "Order Discount" or "Item Discount".
class HandposDiscountPopup : public HandposAmountPopup {
  Q_OBJECT
 public:
  explicit HandposDiscountPopup(bool orderDiscount, QWidget* parent = nullptr);
  static QCoro::Task<std::optional<DiscountSurcharge>> show(QWidget* context, bool orderDiscount);
};

// The order surcharge: as the discount, named "Order Surcharge".
class HandposSurchargePopup : public HandposAmountPopup {
  Q_OBJECT
 public:
  explicit HandposSurchargePopup(QWidget* parent = nullptr);
  static QCoro::Task<std::optional<DiscountSurcharge>> show(QWidget* context);
};

// The tip of the order on screen: closes with dollars (a suggestion at once, an amount as
// typed, or a percentage of the base rounded to cents).
class HandposTipsPopup : public HandposAmountPopup {
  Q_OBJECT
 public:
  explicit HandposTipsPopup(QWidget* parent = nullptr);
  static QCoro::Task<std::optional<double>> show(QWidget* context);

  // The starting value: 0 for a paid order, else the default suggestion's amount (amount mode)
  // or percentage (percent mode), 0 without one.
  static double getDefaultTip(const Order* order, const QList<TipSelection>& tips, bool amountMode);
  // The base of a percentage: the subtotal, with the tax unless the tip is taken before tax.
  static double getBaseAmount(const Order* order, const std::optional<TipsSetting>& tips);
  // Whether the pop-up starts in amount mode: the first suggestion has no percentage, or 0.
  static bool startsInAmountMode(const QList<TipSelection>& tips);
};

// The quick values of a suggestion setting in a mode: amt1 … amt5 or perc1 … perc5, absent
// ones left out.
QList<double> suggestionValues(const std::optional<Suggestion>& suggestion, bool amountMode);

}  // namespace handpos
