/*
 * Keeps the selected units, the checks and the numbered unit rows as plain lists, and draws the
 * whole view from them. A tap runs one of the public actions; those that change data alter the
 * lists first, publish the checks into the shared parameters if they changed, and then call
 * _build, which replaces the widgets. The unit rows are worked out once in the constructor, so the
 * panel, the selection and the checks all refer to the same unit objects. Handlers capture
 * positions in the check list, so a change to that list must be followed by a rebuild.
 */
#include "ui/front_ends/landscape/pages/split_check_page/views/split_dish_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_tap_target.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// A plain area that runs its action on a tap.
class DishTapArea : public SplitTapTarget<QWidget> {
 public:
  DishTapArea(const QString& key, std::function<void()> onTap, QWidget* parent)
      : SplitTapTarget<QWidget>(std::move(onTap), parent) {
    setObjectName(key);
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the fill and border set through KitStyle could stay invisible.
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
  }
};

QLabel* _dishLabel(const QString& text, const QFont& font, KitStyle::Ink ink, Qt::Alignment align, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font);
  label->setAlignment(align);
  label->setWordWrap(true);
  // Labels sit on top of tap areas. Letting mouse events pass through means a tap on the text
  // still reaches the area beneath it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  KitStyle::inkText(label, ink);
  return label;
}

// Falls back to language 1 when the provider can't be read, so the view can still be built without
// it.
qint64 _dishLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// The name and sub-line texts of a unit, in one column.
QWidget* _dishUnitText(const OrderDetail& line, qint64 language, QWidget* parent) {
  const AppTheme theme = ThemeScope::current();
  auto* text = new QWidget(parent);
  // The attribute covers the child labels too, so the gaps between name and sub-lines pass taps on
  // just as the text does.
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(2));
  auto* name = _dishLabel(SplitCheckRules::itemName(line, language), KitStyle::boldFont(theme, spi(24)),
                          KitStyle::Ink::text, Qt::AlignLeft | Qt::AlignVCenter, text);
  name->setObjectName("SplitDishUnitName");
  column->addWidget(name);
  for (const QString& sub : SplitCheckRules::unitSubLines(line, language)) {
    auto* label = _dishLabel(sub, KitStyle::font(theme, spi(20)), KitStyle::Ink::secondaryText,
                             Qt::AlignLeft | Qt::AlignVCenter, text);
    label->setObjectName("SplitDishUnitSubLine");
    column->addWidget(label);
  }
  return text;
}

QFrame* _dishRule(QWidget* parent) {
  auto* rule = new QFrame(parent);
  rule->setObjectName("SplitDishBreakLine");
  // On a small screen the scaled height could shrink to nothing, so it never goes below 3 pixels.
  rule->setFixedHeight(std::max(3, hi(6)));
  KitStyle::fill(rule, KitStyle::Ink::strongText);
  return rule;
}

}  // namespace

// Reads the order once. If the read throws or gives no order, the unit rows stay empty and the
// view still opens with its two empty checks. The params pointer must not be null, because
// newCheck publishes through it straight away.
SplitDishView::SplitDishView(std::shared_ptr<SplitCheckParams> params, QWidget* parent)
    : QWidget(parent), _params(std::move(params)) {
  setObjectName("SplitDishView");
  Order::Ptr order;
  try {
    order = TakingOrder::read()->state();
  } catch (const std::exception&) {
  }
  if (order) _rows = SplitCheckRules::unitRows(*order);
  // Two checks are the starting point of a split. No layout exists yet, so neither call builds
  // anything; the single _build at the end of the constructor draws both.
  newCheck();
  newCheck();
  ScreenWatch::follow(this, {.holders = {LanguageCode::providerName}}, [this] { _build(); });
  _build();
}

// Assigns the whole list, so the parameters don't follow later changes to the list by themselves.
// Every action that adds or removes a check or a unit has to call this afterwards.
void SplitDishView::_publish() { _params->itemChecks = _checks; }

void SplitDishView::newCheck() {
  _checks.append(SplitOrderTrackerDto{.checkNumber = QString::number(_checks.size() + 1), .units = {}});
  _publish();
  // A null layout means the constructor is still running and will build the view itself.
  if (layout()) _build();
}

