/*
 * Lists the orders of the store's current business day under four status tabs, with their totals
 * below. A load works out the time window, fetches the report, filters it with choose(), adds it
 * up with summarize() and stores the result in the page's members, from which _showList() and
 * _showTotals() draw. The constructor starts the first load, and build() puts up a spinner until
 * that load has ended, well or badly. After that a tap or a sideways swipe changes the tab and
 * starts a new load, while the widgets stay in place and are refilled. Loads can overlap, so a
 * running counter decides whose answer is shown.
 */
#include "ui/front_ends/handheld/pages/summary_page/summary_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

#include "services/store/report/report_service.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

// A sideways swipe over the tab views: a press let go at least a fifth of the view's width to
// the left or right, more sideways than up or down, moves to the next tab (to the left) or the
// one before (to the right). Up and down stay the list's scroll. The events go on to the view.
class SummaryPageSwipe : public QObject {
 public:
  // The view is also the QObject parent, so the filter is deleted together with the view it
  // watches and needs no owner of its own.
  SummaryPageSwipe(QWidget* view, std::function<void(int)> step) : QObject(view), _view(view), _step(std::move(step)) {
    view->installEventFilter(this);
  }

 protected:
  // Feeds _start() and _end() from two sources, a real mouse and a single finger. It returns false
  // whatever the event, so the list's own scrolling still receives what was looked at here.
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press made from a touch is followed by its touch events below.
        if (mouse->button() != Qt::LeftButton || !mouse->pointingDevice() ||
            mouse->pointingDevice()->type() != QInputDevice::DeviceType::Mouse)
          break;
        // Global positions are used because both ends of the swipe must be measured in one
        // coordinate system, whatever moves under the pointer in between.
        if (event->type() == QEvent::MouseButtonPress)
          _start(mouse->globalPosition());
        else
          _end(mouse->globalPosition());
        break;
      }
      case QEvent::TouchBegin:
      case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // A touch that begins or ends with more than one point is no swipe. Clearing _down makes a
        // later end without a new start count for nothing.
        if (touch->points().size() != 1) {
          _down = false;
          break;
        }
        if (event->type() == QEvent::TouchBegin)
          _start(touch->points().first().globalPosition());
        else
          _end(touch->points().first().globalPosition());
        break;
      }
      // A cancelled touch has no end to measure, so the remembered start is dropped.
      case QEvent::TouchCancel: _down = false; break;
      default: break;
    }
    return false;
  }

 private:
  void _start(QPointF at) {
    _from = at;
    _down = true;
  }
  // Decides whether the movement since _start() was a swipe. With a view 400 pixels wide and
  // wi(60) below 80, the least distance is 80: a move of (-90, 30) passes and steps +1, a move of
  // (-90, 50) fails because 90 is less than twice 50, and (90, 0) steps -1.
  void _end(QPointF at) {
    // A release can arrive without a press seen here, for instance after a cancelled or
    // many-fingered touch, and then there is no valid _from to compare with.
    if (!_down) return;
    _down = false;
    const QPointF moved = at - _from;
    // The scaled minimum takes over on a narrow view, where a fifth of the width would be too
    // short a move to tell from a tap.
    const double least = std::max<double>(wi(60), _view->width() / 5.0);
    if (std::abs(moved.x()) < least || std::abs(moved.x()) < 2 * std::abs(moved.y())) return;
    _step(moved.x() < 0 ? 1 : -1);
  }
  QWidget* _view;
  std::function<void(int)> _step;
  QPointF _from;
  bool _down = false;
};

QFont _summaryFont(double size, int weight = QFont::Normal) {
  return KitStyle::font(ThemeScope::current(), spi(size), weight);
}

// Turns an amount into whole cents so that sums stay exact. Rounding matters: 19.99 * 100.0 is
// slightly below 1999 in binary floating point, and plain truncation would give 1998. A missing,
// infinite or NaN amount counts as 0, as llround has no defined result for the last two.
qint64 _summaryCents(const std::optional<double>& amount) {
  if (!amount || !std::isfinite(*amount)) return 0;
  return std::llround(*amount * 100.0);
}

// An order without a status compares unequal to both words, so it is treated as one that can pay.
bool _summaryPaysNothing(const std::optional<QString>& status) {
  return status == QStringLiteral("void") || status == QStringLiteral("combined");
}

