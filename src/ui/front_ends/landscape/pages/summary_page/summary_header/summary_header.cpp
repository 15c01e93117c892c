/*
 * Switches the summary page between its views through a row of tabs. A tap sets the shared
 * SummaryDisplayFilter, writes the order status filter and has the report filtered again; the
 * filter's changed signal then repaints the tabs and shows or hides the print button and the
 * filter bar, so the tap handler changes no widget itself. _build() throws the tabs away and makes
 * them anew when the watched screen settings change, while the band, the print button and the bar
 * live on. The display filter is held by a guarded pointer and tested before use, so the header
 * also works without one.
 */
#include "ui/front_ends/landscape/pages/summary_page/summary_header/summary_header.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/summary_report_provider/summary_report.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_header/summary_page_filter/summary_page_filter.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

namespace {

constexpr char32_t kPrintGlyph = 0xF2D5;

}  // namespace

// --- a tab ----------------------------------------------------------------------------------

SummaryHeaderButton::SummaryHeaderButton(QString label, QString value, int index, SummaryDisplayFilter* filter,
                                         std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _label(std::move(label)), _value(std::move(value)), _index(index), _filter(filter),
      _onTap(std::move(onTap)) {
  setObjectName("SummaryHeaderButton-" + _value);
  setCursor(Qt::PointingHandCursor);
  setFixedHeight(hi(68));
  // Every tab repaints on a change, since one loses the selection and another gains it. qOverload
  // picks the update() without arguments, and the connection ends with the tab, which matters
  // because _build() replaces the tabs.
  if (_filter) connect(_filter, &SummaryDisplayFilter::changed, this, qOverload<>(&QWidget::update));
}

// The selection is worked out from the filter and never stored, so a tab cannot disagree with the
// view. Without a filter no tab is selected.
bool SummaryHeaderButton::isSelected() const { return _filter && _filter->value() == _value; }

void SummaryHeaderButton::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  const QColor dark = AppTheme::color(theme.primaryColorDark);
  const bool selected = isSelected();
  QPainter p(this);
  p.fillRect(rect(), selected ? dark : KitStyle::ink(theme, KitStyle::Ink::cardFill));
  // A one-pixel line on the left edge parts a tab from the one before it; the first tab needs
  // none, as the bar has its own outline there.
  if (_index > 0) p.fillRect(QRect(0, 0, 1, height()), dark);
  p.setPen(selected ? KitStyle::ink(theme, KitStyle::Ink::onPrimary) : dark);
  p.setFont(KitStyle::font(theme, spi(28), QFont::Bold));
  p.drawText(rect(), Qt::AlignCenter, _label);
}

void SummaryHeaderButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
}

// --- the header -----------------------------------------------------------------------------

const QList<SummaryHeader::Tab>& SummaryHeader::tabs() {
  // The list order is the order on screen. A label key need not match its value: the tab labelled
  // "closed" stands for the value "paid", and it is the value that goes to the view and to the
  // status filter.
  static const QList<Tab> list{{"pos.summaryPage.header.payout", SummaryDisplayFilter::kPayout},
                               {"pos.summaryPage.header.allOrders", SummaryDisplayFilter::kAll},
                               {"open", "open"},
                               {"closed", "paid"},
                               {"pos.summaryPage.header.voidOrders", "void"}};
  return list;
}