// Works as a toggle: removeOne reports whether the unit was in the selection, and only a unit that
// was not there is appended. The checks are untouched, so nothing is published.
void SplitDishView::originalItemOnClicked(const SplitItemTrackerDto::Ptr& unit) {
  if (!unit) return;
  if (!_selected.removeOne(unit)) _selected.append(unit);
  _build();
}

// Runs when a check card is tapped. With nothing selected it adds no unit and just redraws. The
// selection is cleared afterwards, so tapping a second card does not give it the same units; to
// share a unit, the cashier selects it again and taps the other card.
void SplitDishView::addSelectedItemsToOrder(qsizetype check) {
  if (check < 0 || check >= _checks.size()) return;
  for (const SplitItemTrackerDto::Ptr& unit : _selected) _checks[check].addUnit(unit);
  _publish();
  _selected.clear();
  _build();
}

void SplitDishView::removeSplitItemFromOrder(qsizetype check, const SplitItemTrackerDto::Ptr& unit) {
  if (check < 0 || check >= _checks.size()) return;
  _checks[check].removeUnit(unit);
  _publish();
  _selected.clear();
  _build();
}

void SplitDishView::deleteSplitedInvoice(qsizetype check) {
  if (check < 0 || check >= _checks.size()) return;
  // Must run before removeAt, while the position still names this check. After the removal the
  // later checks move down one place: with three checks, deleting position 0 makes the card titled
  // "Check : 2" come back as "Check : 1", and the rebuild gives the handlers their new positions.
  // The last check can be deleted too, leaving an empty list.
  _checks[check].release();
  _checks.removeAt(check);
  _publish();
  _selected.clear();
  _build();
}

// Slides the row of cards from wherever it stands, since no start value is set. The animation
// belongs to the scroll bar, so a rebuild that destroys the bar ends the slide as well.
void SplitDishView::scrollTo(qsizetype check) {
  if (!_checksArea) return;
  QScrollBar* bar = _checksArea->horizontalScrollBar();
  auto* slide = new QPropertyAnimation(bar, "value", bar);
  slide->setDuration(kScrollMs);
  slide->setEasingCurve(QEasingCurve::InOutQuad);
  // Cards are one fixed width with no spacing between them, so position times width is a card's
  // left edge. If a card is 500 pixels wide, check 2 starts at 1000; with a bar maximum of 700 the
  // slide ends at 700.
  slide->setEndValue(std::min(int(check) * wi(kCardWidth), bar->maximum()));
  // Records each step, so the offset is known even if the view is rebuilt in the middle of a
  // slide.
  connect(slide, &QPropertyAnimation::valueChanged, this, [this, bar] { _checksScroll = bar->value(); });
  slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void SplitDishView::_build() {
  // The old scroll area is about to be replaced, so its offset is saved first; otherwise each tap
  // would throw the row of cards back to its start.
  if (_checksArea) _checksScroll = _checksArea->horizontalScrollBar()->value();
  if (QLayout* old = layout()) {
    // A rebuild often runs from the tap handler of one of the widgets being replaced, so those
    // widgets have to outlive this call. The layout itself is deleted at once, because Qt does not
    // install a second layout on a widget that still has one.
    LayoutUtils::emptyLater(old);
    delete old;
  }
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(16), hi(16), wi(16), hi(16));
  row->setSpacing(wi(16));
  row->addWidget(_originalOrderView());

  _checksArea = new QScrollArea(this);
  _checksArea->setObjectName("SplitDishChecks");
  _checksArea->setWidgetResizable(true);
  _checksArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::seeThroughScroll(_checksArea);
  auto* strip = new QWidget(_checksArea);
  strip->setObjectName("SplitDishChecksRow");
  auto* cards = new QHBoxLayout(strip);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(0);
  for (qsizetype i = 0; i < _checks.size(); ++i) cards->addWidget(_splitItemsView(i));
  cards->addStretch();
  _checksArea->setWidget(strip);
  // Has to come after setWidget, which switches the automatic background fill on.
  strip->setAutoFillBackground(false);  // the page shows through
  row->addWidget(_checksArea, 1);

  // The narrow column: a new check, then one button per check that scrolls to it.
  auto* side = new QVBoxLayout();
  side->setSpacing(hi(10));
  const int sideWidth = std::max(48, wi(100));
  auto* add = new Button({.key = "SplitDishNewCheck", .height = sideWidth, .width = sideWidth,
                          .onPressed = [this] { newCheck(); }, .radius = 8, .noBorder = true, .text = "+",
                          .fontSize = spi(48), .fontWeight = QFont::Bold, .backgroundInk = KitStyle::Ink::primary},
                         this);
  side->addWidget(add);
  auto* jumps = new QScrollArea(this);
  jumps->setObjectName("SplitDishCheckJumps");
  jumps->setWidgetResizable(true);
  jumps->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::seeThroughScroll(jumps);
  auto* jumpColumn = new QWidget(jumps);
  jumpColumn->setObjectName("SplitDishCheckJumpsColumn");
  auto* jumpLayout = new QVBoxLayout(jumpColumn);
  jumpLayout->setContentsMargins(0, 0, 0, 0);
  jumpLayout->setSpacing(hi(8));
  for (qsizetype i = 0; i < _checks.size(); ++i)
    jumpLayout->addWidget(new Button({.key = "SplitDishGoTo" + QString::number(i), .height = sideWidth,
                                      .width = sideWidth, .onPressed = [this, i] { scrollTo(i); },
                                      .radius = 8, .text = QString::number(i + 1),
                                      .fontSize = spi(30), .fontWeight = QFont::Bold,
                                      .backgroundInk = KitStyle::Ink::cardFill, .borderInk = KitStyle::Ink::primary,
                                      .textInk = KitStyle::Ink::primaryDark},
                                     jumpColumn));
  jumpLayout->addStretch();
  jumps->setWidget(jumpColumn);
  jumpColumn->setAutoFillBackground(false);  // the page shows through
  jumps->setFixedWidth(sideWidth + 4);
  side->addWidget(jumps, 1);
  row->addLayout(side);

  const int restore = _checksScroll;
  QScrollBar* bar = _checksArea->horizontalScrollBar();
  // A new bar has no room to scroll until the layout gives it a range, so the offset is put back
  // when the range arrives. For a saved offset of 1000, a range ending at 600 is passed over and
  // one ending at 1400 restores it. The offset is captured by value, so it stays the one saved for
  // this build.
  connect(bar, &QScrollBar::rangeChanged, this, [bar, restore](int, int max) {
    if (bar->value() != restore && restore <= max) bar->setValue(restore);
  });
  bar->setValue(restore);
}

