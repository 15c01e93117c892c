/*
 * Shows a time on a button and lets the user change it on three wheels in a menu laid over the
 * window. toggle builds the layer, menu and spinner anew at each opening and closeMenu discards
 * them. Each turn of a wheel emits timeChanged, which updates _lastReported and the button's text;
 * the owner's callback runs only on closing. The spinner stores no time of its own: time() derives
 * it from the wheels' current rows, and setTime moves those rows.
 */
#include "ui/shared_widgets/time_period_picker.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

TimeSpinner::TimeSpinner(QTime start, int rowHeight, QWidget* parent) : QWidget(parent) {
  setObjectName("TimeSpinner");
  QStringList hours, minutes;
  for (int h = 1; h <= 12; ++h) hours << QString::number(h).rightJustified(2, '0');
  for (int m = 0; m < 60; ++m) minutes << QString::number(m).rightJustified(2, '0');
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _hours = _wheel(hours, "TimeSpinnerHour", rowHeight);
  _minutes = _wheel(minutes, "TimeSpinnerMinute", rowHeight);
  _period = _wheel({"AM", "PM"}, "TimeSpinnerPeriod", rowHeight);
  const AppTheme theme = ThemeScope::current();
  for (QListWidget* wheel : {_hours, _minutes, _period}) {
    wheel->setFont(KitStyle::font(theme, spi(30)));
    // On the card fill in full black, the chosen entry in primary; again after a theme change.
    const auto restyle = [wheel] {
      const AppTheme now = ThemeScope::current();
      const QString card = KitStyle::css(KitStyle::ink(now, KitStyle::Ink::cardFill));
      wheel->setStyleSheet(QString("QListWidget { border: none; background: %2; color: %3; outline: none; }"
                                   "QListWidget::item:selected { color: %1; background: %2; }")
                               .arg(KitStyle::css(now.primaryColor), card,
                                    KitStyle::css(KitStyle::ink(now, KitStyle::Ink::strongText))));
    };
    restyle();
    ScreenWatch::onTheme(wheel, restyle);
    row->addWidget(wheel, 1);
  }
  // Needs all three wheels in place, as it turns each of them.
  setTime(start);
}

QListWidget* TimeSpinner::_wheel(const QStringList& items, const QString& name, int rowHeight) {
  auto* wheel = new QListWidget(this);
  wheel->setObjectName(name);
  const auto blank = [&] {
    auto* item = new QListWidgetItem(wheel);
    // Without flags a blank row can be neither selected nor enabled, so a click on the padding
    // does not choose it.
    item->setFlags(Qt::NoItemFlags);
    item->setSizeHint(QSize(10, rowHeight));
  };
  // On the hour wheel, rows 0 and 1 are blank, rows 2 to 13 hold 01 to 12, and rows 14 and 15 are
  // blank again.
  for (int i = 0; i < kBlankRows; ++i) blank();
  for (const QString& text : items) {
    auto* item = new QListWidgetItem(text, wheel);
    item->setSizeHint(QSize(10, rowHeight));
    item->setTextAlignment(Qt::AlignCenter);
  }
  for (int i = 0; i < kBlankRows; ++i) blank();
  wheel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  wheel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolling by pixel rather than by whole item lets an entry stand exactly in the middle.
  wheel->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Runs for clicks, keys and turn() alike. The wheel is centred in each case, but the signal is
  // held back while setTime is at work.
  connect(wheel, &QListWidget::currentRowChanged, this, [this, wheel](int row) {
    wheel->scrollToItem(wheel->item(row), QAbstractItemView::PositionAtCenter);
    if (!_quiet) emit timeChanged(time());
  });
  return wheel;
}

// Converts a row to a value index: row 2 is 0. A wheel with no current row reports -1, which the
// lower bound also turns into 0.
int TimeSpinner::_value(const QListWidget* wheel) { return std::max(0, wheel->currentRow() - kBlankRows); }

QTime TimeSpinner::time() const {
  // Hour index 11 is 12, and 12 % 12 gives 0 for AM or 12 for PM; index 1 with PM gives 2 + 12 =
  // 14.
  const int hour12 = _value(_hours) + 1;
  const bool pm = _value(_period) == 1;
  return QTime(hour12 % 12 + (pm ? 12 : 0), _value(_minutes));
}

void TimeSpinner::setTime(QTime t) {
  // The wheels turn one after another, so listeners would otherwise receive mixed times: going
  // from 9:10 AM to 2:45 PM would first report 2:10 AM.
  _quiet = true;
  // Hour 0 maps to index 11, the entry "12", and hour 13 to index 0, the entry "01".
  turn(_hours, (t.hour() + 11) % 12);
  turn(_minutes, t.minute());
  turn(_period, t.hour() < 12 ? 0 : 1);
  _quiet = false;
}

