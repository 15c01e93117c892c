#pragma once

#include <QTime>
#include <QWidget>
#include <functional>
#include <optional>

#include "utils/date_time.h"

class QComboBox;
class QPushButton;

// Hour (1–12), minute and AM/PM of the time picker, without widgets.
struct TimeSections {
  std::optional<int> hour;    // 1 … 12
  std::optional<int> minute;  // 0 … 59
  bool morning = true;

  static TimeSections fromHourOfDay(int hourOfDay, int minute);
  void chooseHour(int h);    // the minute becomes 0 when it was unset
  void chooseMinute(int m);  // the hour becomes 12 when it was unset
  void flip() { morning = !morning; }
  // The time of day, once hour and minute are both set (12 AM is 0:00).
  std::optional<QTime> time() const;
};

// Hour, minute and AM/PM in one bordered field; reports the time after every
// change that leaves hour and minute both set.
class ThreeSectionTimePicker : public QWidget {
  Q_OBJECT
 public:
  ThreeSectionTimePicker(std::function<void(QTime)> onTimeChanged, std::optional<DateTime> initialTime = {},
                         int height = 34, QWidget* parent = nullptr);

  const TimeSections& sections() const { return _s; }
  QComboBox* hourBox() const { return _hour; }
  QComboBox* minuteBox() const { return _minute; }
  QPushButton* periodButton() const { return _period; }

  void chooseHour(int hour);
  void chooseMinute(int minute);
  void flipPeriod();

 private:
  void _show();
  void _report();
  std::function<void(QTime)> _onTimeChanged;
  TimeSections _s;
  QComboBox* _hour = nullptr;
  QComboBox* _minute = nullptr;
  QPushButton* _period = nullptr;
};