// The part of a plain order (or of one part) that counts as paid, in cents: the smaller of its
// total and what was paid.
qint64 _summaryPaidCents(const SummaryOrder& order) {
  if (_summaryPaysNothing(order.orderStatus)) return 0;
  // Taking the smaller amount keeps money handed over beyond the total out of the figure: total
  // 20.00 with 25.00 paid gives 2000 cents, with 5.00 paid it gives 500, and with no paid amount
  // it gives 0.
  return std::min(_summaryCents(order.total), _summaryCents(order.paid));
}

// The tab labels, by position.
const char* const kSummaryTabKeys[] = {"pos.summaryPage.header.allOrders", "summaryPage.openOrders",
                                "summaryPage.closedOrders", "summaryPage.voidOrders"};

}  // namespace

// --- the figures ---

const QList<QString>& SummaryPageFigures::tabStatuses() {
  // The positions match kSummaryTabKeys, and both must be changed together. The empty first entry
  // means no filter, which choose() and matchingParts() test with isEmpty().
  static const QList<QString> statuses{QString(), QStringLiteral("open"), QStringLiteral("paid"), QStringLiteral("void")};
  return statuses;
}

// A list holding a single part is handled as a plain order, with the entry's own status and
// amounts. The size counts null parts too, so callers still have to check each pointer.
bool SummaryPageFigures::isSplit(const SummaryOrder& entry) { return entry.orders && entry.orders->size() >= 2; }

// Gives the parts of a split that belong under the filter, in their split order, and an empty list
// for a plain order. A part without a status matches just the empty filter.
QList<SummaryOrder::Ptr> SummaryPageFigures::matchingParts(const SummaryOrder& entry, const QString& statusFilter) {
  QList<SummaryOrder::Ptr> parts;
  if (!isSplit(entry)) return parts;
  for (const SummaryOrder::Ptr& part : *entry.orders)
    if (part && (statusFilter.isEmpty() || part->orderStatus == statusFilter)) parts.append(part);
  return parts;
}

// Keeps whole entries, not parts: a split stays in when its own status or that of at least one
// part matches. With the filter "paid", an entry marked "open" with parts "open" and "paid" is
// kept, and the parts are sorted out later by matchingParts() and by the SummaryPageOrder
// constructor.
QList<SummaryOrder::Ptr> SummaryPageFigures::choose(const QList<SummaryOrder::Ptr>& entries, const QString& statusFilter) {
  QList<SummaryOrder::Ptr> chosen;
  for (const SummaryOrder::Ptr& entry : entries) {
    if (!entry) continue;
    bool passes = statusFilter.isEmpty() || entry->orderStatus == statusFilter;
    // An empty filter has already passed the entry, so the parts are searched with a real status.
    if (!passes && entry->orders)
      passes = std::any_of(entry->orders->begin(), entry->orders->end(),
                           [&](const SummaryOrder::Ptr& part) { return part && part->orderStatus == statusFilter; });
    if (passes) chosen.append(entry);
  }
  return chosen;
}

// Expects the entries that choose() returned for the same filter. A plain order counts once; a
// split counts once per matching part and its own figures are left out, so nothing is added twice.
// A split with parts "open" and "paid" gives 2 orders and 1 open without a filter, but 1 order and
// 0 open under "paid".
Summary SummaryPageFigures::summarize(const QList<SummaryOrder::Ptr>& chosen, const QString& statusFilter) {
  qint64 all = 0, open = 0, paidCents = 0, tipCents = 0;
  for (const SummaryOrder::Ptr& entry : chosen) {
    if (!entry) continue;
    // No filter test is made for a plain order here, as choose() has already made it.
    if (!isSplit(*entry)) {
      ++all;
      if (entry->orderStatus == QStringLiteral("open")) ++open;
      paidCents += _summaryPaidCents(*entry);
      tipCents += _summaryCents(entry->tip);
      continue;
    }
    for (const SummaryOrder::Ptr& part : matchingParts(*entry, statusFilter)) {
      ++all;
      if (part->orderStatus == QStringLiteral("open")) ++open;
      paidCents += _summaryPaidCents(*part);
      tipCents += _summaryCents(part->tip);
    }
  }
  Summary summary;
  summary.allOrderCount = all;
  summary.openOrderCount = open;
  // The division comes after the adding, so the sum itself carries no rounding error: 0.10 and
  // 0.20 are added as 10 and 20 and shown from 30 cents.
  summary.paidAmount = double(paidCents) / 100.0;
  summary.tipsAmount = double(tipCents) / 100.0;
  return summary;
}

