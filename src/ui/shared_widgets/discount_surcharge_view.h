#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/shared_widgets/dialog_card.h"
#include "models/menu/discount_surcharge.h"
#include "models/menu/suggestion.h"
#include "models/order/order.h"
#include "models/setting/discount_setting.h"
#include "models/setting/surcharge_setting.h"
#include "models/staff/staff.h"
#include "ui/shared_widgets/money_mask.h"
#include "ui/shared_widgets/virtual_number_key.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

// A named preset as the dialog uses it.
struct DiscountPreset {
  QString name;
  std::optional<double> rate;
  std::optional<qint64> rateType;  // 1: a percentage
  static DiscountPreset from(const DiscountSetting& s) { return {s.name.value_or(QString()), s.rate, s.rateType}; }
  static DiscountPreset from(const SurchargeSetting& s) { return {s.name.value_or(QString()), s.rate, s.rateType}; }
  bool isPercentage() const { return rateType == 1; }
  // "Staff (10 %)" or "Staff ($5.00)".
  QString label() const;
  DiscountSurcharge result() const;
};

// What the dialog does, without widgets: the entry in amount or percent
// mode, the suggestions of each mode and the records it closes with.
class DiscountSurchargeEntry {
 public:
  enum class Mode { amount, percent };
  DiscountSurchargeEntry(Suggestion suggestion, QString kind);

  static QString kindName(const QString& kind);
  static QString wholeNumber(double value);
  // "Employee Discount (15 %)".
  static DiscountSurcharge employeeDiscount(double percent);

  Mode mode() const { return _mode; }
  QString modeKey() const { return _mode == Mode::amount ? "amount" : "percent"; }
  const QString& kind() const { return _kind; }
  QString text() const { return _mask.text(); }
  double value() const { return _mask.value(); }
  QList<double> suggestions() const { return _suggestions.value(modeKey()); }
  QString suggestionLabel(double value) const;

  void press(const VirtualNumberKey& key);
  // Flips the mode; the entry starts anew at 0.
  void switchMode();
  DiscountSurcharge confirm() const;
  DiscountSurcharge suggestion(double value) const;

 private:
  QString _kind;
  Mode _mode = Mode::amount;
  QMap<QString, QList<double>> _suggestions;
  MoneyMask _mask = MoneyMask::money();
};

// Where the dialog reads the signed-in staff member and the current order.
// Start-up installs the holders' readers; unset readers read nothing.
struct DiscountSurchargeSources {
  std::function<std::optional<Staff>()> signedInStaff;
  std::function<std::optional<Order>()> currentOrder;
};

// The dialog in which a cashier picks or types one discount or surcharge;
// it closes with a DiscountSurcharge and applies nothing itself.
class DiscountSurchargeView : public DialogCard {
  Q_OBJECT
 public:
  static void setSources(DiscountSurchargeSources sources);
  static const DiscountSurchargeSources& sources();

  template <class Preset>
  static QList<DiscountPreset> presetsOf(const QList<Preset>& list) {
    QList<DiscountPreset> out;
    for (const Preset& p : list) out << DiscountPreset::from(p);
    return out;
  }
  // The employee discount the staff member may give (its first permission's
  // staff type), when above 0.
  static std::optional<double> employeeDiscountOf(const std::optional<Staff>& staff);
  // Whether the preset is applied on the order.
  static bool isApplied(const DiscountPreset& preset, const QString& kind, const std::optional<Order>& order);

  DiscountSurchargeView(Suggestion suggestion, QList<DiscountPreset> presets, QString kind, QWidget* parent = nullptr);

  const DiscountSurchargeEntry& entry() const { return _entry; }

 private:
  void _close(const DiscountSurcharge& result);
  void _rebuildModeParts();
  void _press(const VirtualNumberKey& key);

  DiscountSurchargeEntry _entry;
  QList<DiscountPreset> _presets;
  QLabel* _modeLabel = nullptr;
  QLineEdit* _field = nullptr;
  QWidget* _suggestionColumn = nullptr;
  QVBoxLayout* _suggestionLayout = nullptr;
};
