/*
 * Turns the report state and the chosen view into two bands of labelled figures, the counts above
 * and the totals below. The static functions decide which figures a view gets and return them as
 * data, without touching a widget; build() reads the report, calls them and places one label per
 * figure. setView() and setMode() store a changed value and run build(), which empties and refills
 * both bands, so _view and _mode are what carries over from one build to the next. The constructor
 * makes the bands and their row layouts once, and build() relies on finding them there.
 */
#include "ui/front_ends/landscape/pages/summary_page/summary_footer/summary_footer.h"

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "providers/summary_report_provider/summary_report.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// A figure the report leaves out counts as zero, so it fails the above-zero tests below and needs
// no test of its own.
qint64 _n(const std::optional<qint64>& value) { return value.value_or(0); }
double _d(const std::optional<double>& value) { return value.value_or(0); }

// The match is exact and case-sensitive. A view that is in no list gets false, so its figure is
// left out.
bool _in(const QString& view, std::initializer_list<const char*> views) {
  for (const char* v : views)
    if (view == QLatin1String(v)) return true;
  return false;
}

// The key is kept untranslated beside the text because build() forms the label's object name from
// it; that name stays the same in every language.
SummaryFooter::Figure _figure(const char* key, const QString& value, bool lightRed = false) {
  const QString k = QString::fromLatin1(key);
  return {k, i18n(k) + ": " + value, lightRed};
}

enum class Tender { any, cash, other };

// An absent list sums to 0. With a cash payout of 10, a card payout of 5 and a deleted cash payout
// of 3, cash gives 10, other gives 5 and any gives 15.
double _payoutSum(const std::optional<QList<Payout>>& payouts, Tender tender) {
  double sum = 0.0;
  for (const Payout& payout : payouts.value_or(QList<Payout>{})) {
    if (payout.isDeleted) continue;
    // A payout without a payment type is not cash and so falls under other. Each kept payout is in
    // exactly one of the two groups, which is why cash and other add up to the total.
    const bool cash = payout.paymentType.value_or(QString()) == u"cash";
    if ((tender == Tender::cash && !cash) || (tender == Tender::other && cash)) continue;
    sum += payout.amount.value_or(0);
  }
  return sum;
}

}  // namespace

// This test names the views that are left out, while the two below name the views that are let in:
// a new view would get the order totals but neither the paid amount nor the tips.
bool SummaryFooter::showOrderTotals(const QString& view, const std::optional<Summary>& summary) {
  return summary && _d(summary->orderTotals) > 0 && view != u"payout" && view != u"void";
}
bool SummaryFooter::showTotalPaid(const QString& view, const std::optional<Summary>& summary) {
  return summary && _d(summary->paidAmount) > 0 && _in(view, {"all", "open", "paid"});
}
bool SummaryFooter::showTotalTip(const QString& view, const std::optional<Summary>& summary) {
  return summary && _d(summary->tipsAmount) > 0 && _in(view, {"all", "open", "paid"});
}

double SummaryFooter::getPayoutCashPaymentAmount(const std::optional<QList<Payout>>& payouts) {
  return _payoutSum(payouts, Tender::cash);
}
double SummaryFooter::getPayoutOtherPaymentAmount(const std::optional<QList<Payout>>& payouts) {
  return _payoutSum(payouts, Tender::other);
}
double SummaryFooter::getPayoutTotal(const std::optional<QList<Payout>>& payouts) {
  return _payoutSum(payouts, Tender::any);
}

