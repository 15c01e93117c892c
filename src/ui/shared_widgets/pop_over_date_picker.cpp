#include "ui/shared_widgets/pop_over_date_picker.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"

DateTime DateLimits::lower() const { return minDate.value_or(DateTime::fromFields(2000, 1, 1)); }
DateTime DateLimits::upper() const { return maxDate.value_or(Clock::instance().now()); }

std::optional<DateTime> DateLimits::step(const std::optional<DateTime>& selected, int days) const {
  const DateTime from = selected.value_or(Clock::instance().now());
  DateTime next = from.addMicroseconds(qint64(days) * 24 * 3600 * 1000000LL);
  if (next.isBefore(lower())) next = lower();
  else if (next.isAfter(upper())) next = upper();
  if (selected && next.epochMicros() == selected->epochMicros()) return std::nullopt;
  return next;
}

ThemedCalendar::ThemedCalendar(QWidget* parent) : QCalendarWidget(parent) {
  setObjectName("PopOverDatePickerCalendar");
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  setGridVisible(false);
  // The month arrows in the primary colour instead of the toolkit's pictures.
  const std::pair<const char*, QString> arrows[] = {{"qt_calendar_prevmonth", QStringLiteral("\u276E")},
                                                    {"qt_calendar_nextmonth", QStringLiteral("\u276F")}};
  for (const auto& [name, glyph] : arrows) {
    if (auto* arrow = findChild<QToolButton*>(name)) {
      arrow->setIcon(QIcon());
      arrow->setToolButtonStyle(Qt::ToolButtonTextOnly);
      arrow->setText(glyph);
    }
  }
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
}

void ThemedCalendar::_restyle() {
  const AppTheme theme = ThemeScope::current();
  const QString primary = KitStyle::css(theme.primaryColor);
  const QString light = KitStyle::css(theme.primaryColorLight);
  const QString card = KitStyle::css(theme.cardFillColor);
  setStyleSheet(QString("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %3; }"
                        "QCalendarWidget QToolButton { color: %1; background: %3; border: none; font-weight: 700; font-size: 18px; }"
                        "QCalendarWidget QToolButton:pressed { background: %2; }"
                        "QCalendarWidget QToolButton::menu-indicator { image: none; width: 0px; }"
                        "QCalendarWidget QAbstractItemView { background: %3; selection-background-color: %2; selection-color: %1; }")
                    .arg(primary, light, card));
  // The weekend's names as the other days', not the toolkit's red.
  QTextCharFormat weekend;
  weekend.setForeground(KitStyle::ink(theme, KitStyle::Ink::strongText));
  setWeekdayTextFormat(Qt::Saturday, weekend);
  setWeekdayTextFormat(Qt::Sunday, weekend);
  QTextCharFormat header;
  header.setForeground(AppTheme::color(theme.primaryColorDark));
  setHeaderTextFormat(header);
  updateCells();
}

void ThemedCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
  const AppTheme theme = ThemeScope::current();
  const QColor primary = AppTheme::color(theme.primaryColor);
  const bool inMonth = date.month() == monthShown();
  const bool allowed = date >= minimumDate() && date <= maximumDate();
  const QDate today = Clock::instance().now().toQDateTime().date();
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->fillRect(rect, KitStyle::ink(theme, KitStyle::Ink::cardFill));
  const int side = std::min(rect.width(), rect.height()) - 4;
  const QRect circle(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
  QColor textColor = KitStyle::ink(theme, !allowed  ? KitStyle::Ink::unavailableDay
                                          : inMonth ? KitStyle::Ink::strongText
                                                    : KitStyle::Ink::disabledText);
  if (date == today) {
    painter->setBrush(primary);
    painter->setPen(Qt::NoPen);
    painter->drawEllipse(circle);
    textColor = KitStyle::ink(theme, KitStyle::Ink::onPrimary);
  }
  if (date == selectedDate()) {
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(primary, 2));
    painter->drawEllipse(circle);
    if (date != today) textColor = primary;
  }
  painter->setPen(textColor);
  painter->setFont(KitStyle::font(theme, std::max(10, side / 2)));
  painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
  painter->restore();
}

