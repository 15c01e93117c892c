#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/shared_widgets/kit_style.h"
#include "utils/date_time.h"

class QPushButton;

class SimpleButton;

// The limits and day steps of the date picker, without widgets. "now" comes
// from the program's clock when it is needed.
struct DateLimits {
  std::optional<DateTime> minDate;  // absent: 1 January 2000, 00:00 local
  std::optional<DateTime> maxDate;  // absent: now
  DateTime lower() const;
  DateTime upper() const;
  // The selection after a step of n days (±1), or nullopt when nothing changes.
  std::optional<DateTime> step(const std::optional<DateTime>& selected, int days) const;
};

// The month calendar of the pop-over in the theme's colours.
class ThemedCalendar : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit ThemedCalendar(QWidget* parent = nullptr);

 protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

 private:
  void _restyle();
};

// The parameters of PopOverDatePicker.
struct PopOverDatePickerOptions {
  QString key;
  std::optional<DateTime> minDate, maxDate;
  QString placeholder = "Select Date";
  QColor placeholderColor;  // invalid: the theme's muted grey
  QColor foregroundColor;   // invalid: the theme's strong text (black by default)
  QColor backgroundColor = Qt::transparent;
  int fontSize = 16;
  int fontWeight = 600;
  std::optional<QFont> dateTextFont;  // replaces size and weight for date and placeholder
  std::optional<QColor> dateTextColor;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  int height = 36, width = 300;
  bool showArrowNavigation = false;
  bool showClearButton = false;
  QString clearButtonText = "Clear";
  // Colours of the theme, taken anew after every theme change; each wins over its fixed colour.
  std::optional<KitStyle::Ink> placeholderInk, foregroundInk, backgroundInk;
};

// A date field that opens a month calendar in a pop-over, with optional day
// arrows and a clear button.
class PopOverDatePicker : public QWidget {
  Q_OBJECT
 public:
  using Options = PopOverDatePickerOptions;
  PopOverDatePicker(std::optional<DateTime> initialDate, std::function<void(std::optional<DateTime>)> onChanged,
                    Options options = {}, QWidget* parent = nullptr);

  const std::optional<DateTime>& selected() const { return _selected; }
  QString shownText() const;
  QColor shownColor() const;
  QFont shownFont() const;
  void stepDays(int days);
  void openPopOver();
  QWidget* popOver() const { return _popOver; }
  ThemedCalendar* calendar() const { return _calendar; }
  void chooseDay(QDate day);
  void clear();

 private:
  void _refresh();
  std::function<void(std::optional<DateTime>)> _onChanged;
  Options _o;
  DateLimits _limits;
  std::optional<DateTime> _selected;
  QPushButton* _text = nullptr;
  QPointer<QFrame> _popOver;
  QPointer<ThemedCalendar> _calendar;
};
