#pragma once

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

#include "models/dto/online_order/quick_mark.h"
#include "models/dto/online_order/reject_order_event_args.h"
#include "models/dto/online_order/time_edit_event_args.h"
#include "models/order/order.h"
#include "ui/shared_widgets/dialog_card.h"

class QLabel;
class QLineEdit;
class QCheckBox;
class QPushButton;
class QWidget;

namespace landscape {

// How many minutes a new online order needs: the default, or one of eight choices shown after
// "more". Closes with the minutes (qint64), or nothing from cancel.
class OnlineOrderPrepTimeDialog : public DialogCard {
  Q_OBJECT

 public:
  static constexpr int kWidth = 400;
  static const QStringList& choices();  // "5 mins" … "60 mins"

  explicit OnlineOrderPrepTimeDialog(qint64 defaultMinutes, QWidget* parent = nullptr);
  static QCoro::Task<std::optional<qint64>> ask(QWidget* context, qint64 defaultMinutes);

  qint64 minutes() const { return _minutes; }
  bool showsChoices() const { return _showChoices; }

 private:
  void _refresh();
  qint64 _minutes;
  bool _showChoices = false;
  QLabel* _shown = nullptr;
  QPushButton* _more = nullptr;
  QWidget* _choices = nullptr;
};

// The new due time and preparation minutes of a scheduled or catering order. Closes with a
// TimeEditEventArgs, or nothing from cancel.
class OnlineOrderEditTimeDialog : public DialogCard {
  Q_OBJECT

 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 250;

  OnlineOrderEditTimeDialog(DateTime dueTime, qint64 defaultMinutes, QWidget* parent = nullptr);
  static QCoro::Task<std::optional<TimeEditEventArgs>> ask(QWidget* context, DateTime dueTime, qint64 defaultMinutes);

  const TimeEditEventArgs& value() const { return _value; }
  void chooseDate(const DateTime& day);
  void chooseTime(int hour, int minute);

 private:
  TimeEditEventArgs _value;
  QLineEdit* _prep = nullptr;
};

// The bulk marks of an in-progress or ready list. Closes with an OnlineOrderQuickMark, or
// nothing from cancel.
class OnlineOrderQuickMarkDialog : public DialogCard {
  Q_OBJECT

 public:
  static constexpr int kWidth = 500;

  OnlineOrderQuickMarkDialog(QString firstText, QString secondText, bool secondEnabled, QWidget* parent = nullptr);
  static QCoro::Task<std::optional<OnlineOrderQuickMark>> ask(QWidget* context, QString firstText, QString secondText,
                                                              bool secondEnabled);

 private:
  QCheckBox* _first = nullptr;
  QCheckBox* _second = nullptr;
};

// Why an order of an outside platform is rejected: five reasons and a comment. Closes with a
// RejectOrderEventArgs (confirmed or not).
class OnlineOrderRejectDialog : public DialogCard {
  Q_OBJECT

 public:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 680;
  // The reasons in the dialog's order: (label key, code).
  static const QList<std::pair<QString, QString>>& reasons();

  explicit OnlineOrderRejectDialog(const Order& order, QWidget* parent = nullptr);
  static QCoro::Task<std::optional<RejectOrderEventArgs>> ask(QWidget* context, const Order& order);

  const QString& reason() const { return _reason; }

 private:
  QString _reason;
  QString _comment;
};

}  // namespace landscape

Q_DECLARE_METATYPE(TimeEditEventArgs)
Q_DECLARE_METATYPE(OnlineOrderQuickMark)
Q_DECLARE_METATYPE(RejectOrderEventArgs)