QString SummaryPageFigures::capitalized(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1);
}

// --- a row ---

SummaryPageOrderRow::SummaryPageOrderRow(const QString& label, const QString& status, const QString& total,
                                         const QString& orderType, const QString& tableName, QWidget* parent)
    : QWidget(parent) {
  setObjectName("SummaryPageOrderRow");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* block = new QWidget(this);
  block->setAutoFillBackground(true);
  KitStyle::fill(block, KitStyle::Ink::cardFill);
  auto* row = new QHBoxLayout(block);
  row->setContentsMargins(wi(16), hi(10), wi(16), hi(10));
  row->setSpacing(wi(8));

  auto* left = new QVBoxLayout;
  left->setSpacing(hi(2));
  _label = new QLabel(label, block);
  _label->setObjectName("SummaryPageOrderRowLabel");
  _label->setFont(_summaryFont(15, QFont::Bold));
  KitStyle::inkText(_label, KitStyle::Ink::text);
  left->addWidget(_label);
  if (!tableName.isEmpty()) {
    auto* table = new QLabel(i18n("table") + tableName, block);
    table->setObjectName("SummaryPageOrderRowTable");
    table->setFont(_summaryFont(13));
    KitStyle::inkText(table, KitStyle::Ink::secondaryText);
    left->addWidget(table);
  }
  left->addStretch(1);

  _status = new QLabel(SummaryPageFigures::capitalized(status), block);
  _status->setObjectName("SummaryPageOrderRowStatus");
  _status->setAlignment(Qt::AlignRight | Qt::AlignTop);
  _status->setFont(_summaryFont(15, QFont::Bold));
  // The colour is chosen from the raw status, since the label text has its first letter raised and
  // "Paid" would not compare equal.
  KitStyle::inkText(_status, status == QStringLiteral("paid") ? KitStyle::Ink::primary : KitStyle::Ink::secondaryText);

  auto* right = new QVBoxLayout;
  right->setSpacing(hi(2));
  _total = new QLabel(total, block);
  _total->setObjectName("SummaryPageOrderRowTotal");
  _total->setAlignment(Qt::AlignRight);
  _total->setFont(_summaryFont(15, QFont::Bold));
  KitStyle::inkText(_total, KitStyle::Ink::text);
  right->addWidget(_total);
  auto* type = new QLabel(SummaryPageFigures::capitalized(orderType), block);
  type->setObjectName("SummaryPageOrderRowType");
  type->setAlignment(Qt::AlignRight);
  type->setFont(_summaryFont(13));
  KitStyle::inkText(type, KitStyle::Ink::secondaryText);
  right->addWidget(type);
  right->addStretch(1);

  // Equal stretch gives the three columns the same share of the width, so status and total line up
  // from row to row.
  row->addLayout(left, 1);
  row->addWidget(_status, 1);
  row->addLayout(right, 1);
  outer->addWidget(block);
  auto* divider = new QWidget(this);
  // On a small screen the scaled height could come out as 0, so the divider keeps at least one
  // pixel.
  divider->setFixedHeight(std::max(1, hi(1)));
  divider->setAutoFillBackground(true);
  KitStyle::fill(divider, KitStyle::Ink::divider);
  outer->addWidget(divider);
}

QString SummaryPageOrderRow::label() const { return _label->text(); }
QString SummaryPageOrderRow::status() const { return _status->text(); }
QString SummaryPageOrderRow::total() const { return _total->text(); }

// --- an entry ---

