/*
 * Lets the user pick the period whose orders are loaded: a button opens a popover of ranges, and
 * its custom entry opens a dialog with two calendars. A preset changes the key and the button text
 * at once and starts a load through AllOrderProvider. The custom entry runs as a coroutine that
 * waits for the dialog and changes nothing until both ends are known. Dialog and waiting coroutine
 * share one range object, which the dialog fills in and the coroutine reads after the dialog has
 * ended.
 */
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page_date_range_picker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "providers/all_order_provider/all_order_provider.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "utils/async/spawn.h"
#include "utils/date_time.h"

namespace landscape {

namespace {

DateTime _rangePickerDay(QDate day) { return DateTime::fromFields(day.year(), day.month(), day.day()); }

// Used for the button text, so 5 March 2024 reads "Mar 05, 2024"; the dialog's own labels use the
// numeric form instead.
QString _rangePickerDayText(QDate day) { return DateTimeExtension::format(_rangePickerDay(day), "MMM dd, yyyy"); }

}  // namespace

// --- custom range dialog ------------------------------------------------------------------

CustomDatePicker::CustomDatePicker(std::shared_ptr<CustomDateRange> range, QWidget* parent)
    : DialogCard({.key = "CustomDatePicker", .titleLook = TitleLook::none, .radius = 4,
                  .padding = QMargins(16, 16, 16, 16)},
                 parent),
      _range(range ? std::move(range) : std::make_shared<CustomDateRange>()) {
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  // Builds one half of the dialog and returns its label, which _refresh() fills later. The click
  // handler copies `from` because it outlives this call.
  const auto side = [&](bool from) {
    auto* column = new QVBoxLayout;
    auto* text = new QLabel(this);
    text->setObjectName(from ? "CustomDatePickerFrom" : "CustomDatePickerTo");
    text->setFont(KitStyle::font(ThemeScope::current(), spi(40)));
    KitStyle::inkText(text, KitStyle::Ink::text);
    column->addWidget(text);
    auto* calendar = new ThemedCalendar(this);
    calendar->setObjectName(from ? "CustomDatePickerFromCalendar" : "CustomDatePickerToCalendar");
    calendar->setMinimumDate(kFirstDay);
    calendar->setMaximumDate(kLastDay);
    calendar->setSelectedDate(QDate());
    connect(calendar, &QCalendarWidget::clicked, this, [this, from](QDate day) { onDateSelected(from, day); });
    column->addWidget(calendar);
    columns->addLayout(column);
    return text;
  };
  _fromText = side(true);
  _toText = side(false);
  body()->addLayout(columns);
  // Needs both labels to exist, so it comes after the two halves are built.
  _refresh();
}

// Completes once the dialog is gone. Dismissing it can leave one or both ends unset, and having no
// navigator gives an empty range, so the caller must check both ends.
QCoro::Task<CustomDateRange> CustomDatePicker::ask(QWidget* context) {
  Navigator* nav = context ? Navigator::of(context) : nullptr;
  if (!nav) nav = dialogNavigatorKey().currentNavigator();
  if (!nav) co_return CustomDateRange{};
  // Held here as well as by the dialog, so the range can still be read after the dialog is
  // destroyed.
  auto range = std::make_shared<CustomDateRange>();
  co_await nav->showDialog(new CustomDatePicker(range), DialogOptions().dismissible(true).named("CustomDatePicker"));
  co_return *range;
}

void CustomDatePicker::onDateSelected(bool from, QDate day) {
  // Once both ends are set, further clicks are ignored, so the result cannot change while the
  // dialog is closing.
  if (_closed || day < kFirstDay || day > kLastDay) return;
  const std::optional<QDate> other = from ? _range->to : _range->from;
  // With From on 10 March, a To of 8 March is refused, while 10 March itself passes and gives a
  // one-day range.
  if (other && (from ? day > *other : day < *other)) {
    // A range that ends before it starts is refused; the other end stays as chosen.
    spawn(FailedAlert::show(this, i18n("dtw.endBeforeStart")), nullptr);
    return;
  }
  (from ? _range->from : _range->to) = day;
  _refresh();
  // The click that completes the pair also ends the dialog. Until then the end already chosen can
  // be replaced by clicking again in its calendar.
  if (_range->from && _range->to) {
    _closed = true;
    closeDialog(this);
  }
}

void CustomDatePicker::_refresh() {
  const auto text = [](const std::optional<QDate>& day) {
    return day ? DateTimeExtension::format(_rangePickerDay(*day), "MM/dd/yyyy") : QString();
  };
  _fromText->setText("From: " + text(_range->from));
  _toText->setText("To: " + text(_range->to));
}

// --- the range button ---------------------------------------------------------------------

OrdersOverviewPageDateRangePicker::OrdersOverviewPageDateRangePicker(QString dateRangeKey, QWidget* parent)
    : QWidget(parent), _key(std::move(dateRangeKey)) {
  setObjectName("OrdersOverviewPageDateRangePicker");
  // The order here is the order of the popover's rows, and the keys are what choose() receives.
  // The row height divides the popover by five, so a change in the number of entries must be
  // matched there.
  _labels = {{"now", i18n("dtw.last")},
             {"today", i18n("dtw.today")},
             {"yesterday", i18n("dtw.yesterday")},
             {"last7", i18n("dtw.last7")},
             {"custom", i18n("dtw.custom")}};
  try {
    _customText = AllOrderProvider::read()->getCustomDateRange();
  } catch (const std::exception&) {
    // A stored custom range without both ends shows no text.
    _customText.clear();
  }
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  _button = new SimpleButton(buttonText(), [this] { _showDateRangePicker(); },
                             {.key = "OrdersOverviewDateRangeButton",
                              .border = {.radius = ThemeScope::metrics().fieldRadius, .width = 2, .ink = KitStyle::Ink::primary},
                              .fontSize = spi(16),
                              .height = hi(40),
                              .backgroundInk = KitStyle::Ink::cardFill,
                              .foregroundInk = KitStyle::Ink::selection},
                             this);
  fill->addWidget(_button);
}

// A custom range shows its dates instead of its translated label; a key missing from the list
// gives an empty text.
QString OrdersOverviewPageDateRangePicker::buttonText() const {
  if (_key == u"custom") return _customText;
  for (const auto& [key, label] : _labels)
    if (key == _key) return label;
  return {};
}

void OrdersOverviewPageDateRangePicker::_refresh() { _button->setText(buttonText()); }

void OrdersOverviewPageDateRangePicker::_showDateRangePicker() {
  // A click outside merely hides a popup, so the previous one may still exist when the button is
  // pressed again.
  if (_popover) _popover->deleteLater();
  auto* popover = new QFrame(this, Qt::Popup);
  popover->setObjectName("OrdersOverviewDateRangePopover");
  KitStyle::frame(popover, {.fill = KitStyle::Ink::cardFill,
                            .border = KitStyle::Ink::popoverOutline,
                            .radius = ThemeScope::metrics().fieldRadius});
  // Fixed before the move below, which centres the popover vertically on the button using the same
  // height.
  popover->setFixedSize(kPopoverWidth, kPopoverHeight);
  auto* column = new QVBoxLayout(popover);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_buildDatePickerOptions(popover));
  // Beside the button, on its right.
  popover->move(mapToGlobal(QPoint(width(), (height() - kPopoverHeight) / 2)));
  _popover = popover;
  popover->show();
}