QWidget* SplitDishView::_originalOrderView() {
  const AppTheme theme = ThemeScope::current();
  const qint64 language = _dishLanguage();
  auto* panel = new QFrame(this);
  panel->setObjectName("SplitDishOriginalOrder");
  panel->setAttribute(Qt::WA_StyledBackground);
  KitStyle::frame(panel, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::divider, .radius = 6});
  panel->setFixedWidth(std::max(260, wi(560)));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(wi(12), hi(12), wi(12), hi(12));
  column->setSpacing(hi(8));
  auto* header = _dishLabel(i18n("originalOrder"), KitStyle::boldFont(theme, spi(30)), KitStyle::Ink::primaryDark,
                            Qt::AlignCenter, panel);
  header->setObjectName("SplitDishOriginalOrderHeader");
  column->addWidget(header);
  auto* scroll = new QScrollArea(panel);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  list->setObjectName("SplitDishUnits");
  KitStyle::cardFill(list);
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(hi(4));
  for (qsizetype i = 0; i < _rows.size(); ++i) {
    const SplitUnitRow& r = _rows[i];
    // A row without a unit is drawn as a rule as well, which keeps the code below from using a
    // null unit.
    if (r.breakLine || !r.unit) {
      rows->addWidget(_dishRule(list));
      continue;
    }
    // The handler captures this copy of the pointer, not the row reference, so it doesn't depend
    // on the list's storage.
    const SplitItemTrackerDto::Ptr unit = r.unit;
    auto* area = new DishTapArea("SplitDishUnit" + QString::number(i), [this, unit] { originalItemOnClicked(unit); }, list);
    const bool selected = _selected.contains(unit);
    KitStyle::frame(area, {.fill = selected ? KitStyle::Ink::primaryLight : KitStyle::Ink::cardFill});
    area->setProperty("selected", selected);
    auto* cells = new QHBoxLayout(area);
    cells->setContentsMargins(wi(6), hi(8), wi(6), hi(8));
    cells->setSpacing(wi(8));
    // Empty while no check has the unit, then "Split: 1", "Split: 2" and so on. The amount next to
    // it comes from the row and is not divided by this count.
    auto* splits = _dishLabel(unit->splits >= 1 ? "Split: " + QString::number(unit->splits) : QString(),
                              KitStyle::boldFont(theme, spi(22)), KitStyle::Ink::primaryDark,
                              Qt::AlignLeft | Qt::AlignVCenter, area);
    splits->setObjectName("SplitDishUnitSplits");
    auto* amount = _dishLabel(MathUtils::currencyFormat(SplitCheckRules::dollars(r.amountCents)),
                              KitStyle::boldFont(theme, spi(24)), KitStyle::Ink::text, Qt::AlignRight | Qt::AlignVCenter,
                              area);
    amount->setObjectName("SplitDishUnitAmount");
    cells->addWidget(splits, 18);
    // An empty widget stands in when the unit has no detail, so the three cells keep their 18, 57
    // and 25 shares of the width.
    cells->addWidget(unit->unitDetail ? _dishUnitText(*unit->unitDetail, language, area) : new QWidget(area), 57);
    cells->addWidget(amount, 25);
    rows->addWidget(area);
  }
  rows->addStretch();
  scroll->setWidget(list);
  column->addWidget(scroll, 1);
  return panel;
}