QList<SummaryFooter::Figure> SummaryFooter::counts(const QString& view, const QString& mode,
                                                   const std::optional<Summary>& summary,
                                                   const std::optional<QList<Payout>>& payouts) {
  QList<Figure> out;
  // The payout view looks at neither the mode nor the summary, and its count is placed even when
  // it is 0.
  if (view == u"payout") {
    qint64 kept = 0;
    for (const Payout& payout : payouts.value_or(QList<Payout>{}))
      if (!payout.isDeleted) ++kept;
    out.append(_figure("pos.summaryPage.payout.payoutCount", QString::number(kept)));
    return out;
  }
  // An absent summary is read as a default one, so the lines below need no test for it.
  const Summary s = summary.value_or(Summary{});
  // Any mode other than kByStatus falls through to the counts by type. The total has no view test:
  // with 12 orders, 9 closed and 3 open, the view "open" shows the total 12 and the open 3, while
  // "all" shows the closed 9 as well.
  if (mode == kByStatus) {
    if (_n(s.allOrderCount) > 0) out.append(_figure("summaryPage.totalOrders", QString::number(_n(s.allOrderCount))));
    if (_n(s.closeOrderCount) > 0 && _in(view, {"all", "paid"}))
      out.append(_figure("summaryPage.closedOrders", QString::number(_n(s.closeOrderCount))));
    if (_n(s.openOrderCount) > 0 && _in(view, {"all", "open"}))
      out.append(_figure("summaryPage.openOrders", QString::number(_n(s.openOrderCount))));
    if (_n(s.voidOrderCount) > 0 && _in(view, {"all", "void"}))
      out.append(_figure("summaryPage.voidOrders", QString::number(_n(s.voidOrderCount))));
    return out;
  }
  // The dine-in group is always placed, even empty.
  const qint64 table = _n(s.dineInOrderCount);
  // The heading and the bar appear only when both kinds are there. Table 4 and stay 3 give the
  // dine-in heading, the table label with 4, " |", then the orders label with 3; stay 3 alone
  // gives just the orders label and 3, after a leading space.
  const qint64 stay = _n(s.stayOrderCount);
  QString group;
  if (table > 0 && stay > 0) group += i18n("summaryPage.dineInOrderCount");
  if (table > 0) group += " " + i18n("summaryPage.tableOrderCount") + " " + QString::number(table);
  if (table > 0 && stay > 0) group += " |";
  if (stay > 0) group += " " + i18n("summaryPage.orders") + " " + QString::number(stay);
  out.append({QStringLiteral("dineInGroup"), group});
  // These texts put the word for orders between label and number and have no colon, so they do not
  // go through _figure().
  const auto count = [&](const char* labelKey, qint64 n) {
    if (n <= 0) return;
    const QString k = QString::fromLatin1(labelKey);
    out.append({k, i18n(k) + " " + i18n("summaryPage.orders") + " " + QString::number(n)});
  };
  count("summaryPage.barOrderCount", _n(s.barOrderCount));
  count("summaryPage.togoOrderCount", _n(s.togoOrderCount));
  count("summaryPage.pickUpOrderCount", _n(s.pickupOrderCount));
  count("summaryPage.deliveryOrderCount", _n(s.deliveryOrderCount));
  return out;
}

QList<SummaryFooter::Figure> SummaryFooter::totals(const QString& view, const std::optional<Summary>& summary,
                                                   const std::optional<QList<Payout>>& payouts) {
  QList<Figure> out;
  const auto money = [](double amount) { return MathUtils::currencyFormat(amount); };
  // The three payout sums are placed without an above-zero test, so an empty payout list shows
  // three zero amounts.
  if (view == u"payout") {
    out.append(_figure("pos.summaryPage.payout.cashPayment", money(getPayoutCashPaymentAmount(payouts))));
    out.append(_figure("pos.summaryPage.payout.otherPayment", money(getPayoutOtherPaymentAmount(payouts))));
    out.append(_figure("pos.summaryPage.payout.total", money(getPayoutTotal(payouts)), true));
    return out;
  }
  const Summary s = summary.value_or(Summary{});
  // The three show functions are false without a summary, so the default one in s is never shown
  // as a total through them.
  if (showOrderTotals(view, summary)) out.append(_figure("summaryPage.orderTotals", money(_d(s.orderTotals)), true));
  if (showTotalPaid(view, summary)) out.append(_figure("summaryPage.totalPaid", money(_d(s.paidAmount)), true));
  if (showTotalTip(view, summary)) out.append(_figure("pos.summaryPage.totalTip", money(_d(s.tipsAmount)), true));
  if (_d(s.unpaidAmount) > 0 && _in(view, {"all", "open"}))
    out.append(_figure("summaryPage.totalUnpaid", money(_d(s.unpaidAmount))));
  if (_d(s.voidAmount) > 0 && _in(view, {"all", "void"}))
    out.append(_figure("summaryPage.totalVoid", money(_d(s.voidAmount))));
  out.append(_figure("summaryPage.guests", QString::number(_n(s.numberOfGuests))));
  return out;
}

SummaryFooter::SummaryFooter(QString view, QWidget* parent) : PageBase(parent), _view(std::move(view)) {
  setObjectName("SummaryFooter");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _top = new QWidget(this);
  _top->setObjectName("SummaryFooterCounts");
  _top->setAttribute(Qt::WA_StyledBackground);
  // No pointer to the row is kept: a layout made with a widget as its parent is installed on it,
  // and build() fetches it with layout() and an unchecked cast to QHBoxLayout. Another kind of
  // layout here would break that cast.
  new QHBoxLayout(_top);
  _bottom = new QWidget(this);
  _bottom->setObjectName("SummaryFooterTotals");
  _bottom->setAttribute(Qt::WA_StyledBackground);
  new QHBoxLayout(_bottom);
  column->addWidget(_top);
  column->addWidget(_bottom);
  shows({SummaryReport::providerName});
}

void SummaryFooter::setView(const QString& view) {
  // An unchanged value returns early, which spares emptying and refilling both bands.
  if (view == _view) return;
  _view = view;
  build();
}

