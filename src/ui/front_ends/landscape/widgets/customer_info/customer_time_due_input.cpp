/*
 * Builds the row in which the staff set an order's due date, time of day and preparation minutes,
 * and writes the choices into two holders owned by the form. The constructor starts a coroutine
 * that settles the starting values and then builds the row, so the pickers exist only once it has
 * run. A date change is routed through the time handler, which leaves one place that writes the
 * due-time holder.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_time_due_input.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

#include "providers/order_provider/taking_order.h"
#include "services/store/order/order_service.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/flex_box.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/three_section_time_picker.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Keeps only ASCII 0 to 9: "1a2" becomes "12" and "-5" becomes "5", so no sign, decimal point or
// digit of another script gets through.
QString _prepDigitsOnly(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}

// The date with its hour and minute replaced by the time of day's.
DateTime _dueAt(const DateTime& date, QTime time) {
  // Seconds and smaller parts stay those of the date, as does its UTC flag: 3 May 09:15:42 with
  // 18:30 gives 3 May 18:30:42.
  return DateTime::fromFields(date.year(), date.month(), date.day(), time.hour(), time.minute(), date.second(),
                              date.millisecond(), date.microsecond(), date.isUtc());
}

}  // namespace

CustomerTimeDueInput::CustomerTimeDueInput(bool isNewOrder, DueTime* dueTime, PrepMinutes* prepMinutes, QWidget* parent)
    : QWidget(parent), _isNewOrder(isNewOrder), _dueTime(dueTime), _prepMinutes(prepMinutes) {
  setObjectName("CustomerTimeDueInput");
  _date = Clock::instance().now();
  // Made here rather than in _build() because the start-up writes the minutes into it before the
  // row exists; it stays hidden until _build() gives it a place.
  _prepField = new QLineEdit(this);
  _prepField->setObjectName("CustomerTimeDuePrepField");
  _prepField->hide();
  // A QCoro task runs at once up to its first suspension. For a new order nothing is awaited, so
  // the row is built and ready() emitted before the constructor returns; a caller has to check
  // isReady() before waiting for the signal.
  spawn(_startUp(), this);
}

QCoro::Task<> CustomerTimeDueInput::_startUp() {
  QPointer<CustomerTimeDueInput> self(this);
  DateTime t = Clock::instance().now();
  if (!_isNewOrder) {
    std::optional<qint64> minutes;
    try {
      minutes = co_await OrderService::read()->getPrepTime();
    } catch (const std::exception& e) {
      qCDebug(lcUi).noquote() << "due time: no preparation time:" << e.what();
    }
    // The widget can be destroyed during the wait, so no member may be touched between the
    // co_await and this check.
    if (!self) co_return;
    if (minutes) {
      // The holder is set directly, because the callback that carries typed text to it is only
      // attached in _build().
      _prepMinutes->setState(*minutes);
      _prepField->setText(QString::number(*minutes));
    }
    // The open order's due time, or now, which the order then keeps in memory.
    if (const Order::Ptr& order = TakingOrder::read()->state()) {
      if (order->timeDue) t = *order->timeDue;
      else order->timeDue = t;
    }
  }
  _date = t;
  // Set before _build(), which reads it to decide whether the preparation field is enabled.
  _timeOfDay = QTime(t.hour(), t.minute());
  _build();
  _ready = true;
  emit ready();
}

void CustomerTimeDueInput::_build() {
  const AppTheme theme = ThemeScope::current();
  auto* label = new QLabel(i18n("customerInfo.timeDue"), this);
  label->setObjectName("CustomerTimeDueLabel");
  label->setFont(KitStyle::font(theme, spi(24)));
  KitStyle::inkText(label, KitStyle::Ink::text);

  const DateTime now = Clock::instance().now();
  PopOverDatePicker::Options dateOptions;
  dateOptions.key = "CustomerTimeDueDate";
  dateOptions.minDate = now;
  // 30 days of 24 hours, which is 2,592,000 seconds after the same "now" that serves as the
  // earliest date.
  dateOptions.maxDate = now.addSeconds(kLatestDaysAhead * 24 * 3600);
  dateOptions.fontSize = 16;
  dateOptions.width = 160;
  dateOptions.height = 38;
  QPointer<CustomerTimeDueInput> self(this);
  _datePicker = new PopOverDatePicker(
      _date, [self](const std::optional<DateTime>& date) { if (self) self->onDateChanged(date); }, dateOptions, this);
  _datePicker->setObjectName("CustomerTimeDueDate");

  // The time picker starts from the form's due time, converted to local time, and gets no starting
  // time while the form holds none. The date picker starts from _date instead.
  std::optional<DateTime> shown;
  if (_dueTime->state()) shown = _dueTime->state()->toLocal();
  _timePicker = new ThreeSectionTimePicker([self](QTime time) { if (self) self->onTimeChanged(time); }, shown, 38, this);
  _timePicker->setObjectName("CustomerTimeDueTime");

  // The preparation box: a whole number of minutes.
  auto* prep = new QWidget(this);
  prep->setObjectName("CustomerTimeDuePrep");
  auto* prepRow = new QHBoxLayout(prep);
  prepRow->setContentsMargins(0, 0, 0, 0);
  prepRow->setSpacing(wi(8));
  InputTextField::Options o;
  o.keyboardType = InputTextField::KeyboardType::number;
  o.hintText = QStringLiteral("Preparation Time");
  o.fontSize = spi(22);
  o.inputFormatter = &_prepDigitsOnly;
  o.onChanged = [self](const QString& text) { if (self) self->onPrepMinutesChanged(text); };
  _prepField->show();
  prepRow->addWidget(new InputTextField(_prepField, std::move(o), prep), 1);
  auto* mins = new QLabel(QStringLiteral("Mins"), prep);
  mins->setObjectName("CustomerTimeDuePrepUnit");
  mins->setFont(KitStyle::font(theme, spi(22)));
  KitStyle::inkText(mins, KitStyle::Ink::text);
  prepRow->addWidget(mins);
  _prepField->setEnabled(_timeOfDay.has_value());

  auto* box = new FlexBox({new FlexBoxItem({.width = QString("%1").arg(wi(200)), .child = label}),
                           new FlexBoxItem({.width = QStringLiteral("170"), .height = QStringLiteral("38"), .child = _datePicker}),
                           new FlexBoxItem({.width = QStringLiteral("256"), .height = QStringLiteral("38"), .child = _timePicker}),
                           new FlexBoxItem({.shrink = true, .child = prep})},
                          {.spacing = double(wi(12)), .alignItems = AlignItems::center}, this);
  box->setObjectName("CustomerTimeDueRow");
  box->setMinimumHeight(44);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, hi(6), 0, hi(6));
  row->addWidget(box, 1);
  prep->setMinimumWidth(wi(260));
}

void CustomerTimeDueInput::onDateChanged(const std::optional<DateTime>& date) {
  if (!date) return;
  _date = *date;
  // With 18:30 as the time of day, moving the date from 3 to 4 May writes 4 May 18:30 at once,
  // without another touch of the time picker.
  if (_timeOfDay) onTimeChanged(*_timeOfDay);
}

void CustomerTimeDueInput::onTimeChanged(QTime time) {
  _timeOfDay = time;
  if (_prepField) _prepField->setEnabled(true);
  _dueTime->setState(_dueAt(_date, time));
}

void CustomerTimeDueInput::onPrepMinutesChanged(const QString& text) {
  bool ok = false;
  // The conversion fails on an empty text and on a number beyond 64 bits; the holder is not
  // written then.
  const qint64 minutes = text.toLongLong(&ok);
  if (ok) _prepMinutes->setState(minutes);
}

}  // namespace landscape
