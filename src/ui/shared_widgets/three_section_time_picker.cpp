/*
 * Lets the user set a time of day in 12-hour form with two drop-downs and an AM/PM button.
 * TimeSections holds the state and converts to and from 24 hours, while the controls merely
 * display it. User input and outside calls both go through chooseHour, chooseMinute or flipPeriod,
 * which change the state and then call _report. That refreshes the controls and passes the time to
 * the callback if it is complete.
 */
#include "ui/shared_widgets/three_section_time_picker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/asset_paths.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

// Hour 0 gives (11 % 12) + 1 = 12 AM, 12 gives 12 PM and 13 gives 1 PM.
TimeSections TimeSections::fromHourOfDay(int h, int m) { return {((h + 11) % 12) + 1, m, h < 12}; }

void TimeSections::chooseHour(int h) {
  hour = h;
  // One pick is thus enough for a complete time: choosing 3 in an empty picker yields 3:00 AM, as
  // morning is the default.
  if (!minute) minute = 0;
}

void TimeSections::chooseMinute(int m) {
  minute = m;
  if (!hour) hour = 12;
}

std::optional<QTime> TimeSections::time() const {
  if (!hour || !minute) return std::nullopt;
  // The remainder turns 12 into 0 before the half-day is added: 12 AM is 0, 12 PM is 12 and 5 PM
  // is 17.
  return QTime(*hour % 12 + (morning ? 0 : 12), *minute);
}

ThreeSectionTimePicker::ThreeSectionTimePicker(std::function<void(QTime)> onTimeChanged,
                                               std::optional<DateTime> initialTime, int height, QWidget* parent)
    : QWidget(parent), _onTimeChanged(std::move(onTimeChanged)) {
  setObjectName("ThreeSectionTimePicker");
  if (initialTime) _s = TimeSections::fromHourOfDay(initialTime->hour(), initialTime->minute());
  setAttribute(Qt::WA_StyledBackground);
  setFixedSize(250, height > 0 ? height : 34);
  const AppTheme theme = ThemeScope::current();
  // Reads the current theme on each run, because it is called once now and again after every theme
  // change.
  const auto frame = [this] {
    const AppTheme now = ThemeScope::current();
    // The box, its two lists and their pop-ups: card fill, full black, outlined and ruled in
    // primary, the chosen entry on the light primary colour.
    const QString primary = KitStyle::css(now.primaryColor);
    const QString card = KitStyle::css(KitStyle::ink(now, KitStyle::Ink::cardFill));
    const QString black = KitStyle::css(KitStyle::ink(now, KitStyle::Ink::strongText));
    // The arg call applies to the second string only, not to the frame rule before it. It fills
    // all five places in one pass, matching its arguments to the numbers %1 to %5, not to the
    // order in which they appear.
    setStyleSheet(KitStyle::frameSheet("ThreeSectionTimePicker", KitStyle::ink(now, KitStyle::Ink::cardFill),
                                       AppTheme::color(now.primaryColor), 1, 4) +
                  QString("QComboBox { border: none; padding: 4px; background: %4; color: %5; }"
                          "QComboBox#ThreeSectionTimePickerMinute { border-left: 1px solid %1; border-right: 1px solid %1; }"
                          "QComboBox::drop-down { border: none; width: 16px; }"
                          "QComboBox::down-arrow { image: url(\"%3\"); width: 16px; height: 16px; }"
                          "QComboBox QAbstractItemView { background: %4; selection-background-color: %2; selection-color: %5; }")
                      .arg(primary, KitStyle::css(now.primaryColorLight),
                           AssetPaths::path("assets/icons/arrow_drop_down.svg"), card, black));
  };
  frame();
  ScreenWatch::onTheme(this, frame);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  const QFont font = KitStyle::font(theme, 16);
  _hour = new QComboBox(this);
  _hour->setObjectName("ThreeSectionTimePickerHour");
  // The order matters to _show, which takes hour - 1 as the index here and the minute itself as
  // the index in the other box.
  for (int h = 1; h <= 12; ++h) _hour->addItem(QString::number(h), h);
  _minute = new QComboBox(this);
  _minute->setObjectName("ThreeSectionTimePickerMinute");
  for (int m = 0; m < 60; ++m) _minute->addItem(QString::number(m).rightJustified(2, '0'), m);
  _period = new QPushButton(this);
  _period->setObjectName("ThreeSectionTimePickerPeriod");
  _period->setFocusPolicy(Qt::NoFocus);
  _period->setFont(KitStyle::font(theme, 18));
  KitStyle::applyThemedFace(_period, [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(now, KitStyle::Ink::cardFill), .text = KitStyle::ink(now, KitStyle::Ink::strongText),
            .radius = 1, .pressed = AppTheme::color(now.primaryColorLight)};
  });
  for (QComboBox* box : {_hour, _minute}) {
    box->setFont(font);
    // With the width hint ignored and equal stretch, the three sections share the width evenly
    // whatever their text.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    row->addWidget(box, 1);
  }
  _period->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  row->addWidget(_period, 1);
  // activated is emitted for user choices only, so the index changes made in _show do not come
  // back here as input.
  connect(_hour, &QComboBox::activated, this, [this](int index) { chooseHour(_hour->itemData(index).toInt()); });
  connect(_minute, &QComboBox::activated, this, [this](int index) { chooseMinute(_minute->itemData(index).toInt()); });
  connect(_period, &QPushButton::clicked, this, &ThreeSectionTimePicker::flipPeriod);
  // Shows the starting state without reporting it; the callback hears only later changes.
  _show();
}

void ThreeSectionTimePicker::_show() {
  // Keeps listeners attached to the boxes from taking a refresh for a change.
  const QSignalBlocker a(_hour), b(_minute);
  // An index of -1 leaves the box blank while its value is unset.
  _hour->setCurrentIndex(_s.hour ? *_s.hour - 1 : -1);
  _minute->setCurrentIndex(_s.minute ? *_s.minute : -1);
  _period->setText(_s.morning ? "AM" : "PM");
}

void ThreeSectionTimePicker::_report() {
  _show();
  // Flipping AM/PM before an hour or minute is chosen changes the label but reports nothing, since
  // time() is still empty.
  if (const auto time = _s.time(); time && _onTimeChanged) _onTimeChanged(*time);
}

void ThreeSectionTimePicker::chooseHour(int hour) {
  _s.chooseHour(hour);
  _report();
}

void ThreeSectionTimePicker::chooseMinute(int minute) {
  _s.chooseMinute(minute);
  _report();
}

void ThreeSectionTimePicker::flipPeriod() {
  _s.flip();
  _report();
}
