#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "providers/tip_selection_notifier/tip_select.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

class GuardedAction;
class QLabel;

namespace kiosk {

// The digit keys of the tip page: 1–9 in three rows and 0 in the middle of the fourth. Each key
// is named "TipsKeyboard-<digit>".
class TipsKeyboard : public QWidget {
  Q_OBJECT
 public:
  explicit TipsKeyboard(std::function<void(int)> numberClick, QWidget* parent = nullptr);
};

// "/tips": the guest adds a tip before paying by card ("creditCard") or QR code ("qrcode"):
// one of the store's suggestions, an amount typed on the keypad (read as cents), or none.
// "confirm" hands the tip on: to the card page as its argument, or set on the store's order
// before the QR page opens. A page without a type ignores "confirm".
class KioskTipInputPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qint64 kDebounceMs = 300;
  static constexpr qint64 kAdjustDelayMs = 30;
  explicit KioskTipInputPage(std::optional<QString> type, QWidget* parent = nullptr);

  // The money text of a number of cents: "$ 1,234.05".
  static QString moneyText(qint64 cents);

  const std::optional<TipSelection>& selectedTip() const { return _selected; }
  qint64 fieldCents() const { return _cents; }
  // The tip in effect: the selected tip's amount, or 0.
  double tipInEffect() const { return _selected ? _selected->tip : 0.0; }
  GuardedAction* confirmAction() const { return _confirm; }

 protected:
  void build() override;

 private:
  void _tipClick(const TipSelection& tip);
  void _noTipClick();
  void _numberClick(int digit);
  void _backSpaceClick();
  // A key of the pad on the typed tip (a MoneyEntry tip).
  void _key(const QString& key);
  void _debounce();
  // A typed amount waiting for its debounce becomes the selected tip at once.
  void _flushTyped();
  void _takeTyped();
  void _showField();
  void _adjust();

  std::optional<QString> _type;
  std::optional<TipSelection> _selected;
  bool _started = false;
  qint64 _cents = 0;
  TimerHandle _typed;
  QLabel* _field = nullptr;
  GuardedAction* _confirm = nullptr;
};

}  // namespace kiosk
