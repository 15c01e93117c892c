#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/payment/payment_detail.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "ui/shared_widgets/dialog_card.h"

class QLabel;
class QPushButton;
class QWidget;

namespace landscape {

// The tip chosen in the tip-adjust dialog: the amount, and the card payment that receives it
// (none for a cash tip on the order).
struct TipAdjustDialogResult {
  double tip = 0;
  std::optional<QString> posReferenceNumber;
};

// The parameters of the tip-adjust dialog.
struct TipAdjustOptions {
  QString title;
  double baseAmount = 0;
  std::optional<QString> orderType;
  std::optional<bool> isAmount;
  QList<PaymentDetail> payments;
  bool isPaid = false;
};

// The state of the tip-adjust dialog without widgets: dollars or percent, cash or a card, and
// the entry (a MoneyEntry tip in cents in dollar mode, a whole percent up to 100 in percent mode).
class TipAdjustEntry {
 public:
  TipAdjustEntry(const TipAdjustOptions& options, const QList<TipSelection>& suggestions, double tipsThreshold);

  bool isAmount() const { return _isAmount; }
  bool isCash() const { return _isCash; }
  const std::optional<QString>& selectedReference() const { return _selectedReference; }
  qint64 cents() const { return _cents; }
  QString text() const;

  void inputNumber(const QString& key);
  void deleteNumber();
  void switchMode();
  void chooseCash();
  void chooseCard();
  void selectPayment(const QString& reference);
  TipAdjustDialogResult confirm() const;
  TipAdjustDialogResult suggestion(double tip) const { return {tip, _selectedReference}; }

  // The one suggestion marked as default, if exactly one is.
  static std::optional<TipSelection> defaultSuggestion(const QList<TipSelection>& suggestions);
  // "18.0%" for percentages, "Tip 1" … for fixed amounts.
  static QString suggestionLabel(const QList<TipSelection>& suggestions, int index);

 private:
  double _baseAmount;
  QList<PaymentDetail> _payments;
  bool _isAmount = true;
  bool _isCash = true;
  std::optional<QString> _selectedReference;
  qint64 _cents = 0;
};

// Asks for the tip of an order: typed in dollars or percent, or a suggestion tapped, to the
// order as cash or onto one card payment. Closes with a TipAdjustDialogResult, or with nothing
// from the close glyph. The suggestions are the store's of the moment: a change of the store
// data while the dialog is open draws them anew (the entry stays as it is).
class TipAdjustDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit TipAdjustDialog(TipAdjustOptions options, QWidget* parent = nullptr);
  const TipAdjustEntry& entry() const { return _entry; }
  // The store's suggestions for the order type and amount (none without store data).
  static QList<TipSelection> suggestionsFor(const std::optional<QString>& orderType, double amount);
  static double storeTipsThreshold();

 private:
  void _build();
  void _buildSuggestions();
  void _refresh();
  void _restyleChoice();

  TipAdjustOptions _o;
  TipAdjustEntry _entry;
  QLabel* _value = nullptr;
  QPushButton* _mode = nullptr;
  QPushButton* _cash = nullptr;
  QPushButton* _card = nullptr;
  QWidget* _cards = nullptr;
  QList<QPushButton*> _cardRows;
  QList<QLabel*> _cardCaptions;  // "paid" and "tips" of each card row, in turn
  QWidget* _suggestionColumn = nullptr;
  QList<QPushButton*> _suggestionButtons;
  QPushButton* _confirm = nullptr;
};

}  // namespace landscape

Q_DECLARE_METATYPE(landscape::TipAdjustDialogResult)
