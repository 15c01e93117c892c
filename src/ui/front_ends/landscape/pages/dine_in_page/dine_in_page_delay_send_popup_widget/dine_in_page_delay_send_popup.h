#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "models/store/delay_send/delay_send_req.h"
#include "ui/shared_widgets/dialog_card.h"
#include "utils/date_time.h"

class QVBoxLayout;
class QPushButton;

namespace landscape {

// The state of the delayed-send popup without widgets: the order's lines by menu category and
// the lines selected, and how each choice changes them.
class DelaySendModel {
 public:
  // The longest delay in minutes.
  static constexpr qint64 kMaxMinutes = 180;
  enum class Kind { time, hold, clear };

  DelaySendModel(const Order& order, const DateTime& now);

  const DelaySendItemList& items() const { return _items; }
  const QList<DelaySendReq>& selection() const { return _selection; }
  bool isSelected(const QString& detailId) const;
  // A line the kitchen has is never selected; any other is added or removed.
  void toggleItem(const DelaySendReq& line);
  // The choice on every selected line; the selection is emptied.
  void apply(Kind kind, qint64 minutes = 0);
  // What Confirm sends: the changed lines in popup order.
  QList<DelaySendReq> dirtyEntries() const { return _items.dirtyEntries(); }

  // "in 5 mins", "in <1 mins", "Sent", "Hold" or "".
  static QString sendTime(const DelaySendReq& line);
  // A typed number of minutes: none for 0 or less, at most 180.
  static std::optional<qint64> customMinutes(qint64 typed);
  // The minutes to a chosen time of day: an hour earlier than the present one is the next
  // day. None for a delay of 0 or less and for one beyond 180 minutes on the next day; a
  // later one on the present day is held to 180.
  static std::optional<qint64> customTimeDelay(const DateTime& now, QTime chosen);

 private:
  DelaySendItemList _items;
  QList<DelaySendReq> _selection;
};

// The dialog "Select Time": a time picker set to now and "Confirm", which closes with the
// minutes to the time picked (DelaySendModel::customTimeDelay) or with nothing.
class DineInPageDelaySendCustomTime : public DialogCard {
  Q_OBJECT
 public:
  explicit DineInPageDelaySendCustomTime(QWidget* parent = nullptr);
  std::optional<QTime> reported() const { return _reported; }
  void onConfirm();

 private:
  std::optional<QTime> _reported;
};

// "Delay Send": the order's lines by category on the left, selected by taps; the delays on
// the right ("5" … "20", custom minutes and time, "Hold", "Clear"), each for the selected
// lines; "Confirm" sends the changed lines in one request and closes without waiting for the
// answer, the close mark drops them.
class DineInPageDelaySendPopup : public DialogCard {
  Q_OBJECT
 public:
  explicit DineInPageDelaySendPopup(QWidget* parent = nullptr);
  const DelaySendModel& model() const { return _model; }

  static QCoro::Task<> show(QWidget* context);

 private:
  void _build();
  QCoro::Task<> _customMinutes();
  QCoro::Task<> _customTime();
  void _confirm();

  DelaySendModel _model;
  QVBoxLayout* _lines = nullptr;
  QList<QPushButton*> _choices;
  bool _closed = false;
};

}  // namespace landscape