SummaryPageOrder::SummaryPageOrder(SummaryOrder::Ptr entry, const QString& statusFilter, QWidget* parent)
    : QWidget(parent) {
  setObjectName("SummaryPageOrder");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // A null entry leaves an empty widget without rows, which listedRows() takes as it is.
  if (!entry) return;
  const QString number = entry->orderNumber.value_or(QString());
  // Builds one row and records it in _rows, from which listedRows() reads. Missing fields become
  // empty texts, and a missing total is shown as zero.
  const auto addRow = [&](const SummaryOrder& order, const QString& shownNumber) {
    auto* row = new SummaryPageOrderRow(i18n("combinedView.orderNum") + QStringLiteral(": ") + shownNumber,
                                        order.orderStatus.value_or(QString()),
                                        MathUtils::currencyFormat(order.total.value_or(0.0)),
                                        order.orderType.value_or(QString()), order.tableName.value_or(QString()), this);
    _rows.append(row);
    column->addWidget(row);
  };
  if (!SummaryPageFigures::isSplit(*entry)) {
    addRow(*entry, number);
    return;
  }
  // Numbered by the part's own place in the split: parts without an id (or sharing one) are not
  // all numbered after the first of them.
  const QList<SummaryOrder::Ptr>& parts = *entry->orders;
  for (qsizetype place = 0; place < parts.size(); ++place) {
    const SummaryOrder::Ptr& part = parts[place];
    // This test has to agree with matchingParts(), or the rows shown would differ from the number
    // of orders in the totals. Skipped parts still use up their place: for order 27 with parts
    // "open" and "paid", the filter "paid" shows one row, numbered 27-2.
    if (!part || (!statusFilter.isEmpty() && part->orderStatus != statusFilter)) continue;
    addRow(*part, number + QStringLiteral("-") + QString::number(place + 1));
  }
}

// --- the page ---

