#pragma once

#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QTime>
#include <functional>
#include <optional>

#include "utils/date_time.h"

// Hour, minute and AM/PM wheels; reports the time on every turn.
class TimeSpinner : public QWidget {
  Q_OBJECT
 public:
  TimeSpinner(QTime start, int rowHeight, QWidget* parent = nullptr);
  QTime time() const;
  void setTime(QTime time);
  // Blank rows above and below each wheel's values, so that the first and the
  // last value can stand in the middle row.
  static constexpr int kBlankRows = 2;
  // Turns a wheel to its index-th value (as a finger would); reports the time.
  static void turn(QListWidget* wheel, int index) { wheel->setCurrentRow(index + kBlankRows); }

 signals:
  void timeChanged(QTime time);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QListWidget* _wheel(const QStringList& items, const QString& name, int rowHeight);
  static int _value(const QListWidget* wheel);
  void _centre();
  QListWidget* _hours = nullptr;
  QListWidget* _minutes = nullptr;
  QListWidget* _period = nullptr;
  bool _quiet = false;
};

// A time on a flat button that opens a time spinner beneath it; the time is
// reported when the menu closes.
class TimePeriodPicker : public QPushButton {
  Q_OBJECT
 public:
  TimePeriodPicker(DateTime initialTime, std::function<void(std::optional<DateTime>)> onChanged,
                   QWidget* parent = nullptr);

  // "h:mm AM" as the button shows it.
  static QString formatTime(const DateTime& time);
  bool isOpen() const { return !_layer.isNull(); }
  QWidget* layer() const { return _layer; }
  TimeSpinner* spinner() const { return _spinner; }
  void toggle();
  void closeMenu();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DateTime _initial;
  std::function<void(std::optional<DateTime>)> _onChanged;
  std::optional<int> _measuredWidth;
  std::optional<DateTime> _lastReported;
  DateTime _shown;
  QPointer<QWidget> _layer;
  QPointer<TimeSpinner> _spinner;
};
