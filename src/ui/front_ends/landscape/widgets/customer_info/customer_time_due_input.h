#pragma once

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QTime>
#include <QWidget>

#include <optional>

#include "utils/async/state_holder.h"
#include "utils/date_time.h"

class PopOverDatePicker;
class ThreeSectionTimePicker;

namespace landscape {

// When the order is due and how long it takes to make: a date, a time of day and the minutes
// of preparation. The due time and the minutes belong to the form (holders it owns and keeps
// alive longer than the input); the input writes them as the staff choose.
//
// The input shows nothing until its start-up has run, once: for an open order it asks the
// store for its preparation time (the form's minutes and the field take it when it answers)
// and starts from the order's due time, giving an order without one "now" as its due time in
// memory; a new order starts from now and asks nothing.
class CustomerTimeDueInput : public QWidget {
  Q_OBJECT
 public:
  using DueTime = ValueHolder<std::optional<DateTime>>;
  using PrepMinutes = ValueHolder<std::optional<qint64>>;
  // The latest date that can be chosen lies this far after now.
  static constexpr qint64 kLatestDaysAhead = 30;

  CustomerTimeDueInput(bool isNewOrder, DueTime* dueTime, PrepMinutes* prepMinutes, QWidget* parent = nullptr);

  // The start-up has run and the row is shown.
  bool isReady() const { return _ready; }
  const std::optional<QTime>& timeOfDay() const { return _timeOfDay; }
  const DateTime& date() const { return _date; }
  PopOverDatePicker* datePicker() const { return _datePicker; }
  ThreeSectionTimePicker* timePicker() const { return _timePicker; }
  QLineEdit* prepField() const { return _prepField; }

  void onDateChanged(const std::optional<DateTime>& date);
  void onTimeChanged(QTime time);
  void onPrepMinutesChanged(const QString& text);

 signals:
  // The start-up has run and the row is shown.
  void ready();

 private:
  QCoro::Task<> _startUp();
  void _build();

  bool _isNewOrder;
  DueTime* _dueTime;
  PrepMinutes* _prepMinutes;
  bool _ready = false;
  std::optional<QTime> _timeOfDay;
  DateTime _date;
  QLineEdit* _prepField = nullptr;
  PopOverDatePicker* _datePicker = nullptr;
  ThreeSectionTimePicker* _timePicker = nullptr;
};

}  // namespace landscape