// The scroll offset that centres a row depends on the wheel's height, so it has to be set again
// after resizing and on showing.
void TimeSpinner::_centre() {
  for (QListWidget* wheel : {_hours, _minutes, _period})
    if (QListWidgetItem* item = wheel->currentItem()) wheel->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void TimeSpinner::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _centre();
}

void TimeSpinner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  _centre();
}

QString TimePeriodPicker::formatTime(const DateTime& time) {
  const DateTime local = time.isUtc() ? time.toLocal() : time;
  const int h = local.hour();
  // Only the minute is padded: 0:05 gives "12:05 AM" and 13:30 gives "1:30 PM".
  return QString("%1:%2 %3").arg((h + 11) % 12 + 1).arg(local.minute(), 2, 10, QChar('0')).arg(h < 12 ? "AM" : "PM");
}

TimePeriodPicker::TimePeriodPicker(DateTime initialTime, std::function<void(std::optional<DateTime>)> onChanged,
                                   QWidget* parent)
    : QPushButton(parent), _initial(initialTime), _onChanged(std::move(onChanged)), _shown(initialTime) {
  setObjectName("TimePeriodPicker");
  setFocusPolicy(Qt::NoFocus);
  const AppTheme theme = ThemeScope::current();
  setFont(KitStyle::font(theme, spi(20)));
  KitStyle::applyThemedFace(this, [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = Qt::transparent, .text = AppTheme::color(now.primaryColor), .radius = 4, .padding = 6,
            .pressed = AppTheme::color(now.primaryColorLight)};
  });
  setText(formatTime(_shown));
  connect(this, &QPushButton::clicked, this, &TimePeriodPicker::toggle);
}

void TimePeriodPicker::toggle() {
  if (_layer) {
    closeMenu();
    return;
  }
  _measuredWidth = width();
  QWidget* top = window();
  const AppTheme theme = ThemeScope::current();
  _layer = new QWidget(top);
  _layer->setObjectName("TimePeriodPickerLayer");
  // Covers the whole window, so that a press outside the menu lands on the layer and can close it.
  _layer->setGeometry(top->rect());
  _layer->installEventFilter(this);
  auto* menu = new QWidget(_layer);
  menu->setObjectName("TimePeriodPickerMenu");
  KitStyle::frame(menu, {.fill = KitStyle::Ink::cardFill, .radius = 4});
  auto* shadow = new QGraphicsDropShadowEffect(menu);
  shadow->setColor(QColor(128, 128, 128, 128));
  shadow->setBlurRadius(7);
  shadow->setOffset(0, 3);
  menu->setGraphicsEffect(shadow);
  // The layer starts at the window's top left corner, so window coordinates serve directly for
  // placing the menu under the button.
  const QPoint anchor = mapTo(top, QPoint(0, height()));
  menu->setGeometry(anchor.x(), anchor.y(), _measuredWidth.value_or(wi(200)), hi(400));
  const DateTime local = _initial.isUtc() ? _initial.toLocal() : _initial;
  _spinner = new TimeSpinner(QTime(local.hour(), local.minute()), hi(100), menu);
  _spinner->setGeometry(menu->rect().adjusted(4, 4, -4, -4));
  _spinner->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  connect(_spinner, &TimeSpinner::timeChanged, this, [this](QTime t) {
    // The date stays that of the initial time in local terms; only hour and minute follow the
    // wheels. Starting on the 5th at 23:50 and turning to 0:10 gives 0:10 on the 5th, not the 6th.
    const DateTime base = _initial.isUtc() ? _initial.toLocal() : _initial;
    _lastReported = DateTime::fromFields(base.year(), base.month(), base.day(), t.hour(), t.minute());
    _shown = *_lastReported;
    setText(formatTime(_shown));
  });
  // Presses on the spinner's wheels turn them; a press anywhere else on the
  // layer (the menu's frame included) closes.
  menu->installEventFilter(this);
  _layer->show();
  _layer->raise();
}

bool TimePeriodPicker::eventFilter(QObject* watched, QEvent* event) {
  if (_layer && (watched == _layer || watched->objectName() == "TimePeriodPickerMenu") &&
      event->type() == QEvent::MouseButtonPress) {
    closeMenu();
    // Consumes the press so that it goes no further than closing the menu.
    return true;
  }
  return QPushButton::eventFilter(watched, event);
}

void TimePeriodPicker::closeMenu() {
  // Makes a repeated call do nothing, so the callback runs once per opening.
  if (!_layer) return;
  // This can run while the layer's own mouse press is being delivered, so the deletion is left to
  // the event loop.
  _layer->deleteLater();
  // Cleared at once, so isOpen() is already false inside the callback and toggle() would open a
  // new menu.
  _layer = nullptr;
  // The value is empty if no wheel has ever been turned, which lets the owner tell that from a
  // chosen time.
  if (_onChanged) _onChanged(_lastReported);
}
