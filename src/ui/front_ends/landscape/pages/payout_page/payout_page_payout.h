#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/store/payout/payout.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class GuardedAction;
class GuardedRun;
class ActionAnswer;
class QVBoxLayout;
struct Data;

namespace landscape {

class PayoutPageState;

// A labelled text field. A read-only one is grey; an editable one is outlined in the primary
// colour, reports its text 500 ms after the last keystroke (keyed by its label) and has a clear
// button while it holds text and the focus, which reports the empty text at once.
class PayoutPageTextInput : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kTypingMs = 500;
  struct Options {
    QString key;
    QString label;
    QString value;
    bool readOnly = false;
    std::function<void(const QString&)> onChanged;
  };
  explicit PayoutPageTextInput(Options options, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  // A new value from the form; the typed text stays when it is already equal.
  void setValue(const QString& value);
  bool isClearShown() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _showClear();

  Options _o;
  QLineEdit* _field = nullptr;
  QPushButton* _clear = nullptr;
};

// A labelled drop-down of codes, each shown by its display text; the selection shows only when
// it is one of the items.
class PayoutPageDropdown : public QWidget {
  Q_OBJECT
 public:
  // "cash" → "Cash", "credit" → "Credit Card" … ; any other text as it is.
  static QString getDisplayText(const QString& code);
  PayoutPageDropdown(QString key, QString label, QList<QString> items, QString selected,
                     std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);
  QComboBox* box() const { return _box; }

 private:
  QComboBox* _box = nullptr;
};

// The payout form: a new payout (create mode) or the payout being edited (edit mode), its
// fields, and Payout, or Done and Cancel. Payout and Done run one at a time: from the tap to the
// store's answer a further tap does nothing, and only an accepted save prints and starts anew.
class PayoutPagePayout : public QWidget {
  Q_OBJECT
 public:
  static inline const QList<QString> kPaymentTypes{"cash",       "credit",  "gift card",  "coupon",
                                                   "house comp", "voucher", "certificate"};
  static constexpr qint64 kCheckMs = 100;
  static constexpr qint64 kConfirmMs = 300;
  static constexpr qint64 kSendMs = 500;
  // The store's payout categories by name, each once.
  static QList<QString> categoriesOf(const Data* store);
  // A payout by the signed-in staff, now, in cash to "waiters", of the first category.
  static Payout newPayout();

  PayoutPagePayout(PayoutPageState* state, QWidget* parent = nullptr);
  const std::optional<Payout>& payout() const { return _payout; }
  bool isEditing() const;
  bool isDisabled() const { return _disabled; }

  void onPayToChange(const QString& text);
  void onPaymentTypeChange(const QString& code);
  void onPayoutCategoryChange(const QString& name);
  void onTapAmount();
  void onTapPayout();
  void onDone();
  void onCancel();

 private:
  void _load();
  QCoro::Task<> _fetch(QString id);
  void _setPayout(std::optional<Payout> payout);
  void _build();
  void _fill();
  void _setDisabled(bool disabled);
  QCoro::Task<ActionAnswer> _confirmAndSend();
  QCoro::Task<> _askAmount();
  QCoro::Task<ActionAnswer> sendRequest();
  QCoro::Task<> _afterSave();

  QPointer<PayoutPageState> _state;
  std::optional<Payout> _payout;
  bool _disabled = true;
  bool _keyboard = false;
  QVBoxLayout* _column = nullptr;
  QLabel* _title = nullptr;
  QWidget* _fields = nullptr;
  PayoutPageTextInput* _payTo = nullptr;
  QWidget* _keyboardRoom = nullptr;
  QList<QPushButton*> _mainButtons;  // Payout, or Done
  QPushButton* _cancel = nullptr;
  GuardedAction* _ask = nullptr;   // the tap: the checks and the question, then the save
  GuardedAction* _save = nullptr;  // the store's save under the loading mask
  bool _saving = false;            // the save asked is an update
  std::optional<Payout> _saved;    // what the store accepted, printed on the success road
};

}  // namespace landscape
