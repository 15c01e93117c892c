#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/staff/staff.h"
#include "models/store/payout/payout.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "utils/date_time.h"

#include <QFrame>
class ActionAnswer;
class GuardedAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace landscape {

class PayoutPageState;

// The history's day: a back arrow, the day as "MM/dd/yyyy" (a tap opens a month calendar) and a
// forward arrow, between 180 days back and today. A step keeps the time of day.
class PayoutPageDatePicker : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDaysBack = 180;
  // On the same local day as now, and as now less 180 days.
  static bool isMaxDate(const DateTime& date);
  static bool isMinDate(const DateTime& date);

  PayoutPageDatePicker(DateTime date, std::function<void(DateTime)> onChanged, QWidget* parent = nullptr);
  const DateTime& date() const { return _date; }
  void back();
  void forward();
  void openCalendar();
  QWidget* popOver() const { return _popOver; }
  ThemedCalendar* calendar() const { return _calendar; }
  void chooseDay(QDate day);

 private:
  void _set(DateTime date);
  void _refresh();

  DateTime _date;
  std::function<void(DateTime)> _onChanged;
  QPushButton* _back = nullptr;
  QPushButton* _text = nullptr;
  QPushButton* _forward = nullptr;
  QPointer<QFrame> _popOver;
  QPointer<ThemedCalendar> _calendar;
};

// One payout of the history, with its operations button and menu (edit, void, print).
class PayoutPageHistoryRow : public QWidget {
  Q_OBJECT
 public:
  PayoutPageHistoryRow(Payout payout, bool selected, std::function<void()> onSelect,
                       std::function<void(const QString&)> onOperation, QWidget* parent = nullptr);
  ~PayoutPageHistoryRow() override;
  const Payout& payout() const { return _payout; }
  bool isMenuOpen() const { return _menu != nullptr; }
  QWidget* menu() const { return _menu; }
  void toggleMenu();
  void closeMenu();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Payout _payout;
  bool _selected;
  std::function<void()> _onSelect;
  std::function<void(const QString&)> _onOperation;
  QPushButton* _more = nullptr;
  QPointer<QFrame> _menu;
};

// The History tab: the day's payouts from the store server, newest first, reloaded when the day
// or the common refresh key changes. Edit and void ask for the right to modify payouts; the
// staff member whose passcode granted it is the one recorded.
class PayoutPageHistory : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kNotVoided = QStringLiteral("The payout was not voided");
  struct Column {
    QString headerKey;
    int width;  // design units
  };
  static const QList<Column>& columns();
  // The eight texts of a row (the last, the operations, empty).
  static QStringList cellsOf(const Payout& payout);

  PayoutPageHistory(PayoutPageState* state, QWidget* parent = nullptr);
  PayoutPageDatePicker* datePicker() const { return _picker; }
  const std::optional<QList<Payout>>& payouts() const { return _payouts; }
  const std::optional<Payout>& selected() const { return _selected; }
  PayoutPageHistoryRow* row(int index) const;
  int loads() const { return _loads; }
  // A load of the day is under way.
  bool isLoading() const { return _shownLoad != _loads; }

  void onEdit(const Payout& payout);
  void onVoid(const Payout& payout);
  void onPrint(const Payout& payout);

 private:
  void _reload();
  QCoro::Task<> _loadDay(DateTime date, int load);
  void _showRows();
  QCoro::Task<std::optional<Staff>> _approve();
  QCoro::Task<> _edit(Payout payout);
  // Void runs as one guarded action: the right, the question, the store's void under the mask
  // (its refusal shown), then the reload and the voided payout's slip. A tap meanwhile does nothing.
  void _startVoid(const Payout& payout);
  QCoro::Task<ActionAnswer> _void();
  QCoro::Task<> _afterVoid();
  QCoro::Task<> _print(Payout payout);

  QPointer<PayoutPageState> _state;
  DateTime _date;
  std::optional<QList<Payout>> _payouts;
  std::optional<Payout> _selected;
  int _loads = 0;
  int _shownLoad = 0;
  PayoutPageDatePicker* _picker = nullptr;
  GuardedAction* _voidAction = nullptr;
  Payout _voiding;  // the payout of the void under way
  QScrollArea* _scroll = nullptr;
  QVBoxLayout* _rows = nullptr;
};

}  // namespace landscape
