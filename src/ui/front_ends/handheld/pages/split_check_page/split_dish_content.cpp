/*
 * Draws the split by dish from a SplitDishModel: a strip of check tabs, the order's units on the
 * left and the shown check on the right. Every tap follows the same path: its handler changes the
 * model, then _rebuild discards the tabs and both panels and builds them again from the model.
 * Handlers may therefore capture a tab index or a unit, since no button keeps its place past the
 * next change. Splitting sends the model's requests once the order's items are sent and at least
 * one unit is on a check.
 */
#include "ui/front_ends/handheld/pages/split_check_page/split_dish_content.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/handheld/pages/split_check_page/split_evenly_content.h"
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// A row that is a button: its content drawn by the child widgets, the tap its own.
QPushButton* _tapRow(const QString& key, QWidget* content, bool selected, QWidget* parent) {
  auto* row = new QPushButton(parent);
  row->setObjectName(key);
  row->setFocusPolicy(Qt::NoFocus);
  row->setProperty("selected", selected);
  KitStyle::flatButton(row);
  KitStyle::fill(row, selected ? KitStyle::Ink::disabledFill : KitStyle::Ink::cardFill);
  row->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(row);
  layout->setContentsMargins(wi(6), hi(2), wi(6), hi(2));
  // The labels inside would otherwise take the press, and the button beneath them would not be
  // clicked.
  content->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(content);
  // A push button takes its size hint from its own text and icon, not from a layout placed in it,
  // so without this minimum the row could be squeezed below its content.
  row->setMinimumHeight(content->sizeHint().height() + hi(4));
  return row;
}

QScrollArea* _list(QWidget* content, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  KitStyle::filledScroll(area);
  // The scroll area takes ownership of the content, which is why callers may create it without a
  // parent.
  area->setWidget(content);
  return area;
}

}  // namespace

SplitDishContent::SplitDishContent(const Order& order, QWidget* parent)
    : SplitModeContent(order, parent), _model(order) {
  setObjectName("SplitDishContent");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(8));
  auto* top = new QHBoxLayout;
  auto* add = PayKit::button(QStringLiteral("+"), "SplitDishAddCheck", PayKit::Look::filled, 20, 48, this);
  add->setFixedWidth(wi(48));
  connect(add, &QPushButton::clicked, this, [this] {
    _model.addNewCheck();
    _rebuild();
  });
  top->addWidget(add);
  auto* tabArea = new QScrollArea(this);
  tabArea->setFrameShape(QFrame::NoFrame);
  tabArea->setWidgetResizable(true);
  // Both bars are off because the strip has a fixed height of one row of tabs, and a bar would
  // cover part of it.
  tabArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabArea->setFixedHeight(hi(52));
  KitStyle::clearScroll(tabArea);
  auto* tabStrip = new QWidget;
  _tabs = new QHBoxLayout(tabStrip);
  _tabs->setContentsMargins(0, 0, 0, 0);
  _tabs->setSpacing(wi(6));
  tabArea->setWidget(tabStrip);
  top->addWidget(tabArea, 1);
  column->addLayout(top);
  _body = new QWidget(this);
  column->addWidget(_body, 1);
  // Installed once and kept; _rebuild fetches it through layout() and replaces only what is in it.
  new QHBoxLayout(_body);
  // Needs _tabs and _body with its layout, so it comes after both are set up.
  _rebuild();
}

