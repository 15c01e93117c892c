#include "ui/shared_widgets/secondary_screen_header.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/date_pattern.h"

namespace {

// The grey of the line under the secondary header.
QColor _lineGrey(const AppTheme& theme) { return AppTheme::color(theme.mutedTextColor); }

}  // namespace

// --- the clock -----------------------------------------------------------------------------

SecondaryScreenHeaderTitle::SecondaryScreenHeaderTitle(const AppTheme& theme, QWidget* parent)
    : QLabel(parent), _theme(theme) {
  setObjectName("SecondaryScreenHeaderTitle");
  setAlignment(Qt::AlignCenter);
  setTheme(theme);
  _timer = Clock::instance().repeating(kTickMs, this, [this] { _tick(); });
}

void SecondaryScreenHeaderTitle::setTheme(const AppTheme& theme) {
  _theme = theme;
  setFont(KitStyle::font(_theme, spi(kFontSize)));
  KitStyle::inkText(this, AppTheme::color(_theme.selectionColor));
  _tick();
}

QString SecondaryScreenHeaderTitle::textAt(const DateTime& time) { return DatePattern::format(time, kPattern); }

void SecondaryScreenHeaderTitle::_tick() { setText(textAt(Clock::instance().now())); }

// --- the order header ----------------------------------------------------------------------

SecondaryScreenHeader::SecondaryScreenHeader(const AppTheme& theme, QWidget* parent) : QWidget(parent), _theme(theme) {
  setObjectName("SecondaryScreenHeader");
  setFixedHeight(std::max(hi(kHeight), 24));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* leading = new QWidget(this);
  leading->setObjectName("SecondaryScreenHeaderLeading");
  leading->setFixedWidth(std::max(wi(kLeadingWidth), 40));
  auto* leadingRow = new QHBoxLayout(leading);
  leadingRow->setContentsMargins(0, 0, 0, 0);
  _mark = new QLabel(leading);
  _mark->setObjectName("SecondaryScreenHeaderMark");
  _mark->setAlignment(Qt::AlignCenter);
  leadingRow->addWidget(_mark);
  row->addWidget(leading);
  row->addStretch(1);
  _pill = new QWidget(this);
  _pill->setObjectName("SecondaryScreenHeaderPill");
  _pill->setAttribute(Qt::WA_StyledBackground);
  _pill->setFixedSize(std::max(wi(kPillWidth), 80), std::max(hi(kHeight - 20), 16));
  auto* pillRow = new QHBoxLayout(_pill);
  pillRow->setContentsMargins(0, 0, 0, 0);
  _clock = new SecondaryScreenHeaderTitle(theme, _pill);
  pillRow->addWidget(_clock);
  row->addWidget(_pill, 0, Qt::AlignVCenter);
  row->addStretch(1);
  // As wide as the leading area, so that the pill stands in the middle of the bar.
  row->addSpacing(std::max(wi(kLeadingWidth), 40));
  _restyle();
}

void SecondaryScreenHeader::setTheme(const AppTheme& theme) {
  _theme = theme;
  _clock->setTheme(theme);
  _restyle();
  update();
}

void SecondaryScreenHeader::_restyle() {
  const int glyph = std::max(spi(kGlyphSize), 12);
  // The mark on the bar in the text on primary, the pill in the card fill, of the header's theme.
  _mark->setPixmap(IconProvider::instance().glyph(AppIcons::brelmMark, glyph, KitStyle::ink(_theme, KitStyle::Ink::onPrimary),
                                                  devicePixelRatioF()));
  _pill->setStyleSheet(QString("#SecondaryScreenHeaderPill { background: %1; border-radius: %2px; }")
                           .arg(KitStyle::css(KitStyle::ink(_theme, KitStyle::Ink::cardFill)))
                           .arg(_pill->height() / 2));
}

void SecondaryScreenHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), AppTheme::color(_theme.primaryColor));
}

// --- the secondary header ------------------------------------------------------------------

SecondaryScreenSecondaryHeader::SecondaryScreenSecondaryHeader(const AppTheme& theme, const QString& title,
                                                               QWidget* parent)
    : QWidget(parent), _theme(theme) {
  setObjectName("SecondaryScreenSecondaryHeader");
  setFixedHeight(std::max(hi(kHeight), 24) + std::max(hi(kLineHeight), 1));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, std::max(hi(kLineHeight), 1));
  _title = new QLabel(title, this);
  _title->setObjectName("SecondaryScreenSecondaryHeaderTitle");
  _title->setAlignment(Qt::AlignCenter);
  row->addWidget(_title);
  _restyle();
}

void SecondaryScreenSecondaryHeader::setTheme(const AppTheme& theme) {
  _theme = theme;
  _restyle();
  update();
}

void SecondaryScreenSecondaryHeader::setTitle(const QString& title) { _title->setText(title); }

QString SecondaryScreenSecondaryHeader::title() const { return _title->text(); }

void SecondaryScreenSecondaryHeader::_restyle() {
  _title->setFont(KitStyle::boldFont(_theme, spi(kFontSize)));
  KitStyle::inkText(_title, AppTheme::color(_theme.primaryColor));
}

void SecondaryScreenSecondaryHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), KitStyle::ink(_theme, KitStyle::Ink::cardFill));
  const int line = std::max(hi(kLineHeight), 1);
  painter.fillRect(QRect(0, height() - line, width(), line), _lineGrey(_theme));
}