SummaryHeader::SummaryHeader(SummaryDisplayFilter* filter, std::function<void()> onPrint, QWidget* parent)
    : QWidget(parent), _filter(filter), _onPrint(std::move(onPrint)) {
  setObjectName("SummaryHeader");
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  _band = new QFrame(this);
  _band->setObjectName("SummaryHeaderBand");
  _band->setAttribute(Qt::WA_StyledBackground);
  auto* bandRow = new QHBoxLayout(_band);
  bandRow->setContentsMargins(wi(210), hi(30), wi(210), hi(30));
  _tabBar = new QFrame(_band);
  _tabBar->setObjectName("SummaryHeaderTabs");
  _tabBar->setAttribute(Qt::WA_StyledBackground);
  auto* tabsRow = new QHBoxLayout(_tabBar);
  tabsRow->setContentsMargins(1, 1, 1, 1);
  tabsRow->setSpacing(0);
  bandRow->addWidget(_tabBar);
  _column->addWidget(_band);

  // The print button is a child of the band but is in no layout, so its place comes from
  // _placePrint() alone.
  _print = new QPushButton(_band);
  _print->setObjectName("SummaryPrintButton");
  _print->setFocusPolicy(Qt::NoFocus);
  _print->setCursor(Qt::PointingHandCursor);
  KitStyle::applyThemedFace(_print, [](const AppTheme& theme) {
    return KitStyle::FaceStyle{.background = AppTheme::color(theme.primaryColor),
                               .text = KitStyle::ink(theme, KitStyle::Ink::onPrimary),
                               .border = QColor(),
                               .radius = ri(5)};
  });
  KitStyle::themedGlyph(_print, kPrintGlyph, spi(50),
                        [](const AppTheme& theme) { return KitStyle::ink(theme, KitStyle::Ink::onPrimary); });
  connect(_print, &QPushButton::clicked, this, [this] {
    if (_onPrint) _onPrint();
  });

  _band->installEventFilter(this);
  _tabBar->installEventFilter(this);
  _build();
  if (_filter) connect(_filter, &SummaryDisplayFilter::changed, this, [this] { _showView(); });
  // The signal comes only when the value changes, so the first state has to be applied by hand.
  _showView();
  ScreenWatch::follow(this, {}, [this] { _build(); });
}

void SummaryHeader::_build() {
  const AppTheme theme = ThemeScope::current();
  // The band is rounded on top only; the tabs sit in a dark-outlined white bar.
  KitStyle::frame(_band, {.fill = KitStyle::Ink::primaryLight,
                          .radius = ri(12),
                          .rules = QStringLiteral("border-bottom-left-radius: 0px; border-bottom-right-radius: 0px;")});
  KitStyle::frame(_tabBar, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primaryDark, .radius = ri(10)});
  auto* tabsRow = static_cast<QHBoxLayout*>(_tabBar->layout());
  // The layout gives up a taken item, and deleting the item does not delete its widget, so both
  // are disposed of here.
  while (QLayoutItem* item = tabsRow->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  int index = 0;
  for (const Tab& tab : tabs()) {
    // The value is captured by copy, so the action does not depend on the loop's tab.
    auto* button = new SummaryHeaderButton(i18n(tab.labelKey), tab.value, index++, _filter,
                                           [this, value = tab.value] { _tap(value); }, _tabBar);
    tabsRow->addWidget(button, 1);  // each a fifth of the bar
  }
  _print->setFixedSize(wi(75), wi(75));
  _print->setIconSize(QSize(spi(50), spi(50)));
  // The button's size may have changed without the band being resized, so no resize event can be
  // counted on to place it again.
  _placePrint();
}

void SummaryHeader::_showView() {
  const bool payout = _filter && _filter->value() == SummaryDisplayFilter::kPayout;
  _print->setVisible(!payout);
  // The bar is kept, hidden, across the payout view: its selections stay in force for the
  // orders, the totals and the printed summary, so the bar must go on showing them.
  if (!_bar) {
    // The bar is made on the first call, even if that is in the payout view, and is only shown or
    // hidden afterwards.
    _bar = new SummaryPageFilter(this);
    _column->addWidget(_bar);
  }
  _bar->setVisible(!payout);
}

void SummaryHeader::_tap(const QString& value) {
  // Setting the value that is already there sends no signal, but the steps below still run: a tap
  // on the selected tab filters the report again.
  if (_filter) _filter->setValue(value);
  SummaryOrderStatusFilter::read()->setState(value);
  // The tab keeps the time slots the bar shows as selected.
  SummaryReport::read()->filterReport(_bar ? _bar->timeRanges() : std::nullopt);
}

bool SummaryHeader::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) {
    // The events are only watched, not held back: the result comes from the base class, and the
    // band and the bar still handle their own resize.
    if (watched == _band) _placePrint();
    if (watched == _tabBar) {
      // The tabs are clipped to the bar's rounded corners.
      QPainterPath path;
      path.addRoundedRect(QRectF(_tabBar->rect()), ri(10), ri(10));
      // A mask does not grow with its widget, so it is made again at each resize. Its radius has
      // to match the ri(10) of the bar's frame in _build().
      _tabBar->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SummaryHeader::_placePrint() {
  // This keeps a gap of wi(55) at the right edge. In a band 1000 wide, with that gap at 55 and the
  // button at 75, x is 870. Raising it keeps it above the tab bar, its sibling.
  _print->move(_band->width() - wi(55) - _print->width(), hi(30));
  _print->raise();
}

}  // namespace landscape