PopOverDatePicker::PopOverDatePicker(std::optional<DateTime> initialDate,
                                     std::function<void(std::optional<DateTime>)> onChanged, Options options,
                                     QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)), _o(std::move(options)), _selected(std::move(initialDate)) {
  setObjectName(_o.key.isEmpty() ? QString("PopOverDatePicker") : _o.key);
  _limits = {_o.minDate, _o.maxDate};
  setAttribute(Qt::WA_StyledBackground);
  setFixedSize(_o.width, _o.height);
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(1, 1, 1, 1);
  row->setSpacing(0);
  auto arrow = [&](const QString& glyph, int days, const QString& name) {
    auto* b = new QPushButton(glyph, this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(48, 20);
    b->setFont(KitStyle::font(theme, 24));
    KitStyle::applyThemedFace(b, [text = _o.foregroundColor, ink = _o.foregroundInk](const AppTheme& now) -> KitStyle::FaceStyle {
      return {.background = Qt::transparent,
              .text = ink ? KitStyle::ink(now, *ink) : text.isValid() ? text : KitStyle::ink(now, KitStyle::Ink::strongText),
              .radius = 0,
              .pressed = AppTheme::color(now.primaryColorLight)};
    });
    connect(b, &QPushButton::clicked, this, [this, days] { stepDays(days); });
    row->addWidget(b);
  };
  if (_o.showArrowNavigation) arrow(QStringLiteral("\u276E"), -1, "PopOverDatePickerBack");
  _text = new QPushButton(this);
  _text->setObjectName("PopOverDatePickerText");
  _text->setFocusPolicy(Qt::NoFocus);
  _text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(_text, &QPushButton::clicked, this, &PopOverDatePicker::openPopOver);
  row->addWidget(_text, 1);
  if (_o.showArrowNavigation) arrow(QStringLiteral("\u276F"), 1, "PopOverDatePickerForward");
  _refresh();
  ScreenWatch::onTheme(this, [this] { _refresh(); });
}

QString PopOverDatePicker::shownText() const {
  if (!_selected) return _o.placeholder.isEmpty() ? QString("Select Date") : _o.placeholder;
  return DateTimeExtension::format(*_selected, "M/d/yyyy");
}

QColor PopOverDatePicker::shownColor() const {
  if (_o.dateTextColor) return *_o.dateTextColor;
  if (_selected) {
    if (_o.foregroundInk) return KitStyle::ink(*_o.foregroundInk);
    return _o.foregroundColor.isValid() ? _o.foregroundColor : KitStyle::ink(KitStyle::Ink::strongText);
  }
  if (_o.placeholderInk) return KitStyle::ink(*_o.placeholderInk);
  return _o.placeholderColor.isValid() ? _o.placeholderColor : KitStyle::ink(KitStyle::Ink::mutedText);
}

QFont PopOverDatePicker::shownFont() const {
  if (_o.dateTextFont) return *_o.dateTextFont;
  return KitStyle::font(ThemeScope::current(), _o.fontSize, _o.fontWeight);
}

void PopOverDatePicker::_refresh() {
  const QColor background = _o.backgroundInk ? KitStyle::ink(*_o.backgroundInk) : _o.backgroundColor;
  setStyleSheet(KitStyle::frameSheet("PopOverDatePicker", background, KitStyle::ink(KitStyle::Ink::primary), 1, 4));
  _text->setText(shownText());
  _text->setFont(shownFont());
  const QString align = _o.alignment & Qt::AlignRight ? "right" : (_o.alignment & Qt::AlignHCenter ? "center" : "left");
  _text->setStyleSheet(QString("QPushButton { color: %1; background: transparent; border: none; border-radius: 0px;"
                               " padding: 4px 8px; text-align: %2; }")
                           .arg(KitStyle::css(shownColor()), align));
}

void PopOverDatePicker::stepDays(int days) {
  const auto next = _limits.step(_selected, days);
  if (!next) return;
  _selected = next;
  _refresh();
  if (_onChanged) _onChanged(_selected);
}

void PopOverDatePicker::openPopOver() {
  if (_popOver) _popOver->deleteLater();
  _popOver = new QFrame(this, Qt::Popup);
  _popOver->setObjectName("PopOverDatePickerPopOver");
  _popOver->setStyleSheet(KitStyle::frameSheet("#PopOverDatePickerPopOver", KitStyle::ink(KitStyle::Ink::cardFill),
                                               KitStyle::ink(KitStyle::Ink::popoverOutline), 1, 4));
  _popOver->setFixedSize(300, _o.showClearButton ? 384 : 332);
  auto* column = new QVBoxLayout(_popOver);
  column->setContentsMargins(10, 0, 10, 0);
  column->setSpacing(0);
  if (_o.showClearButton) {
    column->addSpacing(12);
    auto* clearButton = new SimpleButton(_o.clearButtonText.isEmpty() ? QString("Clear") : _o.clearButtonText,
                                         [this] { clear(); },
                                         {.key = "PopOverDatePickerClear",
                                          .border = {4, {}, 0}, .fontSize = 16, .width = 280, .height = 40,
                                          .backgroundInk = KitStyle::Ink::primary, .foregroundInk = KitStyle::Ink::onPrimary},
                                         _popOver);
    column->addWidget(clearButton, 0, Qt::AlignHCenter);
  }
  _calendar = new ThemedCalendar(_popOver);
  _calendar->setDateRange(_limits.lower().toQDateTime().date(), _limits.upper().toQDateTime().date());
  if (_selected) _calendar->setSelectedDate(_selected->toQDateTime().date());
  connect(_calendar, &QCalendarWidget::clicked, this, &PopOverDatePicker::chooseDay);
  column->addWidget(_calendar, 1);
  _popOver->move(mapToGlobal(QPoint(0, height())));
  _popOver->show();
}

void PopOverDatePicker::chooseDay(QDate day) {
  _selected = DateTime::fromFields(day.year(), day.month(), day.day());
  _refresh();
  if (_onChanged) _onChanged(_selected);
  if (_popOver) _popOver->close();
}

void PopOverDatePicker::clear() {
  _selected.reset();
  _refresh();
  if (_onChanged) _onChanged(std::nullopt);
  if (_popOver) _popOver->close();
}