QWidget* OrdersOverviewPageDateRangePicker::_buildDatePickerOptions(QWidget* parent) {
  auto* list = new QWidget(parent);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto& [key, label] : _labels) {
    const bool chosen = key == _key;
    // The handler keeps its own copy of the key, since the loop variable is gone by the time of
    // the click.
    auto* option = new SimpleButton(label, [this, key = key] { choose(key); },
                                    {.key = "OrdersOverviewDateRange-" + key,
                                     .fontSize = 16,
                                     .width = kPopoverWidth,
                                     .height = kPopoverHeight / 5,
                                     .backgroundInk = chosen ? KitStyle::Ink::choiceFill : KitStyle::Ink::cardFill,
                                     .foregroundInk = KitStyle::Ink::strongText},
                                    list);
    option->setProperty("chosen", chosen);
    column->addWidget(option);
  }
  return list;
}

void OrdersOverviewPageDateRangePicker::choose(const QString& key) {
  if (_popover) {
    _popover->close();
    // The click comes from a button inside this popover, and `key` refers to a string held by that
    // button's handler. Deferred deletion keeps both alive until this method returns.
    _popover->deleteLater();
    _popover = nullptr;
  }
  // The current key and button text stay as they are here, so cancelling the dialog leaves the
  // earlier choice in place.
  if (key == u"custom") {
    spawn(_handleCustomDateRange(), this);
    return;
  }
  _key = key;
  _refresh();
  spawn(AllOrderProvider::read()->loadOrdersByDateRange(key), nullptr);
}

QCoro::Task<> OrdersOverviewPageDateRangePicker::_handleCustomDateRange() {
  // The widget may be destroyed while the dialog is open, so this guard is tested before any
  // member is touched after the wait.
  QPointer<OrdersOverviewPageDateRangePicker> self(this);
  const CustomDateRange range = co_await CustomDatePicker::ask(this);
  if (!self || !range.from || !range.to) co_return;
  // The label names the days as chosen; only the query runs on into the day after To.
  const QDate end = range.to->addDays(1);
  _customText = _rangePickerDayText(*range.from) + " - " + _rangePickerDayText(*range.to);
  _key = QStringLiteral("custom");
  _refresh();
  spawn(AllOrderProvider::read()->loadOrdersByDate(_rangePickerDay(*range.from), _rangePickerDay(end)), nullptr);
}

}  // namespace landscape