void SplitDishContent::_rebuild() {
  // takeAt hands over the layout item but not its widget, so each is disposed of separately; the
  // closing stretch is an item with no widget. The tabs go by deleteLater because this may be
  // running inside the clicked signal of one of them.
  while (QLayoutItem* item = _tabs->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const QList<SplitDishModel::Check>& checks = _model.checks();
  for (int i = 0; i < checks.size(); ++i) {
    // The object name uses the check's own number, not its position, so a tab keeps its name when
    // a check before it is added or deleted.
    auto* tab = PayKit::button(checks[i].name + "\n" + MathUtils::currencyFormat(_model.checkTotal(i)),
                               "SplitDishTab-" + checks[i].name,
                               i == _model.current() ? PayKit::Look::filled : PayKit::Look::quiet, 12, 48, this);
    // The selected state is also set as a property, next to the look that shows it.
    tab->setProperty("selected", i == _model.current());
    tab->setMinimumWidth(wi(64));
    connect(tab, &QPushButton::clicked, this, [this, i] {
      _model.setCurrent(i);
      _rebuild();
    });
    _tabs->addWidget(tab);
  }
  _tabs->addStretch(1);

  QLayout* bodyLayout = _body->layout();
  // The same care applies here: unit rows and the delete button live in this body and call
  // _rebuild from their own clicks.
  LayoutUtils::emptyLater(bodyLayout);
  auto* row = static_cast<QHBoxLayout*>(bodyLayout);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(8));

  // The order panel: every unit, picked by a tap.
  auto* panel = new QWidget(_body);
  panel->setObjectName("SplitDishOriginalOrder");
  KitStyle::cardFill(panel);
  auto* panelColumn = new QVBoxLayout(panel);
  panelColumn->setContentsMargins(0, 0, 0, 0);
  auto* panelBand = new QWidget(panel);
  KitStyle::fill(panelBand, KitStyle::Ink::primary);
  auto* panelBandRow = new QHBoxLayout(panelBand);
  panelBandRow->setContentsMargins(wi(8), hi(6), wi(8), hi(6));
  panelBandRow->addWidget(PayKit::label(i18n("originalOrder"), "SplitDishOriginalOrderTitle", 14, true,
                                        KitStyle::Ink::onPrimary, panelBand));
  panelColumn->addWidget(panelBand);
  auto* units = new QWidget;
  auto* unitRows = new QVBoxLayout(units);
  unitRows->setContentsMargins(0, 0, 0, 0);
  unitRows->setSpacing(0);
  const QList<SplitDishModel::UnitPtr>& all = _model.units();
  for (int i = 0; i < all.size(); ++i) {
    // A copy of the shared pointer is captured below, so the handler refers to this very unit and
    // keeps it alive, wherever it stands in the list.
    const SplitDishModel::UnitPtr unit = all[i];
    // A unit on two checks reads "Split 2"; one on no check has no lead.
    const QString lead = unit->splits > 0 ? "Split " + QString::number(unit->splits) : QString();
    // The line can be dereferenced without a test because the model's constructor skips null
    // lines.
    QWidget* content = splitLineRow(*unit->line, lead, SplitDishModel::worthInPanel(*unit), units);
    auto* button = _tapRow("SplitDishUnit-" + QString::number(i), content, _model.selected().contains(unit), units);
    connect(button, &QPushButton::clicked, this, [this, unit] {
      _model.tapUnit(unit);
      _rebuild();
    });
    unitRows->addWidget(button);
  }
  unitRows->addStretch(1);
  panelColumn->addWidget(_list(units, panel), 1);
  row->addWidget(panel, 1);

  // The shown check: a tap drops the selection on it.
  auto* checkButton = new PayTapArea(_body);
  checkButton->setObjectName("SplitDishCheck");
  KitStyle::cardFill(checkButton);
  checkButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  connect(checkButton, &PayTapArea::tapped, this, [this] {
    _model.addSelectedToCurrent();
    _rebuild();
  });
  row->addWidget(checkButton, 1);
  // Once every check has been deleted there is nothing to index, so the body ends with a bare tap
  // area. Tapping it changes nothing, as the model refuses to add without a check; the + button
  // brings back check 1.
  if (checks.isEmpty()) return;
  const int current = _model.current();
  // The index is in range here: setCurrent refuses others, and deleteCheck moves it back when the
  // last check in the row goes.
  const SplitDishModel::Check& check = checks[current];
  auto* checkColumn = new QVBoxLayout(checkButton);
  checkColumn->setContentsMargins(0, 0, 0, 0);
  auto* header = new QWidget(checkButton);
  KitStyle::fill(header, KitStyle::Ink::primary);
  // The header has to receive mouse events itself, since making it transparent would also shut out
  // the delete button inside it. The title, the hint and the total are transparent instead, so a
  // tap on them reaches what lies beneath.
  header->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(wi(8), hi(4), wi(4), hi(4));
  auto* title = PayKit::label("Check " + check.name, "SplitDishCheckTitle", 14, true, KitStyle::Ink::onPrimary, header);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  headerRow->addWidget(title, 1);
  auto* remove = PayKit::button(i18n("delete"), "SplitDishDeleteCheck", PayKit::Look::quiet, 12, 28, header);
  connect(remove, &QPushButton::clicked, this, [this] {
    _model.deleteCheck();
    _rebuild();
  });
  headerRow->addWidget(remove);
  checkColumn->addWidget(header);
  if (check.items.isEmpty()) {
    auto* empty = PayKit::label(QString(QChar(0x261D)) + "\nTap items to add", "SplitDishCheckEmpty", 14, false,
                                KitStyle::Ink::secondaryText, checkButton);
    empty->setAlignment(Qt::AlignCenter);
    empty->setAttribute(Qt::WA_TransparentForMouseEvents);
    checkColumn->addWidget(empty, 1);
  } else {
    for (int i = 0; i < check.items.size(); ++i) {
      const SplitDishModel::UnitPtr unit = check.items[i];
      // A unit on this check alone shows "1"; on three checks each of them shows "1/3", beside the
      // price already divided by worthInCheck.
      const QString badge = unit->splits >= 2 ? "1/" + QString::number(unit->splits) : QStringLiteral("1");
      QWidget* content = splitLineRow(*unit->line, badge, SplitDishModel::worthInCheck(*unit), checkButton);
      auto* button = _tapRow("SplitDishCheckUnit-" + QString::number(i), content, false, checkButton);
      // The model removes the unit only while nothing is selected, so with a selection pending
      // this tap leaves the check as it was.
      connect(button, &QPushButton::clicked, this, [this, unit] {
        _model.removeFromCurrent(unit);
        _rebuild();
      });
      checkColumn->addWidget(button);
    }
    checkColumn->addStretch(1);
  }
  // The same sum as on this check's tab, worked out from the share counts of the moment; adding a
  // unit to another check lowers both.
  auto* total = PayKit::label(MathUtils::currencyFormat(_model.checkTotal(current)), "SplitDishCheckTotal", 15, true,
                              KitStyle::Ink::text, checkButton);
  total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  total->setContentsMargins(wi(8), hi(6), wi(8), hi(6));
  total->setAttribute(Qt::WA_TransparentForMouseEvents);
  checkColumn->addWidget(total);
}

QCoro::Task<SplitAttempt> SplitDishContent::split() {
  if (!_order.areItemsSent()) co_return SplitAttempt::refuse(kNotSent);
  // Held in a local of the coroutine, so the request stays as it was at this moment even if the
  // checks are changed while the answer is awaited.
  const QList<QList<SplitItemRequest>> requests = _model.requests();
  if (requests.isEmpty()) co_return SplitAttempt::refuse(kNothingAssigned, true);
  co_return SplitAttempt::answer(co_await SplitOrderService::itemSplit(requests));
}

}  // namespace handpos