SummaryPage::SummaryPage(QWidget* parent) : PageBase(parent) {
  setObjectName("SummaryPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  shows({});
  spawn(_firstLoad(), this);
}

QList<SummaryPageOrderRow*> SummaryPage::listedRows() const {
  QList<SummaryPageOrderRow*> rows;
  if (!_list) return rows;
  // The layout ends with a stretch item, whose widget() is null; qobject_cast passes the null on
  // and the item is skipped.
  for (int i = 0; i < _list->count(); ++i)
    if (auto* order = qobject_cast<SummaryPageOrder*>(_list->itemAt(i)->widget())) rows += order->rows();
  return rows;
}

QCoro::Task<> SummaryPage::_firstLoad() {
  // The page can be closed while the report is on its way. The QPointer turns null then, and it
  // has to be tested after each co_await before a member is touched.
  QPointer<SummaryPage> self(this);
  co_await _loadSummaryOrders();
  if (!self) co_return;
  // Set after a failed load as well, because _loadSummaryOrders() handles its exceptions itself.
  // The spinner thus gives way to the tabs, and a tap can try again.
  _firstLoadDone = true;
  build();
}

// Selects a tab and asks for the report again, also when the tab is already the chosen one. The
// tab bar changes at once, while the list and totals keep the former filter's content until the
// answer arrives.
void SummaryPage::_tabOnTap(int position) {
  if (position < 0 || position >= SummaryPageFigures::tabStatuses().size()) return;
  _tab = position;
  _statusFilter = SummaryPageFigures::tabStatuses()[position];
  // Needed even when the same tab is tapped: the buttons are checkable, so the click has just
  // switched it off, and restyling checks it again.
  _restyleTabs();
  spawn(_loadSummaryOrders(), this);
}

// Sets the window from the last close-out to 24 hours after now. On failure it shows the message
// and leaves the former window untouched, so the caller can go on with that one if there is one.
QCoro::Task<bool> SummaryPage::_getLastCloseoutTime(const DateTime& now) {
  QPointer<SummaryPage> self(this);
  try {
    const DateTime closeout = co_await ReportService::getLastCloseoutTime();
    if (!self) co_return false;
    _windowStart = closeout.toLocal().toText();
    // The end lies a day ahead because the window may be kept for the rest of the day. Set at
    // 09:00, it still takes in an order made at 22:00.
    _windowEnd = now.addSeconds(86400).toText();
    co_return true;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held summary: no close-out time:" << e.what();
    if (self) LoadingWidget::showMessage(FailureText::of(e));
    co_return false;
  }
}

QCoro::Task<> SummaryPage::_loadSummaryOrders() {
  QPointer<SummaryPage> self(this);
  // The number and the filter are taken before the first co_await, since another tap may change
  // both _loads and _statusFilter while this load waits.
  const int load = ++_loads;
  const QString statusFilter = _statusFilter;
  const DateTime now = Clock::instance().now();
  const std::optional<DateTime> start = DateTime::tryParse(_windowStart);
  // A window that starts today is reused without asking again. With a start of 02:00 on the 10th,
  // a load at 18:00 on the 10th keeps it and one on the 11th asks for the close-out anew. A start
  // on an earlier day is asked for again by each load.
  const bool sameDay = start && start->year() == now.year() && start->month() == now.month() && start->day() == now.day();
  if (!sameDay) {
    // The result is not needed: whether there is a window to use is judged from _windowStart
    // below, which also covers a former window kept after a failure.
    co_await _getLastCloseoutTime(now);
    if (!self) co_return;
  }
  // Without any window there is no business day to ask for.
  if (_windowStart.isEmpty()) co_return;
  try {
    const QList<SummaryOrder::Ptr> entries = co_await ReportService::getSummaryOrders(_windowStart, _windowEnd);
    if (!self) co_return;
    // An older load that ends after a newer one (another tab tapped meanwhile) shows nothing.
    if (load != _loads) co_return;
    const QList<SummaryOrder::Ptr> chosen = SummaryPageFigures::choose(entries, statusFilter);
    const Summary summary = SummaryPageFigures::summarize(chosen, statusFilter);
    _summaryOrders = chosen;
    // The filter is stored along with the orders it chose. _showList() reads this one and not
    // _statusFilter, which may already belong to a tab whose report is still loading.
    _shownFilter = statusFilter;
    _summary = summary;
    // During the first load _list and _totals are still null and both calls return at once;
    // build() makes them again when the views exist.
    _showList();
    _showTotals();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held summary: the report did not load:" << e.what();
    if (self) LoadingWidget::showMessage(FailureText::of(e));
  }
}

void SummaryPage::_restyleTabs() {
  for (int i = 0; i < _tabs.size(); ++i) {
    const bool chosen = i == _tab;
    auto [label, indicator] = _tabs[i];
    label->setChecked(chosen);
    label->setFont(_summaryFont(14, chosen ? QFont::Bold : QFont::Normal));
    KitStyle::applyThemedFace(label, [chosen](const AppTheme& theme) {
      KitStyle::FaceStyle face;
      // The pressed colour equals the background, so a tab shows no flash or border when it is
      // held down.
      face.background = face.border = face.pressed = KitStyle::ink(theme, KitStyle::Ink::cardFill);
      face.text = KitStyle::ink(theme, chosen ? KitStyle::Ink::primaryDark : KitStyle::Ink::hintText);
      face.radius = 0;
      face.padding = 0;
      return face;
    });
    // An unchosen indicator takes the bar's own colour instead of being hidden, so it keeps its
    // height and the labels do not shift.
    KitStyle::fill(indicator, chosen ? KitStyle::Ink::primaryDark : KitStyle::Ink::cardFill);
  }
}

void SummaryPage::_showList() {
  if (!_list) return;
  // takeAt() hands the item over to the caller, and deleting a layout item does not delete its
  // widget, so both are released separately. The loop also removes the old stretch, which is added
  // anew below.
  while (QLayoutItem* item = _list->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  QWidget* host = _list->parentWidget();
  for (const SummaryOrder::Ptr& entry : _summaryOrders) _list->addWidget(new SummaryPageOrder(entry, _shownFilter, host));
  // The stretch takes the spare height, so that a few rows stay at the top instead of spreading
  // over the view.
  _list->addStretch(1);
}

void SummaryPage::_showTotals() {
  if (!_totals) return;
  const auto count = [](const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("0"); };
  // Before any report has come there is no amount to show: a dash, never a made-up zero.
  const auto money = [](const std::optional<double>& value) {
    return value ? MathUtils::currencyFormat(*value) : QStringLiteral("-");
  };
  // The names here must equal the object names given to the value labels in build(); a name that
  // finds no label is passed over.
  const QPair<const char*, QString> values[] = {{"SummaryPageTotalOrders", count(_summary.allOrderCount)},
                                                {"SummaryPageTotalPaid", money(_summary.paidAmount)},
                                                {"SummaryPageTotalTips", money(_summary.tipsAmount)},
                                                {"SummaryPageOpenOrders", count(_summary.openOrderCount)}};
  for (const auto& [name, text] : values)
    if (auto* label = _totals->findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
}

// Makes the whole page anew from the members, so it can be run again at any stage of loading. The
// old children are deleted at once, so it must not be called from a signal handler of one of them.
void SummaryPage::build() {
  // The old layout has to go first, because a widget holds one layout and Qt would refuse to
  // install the new column beside it.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // These point into the widgets just deleted. Clearing them lets the early return below leave the
  // page without stale pointers, as _showList(), _showTotals() and listedRows() test for null.
  _tabs.clear();
  _list = nullptr;
  _totals = nullptr;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  HandposHeaderBar::Options bar;
  bar.onBack = [this] { HandposHeaderBar::closePage(this); };
  bar.showClock = bar.showStaff = true;
  column->addWidget(new HandposHeaderBar(std::move(bar), this));
  if (!_firstLoadDone) {
    auto* spinner = new SpinnerRing(
        this, [] { return wi(48); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(4); });
    spinner->setObjectName("SummaryPageLoading");
    column->addWidget(spinner, 1);
    return;
  }

  // 1. The tab bar.
  auto* tabBar = new QWidget(this);
  tabBar->setObjectName("SummaryPageTabBar");
  tabBar->setAutoFillBackground(true);
  KitStyle::fill(tabBar, KitStyle::Ink::cardFill);
  auto* tabs = new QHBoxLayout(tabBar);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(0);
  // The count matches the four labels in kSummaryTabKeys and the four entries of tabStatuses();
  // the index becomes the position passed to _tabOnTap().
  for (int i = 0; i < 4; ++i) {
    auto* cell = new QVBoxLayout;
    cell->setSpacing(0);
    auto* label = new QPushButton(i18n(QString::fromLatin1(kSummaryTabKeys[i])), tabBar);
    label->setObjectName(QStringLiteral("SummaryPageTab%1").arg(i));
    label->setCheckable(true);
    label->setCursor(Qt::PointingHandCursor);
    label->setFixedHeight(hi(46));
    connect(label, &QPushButton::clicked, this, [this, i] { _tabOnTap(i); });
    auto* indicator = new QWidget(tabBar);
    indicator->setFixedHeight(std::max(2, hi(3)));
    indicator->setAutoFillBackground(true);
    cell->addWidget(label);
    cell->addWidget(indicator);
    tabs->addLayout(cell, 1);
    _tabs.append({label, indicator});
  }
  _restyleTabs();
  column->addWidget(tabBar);

  // 2. The view: the list, then the totals.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SummaryPageList");
  // The host follows the width of the viewport, which rows need here as there is no horizontal
  // scroll bar to reach what sticks out.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(scroll->viewport(), QScroller::TouchGesture);
  // The views swipe sideways from tab to tab, as the tab bar's taps do (no wrap at the ends).
  new SummaryPageSwipe(scroll->viewport(), [this](int step) {
    const int next = _tab + step;
    // From the last tab, position 3, a step of +1 gives 4 and is dropped, as is -1 from the first,
    // so no load is started.
    if (next >= 0 && next < SummaryPageFigures::tabStatuses().size()) _tabOnTap(next);
  });
  auto* listHost = new QWidget(scroll);
  _list = new QVBoxLayout(listHost);
  _list->setContentsMargins(0, 0, 0, 0);
  _list->setSpacing(0);
  scroll->setWidget(listHost);
  KitStyle::clearScroll(scroll);
  column->addWidget(scroll, 1);

  auto* totals = new QWidget(this);
  totals->setObjectName("SummaryPageTotals");
  totals->setAutoFillBackground(true);
  KitStyle::fill(totals, KitStyle::Ink::primary);
  auto* rows = new QVBoxLayout(totals);
  rows->setContentsMargins(wi(20), hi(14), wi(20), hi(14));
  rows->setSpacing(hi(6));
  const QPair<const char*, const char*> lines[] = {{"summaryPage.totalOrders", "SummaryPageTotalOrders"},
                                                   {"summaryPage.totalPaid", "SummaryPageTotalPaid"},
                                                   {"pos.summaryPage.totalTip", "SummaryPageTotalTips"},
                                                   {"summaryPage.openOrders", "SummaryPageOpenOrders"}};
  for (const auto& [key, name] : lines) {
    auto* line = new QHBoxLayout;
    auto* label = new QLabel(i18n(QString::fromLatin1(key)) + QStringLiteral(": "), totals);
    auto* value = new QLabel(totals);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* text : {label, value}) {
      text->setFont(_summaryFont(20, QFont::Bold));
      KitStyle::inkText(text, KitStyle::Ink::onPrimary);
    }
    line->addWidget(label, 1);
    line->addWidget(value, 1);
    rows->addLayout(line);
  }
  _totals = totals;
  column->addWidget(totals);
  // The first load ended before these views existed, so its stored result is drawn now. If it
  // failed, the list stays empty, the counts show 0 and the amounts a dash.
  _showList();
  _showTotals();
}

}  // namespace handpos
