#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>

#include "ui/shared_widgets/dialog_card.h"

class QFrame;
class QLabel;
class SimpleButton;
class ThemedCalendar;

namespace landscape {

// The range of a custom choice: From and To, each possibly unset.
struct CustomDateRange {
  std::optional<QDate> from;
  std::optional<QDate> to;
};

// The dialog of a custom range: two month calendars side by side (From and To, each from
// 2018-01-01 to 2100-12-31). It closes by itself once both days are chosen; the back action
// and a tap outside close it with the two days as they are.
class CustomDatePicker : public DialogCard {
  Q_OBJECT

 public:
  static inline const QDate kFirstDay = QDate(2018, 1, 1);
  static inline const QDate kLastDay = QDate(2100, 12, 31);

  // Every choice is written to `range` too, which the opener reads however the dialog closed.
  explicit CustomDatePicker(std::shared_ptr<CustomDateRange> range = {}, QWidget* parent = nullptr);
  // Opens it on the navigator of `context`.
  static QCoro::Task<CustomDateRange> ask(QWidget* context);

  const CustomDateRange& range() const { return *_range; }
  // Chooses a day in the From (first) or To calendar, as a tap on it does.
  void onDateSelected(bool from, QDate day);

 private:
  void _refresh();
  std::shared_ptr<CustomDateRange> _range;
  QLabel* _fromText = nullptr;
  QLabel* _toText = nullptr;
  bool _closed = false;
};

// The date-range button of the overview's search panel: it shows the current range and opens
// the list of presets beside it; "custom" asks for a range of two calendars.
class OrdersOverviewPageDateRangePicker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPopoverWidth = 300;
  static constexpr int kPopoverHeight = 250;

  explicit OrdersOverviewPageDateRangePicker(QString dateRangeKey, QWidget* parent = nullptr);

  // The keys and their labels in the presets' order ("now", "today", "yesterday", "last7",
  // "custom"), translated when the control was made.
  const QList<std::pair<QString, QString>>& labels() const { return _labels; }
  QString buttonText() const;
  bool isPopoverShown() const { return _popover != nullptr; }
  void _showDateRangePicker();
  void choose(const QString& key);

 private:
  QWidget* _buildDatePickerOptions(QWidget* parent);
  QCoro::Task<> _handleCustomDateRange();
  void _refresh();

  QList<std::pair<QString, QString>> _labels;
  QString _key;
  QString _customText;
  SimpleButton* _button = nullptr;
  QPointer<QFrame> _popover;
};

}  // namespace landscape
