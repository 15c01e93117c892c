/*
 * Builds the clock-in and clock-out screens: the choice of a shift, the overtime question and the
 * greeting shown afterwards. The two dialogs are opened through their static show coroutines,
 * which wait for the navigator's answer and turn a missing one into a null shift or false. The
 * shift dialog answers with an index, which show maps back to the list it was given. The greeting
 * is a page that rebuilds its rows from values fixed when it was made, so a rebuild does not
 * change the time it shows.
 */
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/int_extension.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/left_right_text.h"
#include "utils/async/clock.h"
#include "utils/date_pattern.h"

namespace landscape {

namespace {

constexpr char32_t kClockGlyph = 0xF2DB;
const QString kClockTimePattern = QStringLiteral("MM/dd/yyyy hh:mm a");

// Whole minutes, with the rest cut off toward zero: 8 hours are 28,800,000,000 microseconds, which
// gives 480, while 90 seconds give 1. The result is negative when the second time lies before the
// first.
qint64 _clockMinutesBetween(const DateTime& from, const DateTime& to) {
  return to.microsSince(from) / (60LL * 1000 * 1000);
}

// Font and colour are taken from the theme at the moment of the call; the label does not follow
// later theme changes by itself.
QLabel* _clockLine(QWidget* parent, const QString& key, const QString& text, int size, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(bold ? KitStyle::boldFont(ThemeScope::current(), size) : KitStyle::font(ThemeScope::current(), size));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

}  // namespace

// --- shift choice ----------------------------------------------------------------------

ShiftSelectionView::ShiftSelectionView(QList<clockin::Shift::Ptr> shifts, QWidget* parent)
    : DialogCard({.key = "ShiftSelectionView",
                  .titleLook = TitleLook::band,
                  .title = i18n("clockInOut.shiftSelectionTitle"),
                  .onClose = [this] { closeDialog(this); },
                  .radius = 8,
                  .width = 520,
                  .padding = QMargins(16, 16, 16, 16),
                  .spacing = 12},
                 parent),
      _shifts(std::move(shifts)) {
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // The scaled heights have floors of 150 and 250, so that the list stays usable when the screen
  // scale is small.
  scroll->setMinimumHeight(std::max(hi(300), 150));
  scroll->setMaximumHeight(std::max(hi(500), 250));
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  for (int i = 0; i < _shifts.size(); ++i) {
    // Each pointer in the list must be set, since it is dereferenced here without a check.
    const clockin::Shift& shift = *_shifts[i];
    auto* button = new QPushButton(list);
    button->setObjectName(QString("ShiftSelectionShift-%1").arg(i));
    button->setFixedHeight(std::max(hi(120), 56));
    auto* line = new QHBoxLayout(button);
    auto* range = new QLabel(shift.getShiftRange(), button);
    // Both labels lie on top of the button and let the mouse through; otherwise a tap on the text
    // would not reach the button.
    range->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* type = new QLabel(shift.staffTypeId ? QString::number(*shift.staffTypeId) : QString(), button);
    type->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(range);
    line->addStretch();
    line->addWidget(type);
    // The index is captured by value and is the same in _shifts, _buttons and the dialog's answer,
    // so these must keep one order.
    connect(button, &QPushButton::clicked, this, [this, i] { select(i); });
    _buttons.append(button);
    rows->addWidget(button);
  }
  // Takes up the spare height, so that a few shifts stay at the top instead of spreading over the
  // area.
  rows->addStretch();
  scroll->setWidget(list);
  body()->addWidget(scroll);
  body()->addWidget(new Button({.key = "ShiftSelectionOk",
                                .height = 50,
                                .onPressed = [this] { confirm(); },
                                .radius = 6,
                                .text = "OK",
                                .fontSize = 18,
                                .backgroundInk = KitStyle::Ink::primary,
                                .borderInk = KitStyle::Ink::primary},
                               this));
  // Needs the finished _buttons list, so it comes after the loop; later theme changes run it
  // again.
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
}

// An index outside the list is ignored and leaves the earlier choice as it was.
void ShiftSelectionView::select(int index) {
  if (index < 0 || index >= _shifts.size()) return;
  _selected = index;
  _restyle();
}

void ShiftSelectionView::confirm() {
  // With nothing chosen, OK does nothing and the dialog stays open.
  if (!_selected) return;
  closeDialog(this, QVariant::fromValue(*_selected));
}

void ShiftSelectionView::_restyle() {
  using Ink = KitStyle::Ink;
  const QFont font = KitStyle::font(ThemeScope::current(), 18);
  for (int i = 0; i < _buttons.size(); ++i) {
    // An empty _selected equals no index, so before the first tap every button gets the unselected
    // look.
    const bool on = _selected == i;
    KitStyle::frame(_buttons[i], {.fill = on ? Ink::primary : Ink::dialogFill, .border = Ink::primary, .radius = 6});
    // Finds the range and the staff type label alike, so both change colour together with their
    // button.
    for (QLabel* label : _buttons[i]->findChildren<QLabel*>()) {
      label->setFont(font);
      KitStyle::inkText(label, on ? Ink::onPrimary : Ink::selection);
    }
  }
}

QCoro::Task<clockin::Shift::Ptr> ShiftSelectionView::show(Navigator* navigator, QList<clockin::Shift::Ptr> shifts) {
  if (!navigator) co_return clockin::Shift::Ptr();
  // Kept because the list itself is moved into the dialog; the index that comes back is looked up
  // in this copy, which has the same order.
  const QList<clockin::Shift::Ptr> offered = shifts;
  const QVariant answer = co_await navigator->showDialog(new ShiftSelectionView(std::move(shifts)),
                                                         DialogOptions().named("shiftSelection").dismissible(false));
  bool ok = false;
  const int index = answer.toInt(&ok);
  // The check of ok matters: a variant without a number converts to 0, which would otherwise pick
  // the first shift. Closing the dialog without a choice ends here and gives a null shift.
  if (!answer.isValid() || !ok || index < 0 || index >= offered.size()) co_return clockin::Shift::Ptr();
  co_return offered[index];
}

// --- overtime --------------------------------------------------------------------------

OtRequestView::Figures OtRequestView::figuresOf(const clockin::Shift& shift, const DateTime& clockIn,
                                               const DateTime& now) {
  Figures f;
  // The clock-in time is converted to local time while now is used as passed, so callers should
  // hand in a local now, as the constructor does.
  f.workedMinutes = _clockMinutesBetween(clockIn.toLocal(), now);
  // A shift that lacks its start or its end keeps the default length from Figures.
  if (shift.start && shift.end) f.shiftMinutes = _clockMinutesBetween(shift.start->toLocal(), shift.end->toLocal());
  // Clocked in at 9:00 and asked at 18:30, 570 minutes are worked; with a shift from 9:00 to
  // 17:00, 480 minutes, 90 are overtime. Working less than the shift gives a negative figure.
  f.overtimeMinutes = f.workedMinutes - f.shiftMinutes;
  return f;
}

OtRequestView::OtRequestView(QString staffName, clockin::Shift shift, DateTime clockIn, QWidget* parent)
    : DialogCard({.key = "OtRequestView",
                  .titleLook = TitleLook::band,
                  .title = i18n("clockInOut.otRequestTitle"),
                  .radius = 8,
                  .width = 560,
                  .padding = QMargins(20, 16, 20, 16),
                  .spacing = 10},
                 parent) {
  // The clock is read once, so that the end time in the text and the worked duration beside it
  // agree.
  const DateTime now = Clock::instance().now();
  const Figures f = figuresOf(shift, clockIn, now);
  body()->addWidget(_clockLine(this, "OtRequestName", staffName, 20, true));
  body()->addWidget(_clockLine(this, "OtRequestContent", i18n("clockInOut.otRequestContent"), 16, true));
  const QString worked = DatePattern::format(clockIn.toLocal(), kClockTimePattern) + " to " +
                         DatePattern::format(now, kClockTimePattern) + " (" +
                         IntExtension::toDurationString(f.workedMinutes) + ")";
  // A missing start or end leaves its side of " to " blank instead of dropping the row.
  const QString planned = (shift.start ? DatePattern::format(shift.start->toLocal(), kClockTimePattern) : QString()) +
                          " to " + (shift.end ? DatePattern::format(shift.end->toLocal(), kClockTimePattern) : QString()) +
                          " (" + IntExtension::toDurationString(f.shiftMinutes) + ")";
  auto* workedRow = new LeftRightText(i18n("clockInOut.clockinout"), worked, {}, this);
  workedRow->setObjectName("OtRequestWorked");
  auto* shiftRow = new LeftRightText(i18n("clockInOut.otRequestShift"), planned, {}, this);
  shiftRow->setObjectName("OtRequestShift");
  auto* otRow = new LeftRightText(i18n("clockInOut.otRequestOT"), IntExtension::toDurationString(f.overtimeMinutes), {}, this);
  otRow->setObjectName("OtRequestOvertime");
  body()->addWidget(workedRow);
  body()->addWidget(shiftRow);
  body()->addWidget(otRow);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // Answers false, which show passes on just like a dialog that closed without an answer.
  buttons->addWidget(new Button({.key = "OtRequestNotOT",
                                 .height = 50,
                                 .onPressed = [this] { closeDialog(this, false); },
                                 .radius = 6,
                                 .text = i18n("clockInOut.otRequestNotOT"),
                                 .fontSize = 18,
                                 .backgroundInk = KitStyle::Ink::declineFace,
                                 .borderInk = KitStyle::Ink::declineFace},
                                this),
                     1);
  buttons->addWidget(new Button({.key = "OtRequestApprove",
                                 .height = 50,
                                 .onPressed = [this] { closeDialog(this, true); },
                                 .radius = 6,
                                 .text = i18n("clockInOut.otRequestApprove"),
                                 .fontSize = 18,
                                 .backgroundInk = KitStyle::Ink::primary,
                                 .borderInk = KitStyle::Ink::primary},
                                this),
                     1);
  body()->addLayout(buttons);
}

QCoro::Task<bool> OtRequestView::show(Navigator* navigator, QString staffName, clockin::Shift shift, DateTime clockIn) {
  // Without a navigator nobody can be asked, so the overtime counts as not approved.
  if (!navigator) co_return false;
  const QVariant answer = co_await navigator->showDialog(
      new OtRequestView(std::move(staffName), std::move(shift), clockIn), DialogOptions().named("otRequest").dismissible(false));
  co_return answer.isValid() && answer.toBool();
}

// --- the greeting ----------------------------------------------------------------------

std::pair<QString, QString> ClockIOView::greetingOf(const QString& status, const QString& fullName, int hour) {
  // Any status other than "in" is treated as clocking out.
  const bool in = status == u"in";
  const QString first = i18n(in ? "clockInOut.welcome" : "clockInOut.goodbye") + ", " + fullName;
  // The hour matters only when clocking in: 11 still gives the morning text, while 12 and every
  // later hour, evening included, give the afternoon one.
  const QString second = in ? i18n(hour >= 12 ? "clockInOut.afternoon" : "clockInOut.goodMorning") : i18n("clockInOut.seeYou");
  return {first, second};
}

ClockIOView::ClockIOView(QString fullName, QString status, QString activeShift, std::optional<QString> clockIO,
                         std::function<void()> onOk, QWidget* parent)
    : PageBase(parent),
      _fullName(std::move(fullName)),
      _status(std::move(status)),
      _activeShift(std::move(activeShift)),
      _clockIO(std::move(clockIO)),
      _onOk(std::move(onOk)),
      _madeAt(Clock::instance().now()) {
  setObjectName("ClockIOView");
  // The layout has to be in place before build runs, because build fetches it through layout() and
  // does not create one.
  new QVBoxLayout(this);
  shows({});
}

void ClockIOView::build() {
  const AppTheme theme = ThemeScope::current();
  auto* column = static_cast<QVBoxLayout*>(layout());
  // The same column is filled again on each build, so the rows of the previous one must be cleared
  // first or they would appear twice.
  LayoutUtils::emptyLater(column);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(12);
  auto* icon = new QLabel(this);
  icon->setObjectName("ClockIOIcon");
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(IconProvider::instance().glyph(kClockGlyph, 96, AppTheme::color(theme.primaryColor)));
  column->addWidget(icon);
  // Uses the hour at which the view was made, so a rebuild after noon does not turn a morning
  // greeting into an afternoon one.
  const auto [first, second] = greetingOf(_status, _fullName, _madeAt.hour());
  column->addWidget(_clockLine(this, "ClockIOGreeting", first, 22, false));
  column->addWidget(_clockLine(this, "ClockIOSecondLine", second, 22, true));
  // A time handed in is shown as it stands; if it is unset or empty, the moment the view was made
  // is formatted instead.
  const QString when = _clockIO && !_clockIO->isEmpty() ? *_clockIO : DatePattern::format(_madeAt, kClockTimePattern);
  auto* time = new LeftRightText(i18n("clockInOut.clockinout"), when, {}, this);
  time->setObjectName("ClockIOTime");
  column->addWidget(time);
  // The active shift is shown only when clocking out, and only if there is a text for it.
  if (_status != u"in" && !_activeShift.isEmpty()) {
    auto* shift = new LeftRightText(i18n("clockInOut.activeShift"), _activeShift, {}, this);
    shift->setObjectName("ClockIOActiveShift");
    column->addWidget(shift);
  }
  // The callback is optional and is tested on each press, since calling an empty std::function
  // throws. The view does not close itself; what follows is up to the callback.
  column->addWidget(new Button({.key = "ClockIOOk",
                                .height = 50,
                                .onPressed = [this] { if (_onOk) _onOk(); },
                                .radius = 6,
                                .text = "OK",
                                .fontSize = 18,
                                .backgroundInk = KitStyle::Ink::primary,
                                .borderInk = KitStyle::Ink::primary},
                               this));
}

}  // namespace landscape