void SummaryFooter::setMode(const QString& mode) {
  if (mode == _mode) return;
  _mode = mode;
  build();
}

void SummaryFooter::build() {
  const AppTheme theme = ThemeScope::current();
  const SummaryData& state = SummaryReport::read()->state();
  const QFont font = KitStyle::font(theme, spi(24), QFont::Bold);
  KitStyle::frame(_top, {.fill = KitStyle::Ink::primary});
  KitStyle::frame(_bottom, {.fill = KitStyle::Ink::listFill});
  for (QWidget* band : {_top, _bottom}) {
    auto* row = static_cast<QHBoxLayout*>(band->layout());
    LayoutUtils::emptyLater(row);
    row->setContentsMargins(wi(8), hi(4), wi(8), hi(4));
    row->setSpacing(wi(32));
  }
  auto* top = static_cast<QHBoxLayout*>(_top->layout());
  // The payout view has no toggle, but _mode is left alone, so the earlier choice is back when
  // another view is shown.
  if (_view != u"payout") {
    // The toggle between counts by type and by status: the kit's one-of-two buttons on a pill
    // of the card fill, each option as wide as its words need and as high as the band allows.
    const QStringList labels{i18n("summaryPage.displayTypeType"), i18n("summaryPage.displayTypeStatus")};
    const QFont optionFont = KitStyle::font(theme, spi(20), QFont::DemiBold);
    const QFontMetrics metrics(optionFont);
    int optionWidth = 0;
    // Both options take the width of the wider label. With words 60 and 90 pixels wide and wi(6)
    // at 6, each option is 90 + 12 + 8 = 110 wide.
    for (const QString& label : labels) optionWidth = std::max(optionWidth, metrics.horizontalAdvance(label) + 2 * wi(6) + 8);
    const int optionHeight = metrics.height() + 2 * hi(4);
    auto* toggle = new QWidget(_top);
    toggle->setObjectName("SummaryFooterToggle");
    KitStyle::frame(toggle, {.fill = KitStyle::Ink::cardFill, .radius = KitStyle::fitRadius(ri(25), 0, optionHeight + 4)});
    auto* inside = new QHBoxLayout(toggle);
    inside->setContentsMargins(2, 2, 2, 2);
    // The toggle is new at each build, so its selected option has to come from _mode. A tap calls
    // setMode(), which rebuilds the very row the tapped button sits in.
    auto* options = new IndividualToggleButtons(
        labels, [this](int index) { setMode(index == 1 ? kByStatus : kByType); }, KitStyle::ink(KitStyle::Ink::primary), 4,
        {.key = "SummaryFooterModes",
         .selectedIndex = _mode == kByStatus ? 1 : 0,
         .buttonsPerRow = 2,
         .buttonWidth = optionWidth,
         .buttonHeight = optionHeight,
         .buttonRadius = KitStyle::fitRadius(ri(25), 0, optionHeight),
         .buttonBorder = 0,
         .fontSize = spi(20),
         .untoggledForeground = KitStyle::ink(KitStyle::Ink::text)},
        toggle);
    // Index 0 is by type and index 1 by status; the labels, the tap action, the selected index and
    // these names must keep the same order.
    options->button(0)->setObjectName("SummaryFooterMode-" + kByType);
    options->button(1)->setObjectName("SummaryFooterMode-" + kByStatus);
    inside->addWidget(options);
    // The 4 is the 2-pixel margin on both sides, as in the pill's radius above. The width and
    // height are read right after construction, so the buttons must have their size by then.
    toggle->setFixedSize(options->width() + 4, options->height() + 4);
    top->addWidget(toggle, 0, Qt::AlignVCenter);
  }
  // A lightRed figure takes the total ink on either band; the band decides the ink of the others.
  // The closing stretch takes the spare width and keeps the figures together at the left.
  const auto place = [&](QHBoxLayout* row, QWidget* band, const QList<Figure>& figures, bool onPrimary) {
    for (const Figure& figure : figures) {
      auto* label = new QLabel(figure.text, band);
      label->setObjectName("SummaryFooterFigure-" + figure.key);
      label->setFont(font);
      if (figure.lightRed) KitStyle::inkText(label, KitStyle::Ink::totalFigure);
      else if (onPrimary) KitStyle::inkText(label, KitStyle::Ink::onPrimary);
      else KitStyle::inkText(label, KitStyle::Ink::text);
      row->addWidget(label);
    }
    row->addStretch(1);
  };
  place(top, _top, counts(_view, _mode, state.summary, state.payouts), true);
  place(static_cast<QHBoxLayout*>(_bottom->layout()), _bottom, totals(_view, state.summary, state.payouts), false);
}

}  // namespace landscape