// Builds the card for one check. The position is used without a range test, so the caller must
// pass a valid one. The returned widget has no parent; adding it to the row's layout gives it one.
QWidget* SplitDishView::_splitItemsView(qsizetype check) {
  const AppTheme theme = ThemeScope::current();
  const qint64 language = _dishLanguage();
  const QString key = "SplitDishCheck" + QString::number(check);
  auto* holder = new QWidget;
  holder->setFixedWidth(wi(kCardWidth));
  auto* holderLayout = new QVBoxLayout(holder);
  // The gap between cards is made inside the fixed width, not as layout spacing, so that one card
  // stays exactly one scrolling step in scrollTo.
  holderLayout->setContentsMargins(wi(8), 0, wi(8), 0);
  auto* card = new DishTapArea(key, [this, check] { addSelectedItemsToOrder(check); }, holder);
  KitStyle::frame(card, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .radius = 6});
  holderLayout->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(wi(12), hi(12), wi(12), hi(12));
  column->setSpacing(hi(8));
  auto* header = new QHBoxLayout();
  auto* title = _dishLabel("Check : " + QString::number(check + 1), KitStyle::boldFont(theme, spi(28)),
                           KitStyle::Ink::primaryDark, Qt::AlignLeft | Qt::AlignVCenter, card);
  title->setObjectName(key + "Title");
  header->addWidget(title, 1);
  auto* remove = new DishTapArea(key + "Delete", [this, check] { deleteSplitedInvoice(check); }, card);
  auto* removeLayout = new QHBoxLayout(remove);
  removeLayout->setContentsMargins(wi(8), hi(4), wi(8), hi(4));
  auto* removeText = _dishLabel(i18n("delete"), KitStyle::boldFont(theme, spi(24)), KitStyle::Ink::primary,
                                Qt::AlignRight | Qt::AlignVCenter, remove);
  removeLayout->addWidget(removeText);
  header->addWidget(remove);
  column->addLayout(header);
  const QList<SplitItemTrackerDto::Ptr>& units = _checks[check].units;
  for (qsizetype j = 0; j < units.size(); ++j) {
    const SplitItemTrackerDto::Ptr unit = units[j];
    auto* area = new DishTapArea(key + "Unit" + QString::number(j), [this, check, unit] { removeSplitItemFromOrder(check, unit); },
                                 card);
    auto* cells = new QHBoxLayout(area);
    cells->setContentsMargins(0, hi(6), 0, hi(6));
    cells->setSpacing(wi(8));
    // A unit held by three checks shows "1/3" on each of them; with a count below 2 it shows "1".
    auto* share = _dishLabel(unit->splits >= 2 ? "1/" + QString::number(unit->splits) : QStringLiteral("1"),
                             KitStyle::boldFont(theme, spi(24)), KitStyle::Ink::text, Qt::AlignCenter, area);
    share->setObjectName("SplitDishUnitShare");
    cells->addWidget(share, 15);
    cells->addWidget(unit->unitDetail ? _dishUnitText(*unit->unitDetail, language, area) : new QWidget(area), 85);
    column->addWidget(area);
  }
  column->addStretch();
  return holder;
}

}  // namespace landscape
