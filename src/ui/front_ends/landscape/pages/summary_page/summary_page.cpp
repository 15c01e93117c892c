/*
 * Loads the sales report behind a progress ring and then shows either the report or a failure with
 * a Retry button. The ring, the failure and the report share one column, and each change of state
 * clears the ring or the failure before adding its own widgets. Once the report is shown, the
 * filter drives the page: a change of view swaps the table if needed and is passed on to the
 * footer. Printing works from the report's state and the selected employees, not from the widgets.
 */
#include "ui/front_ends/landscape/pages/summary_page/summary_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "providers/summary_report_provider/summary_report.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_footer/summary_footer.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_header/summary_header.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_order_list.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_payout_list.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_table_parts.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/print_outcome.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

// Two or more entries give "Multiple" even when they are equal: {"cash", "cash"} is not reported
// as "Cash". Codes are compared exactly, and one that is not listed is shown with its first letter
// upper-cased, so "check" gives "Check". An empty list gives an empty text.
QString SummaryPage::getPaymentType(const QList<QString>& payments) {
  if (payments.isEmpty()) return {};
  if (payments.size() >= 2) return QStringLiteral("Multiple");
  const QString& code = payments.first();
  if (code == u"membership") return QStringLiteral("Loyalty");
  if (code == u"cash") return QStringLiteral("Cash");
  if (code == u"credit") return QStringLiteral("Credit Card");
  if (code == u"gift card") return QStringLiteral("Gift Card");
  if (code == u"coupon") return QStringLiteral("coupon");
  if (code == u"house account") return QStringLiteral("House Account");
  if (code == u"voucher") return QStringLiteral("Voucher");
  if (code == u"certificate") return QStringLiteral("Gift-Certificate");
  return SummaryTableParts::capitalized(code);
}

PrintOrderSummaryReq SummaryPage::printRequest(const SummaryData& data, const QList<QString>& servers) {
  // The lines come in the table's order.
  SummaryData shown = data;
  // A report without orders skips the sort and is still turned into a request.
  if (shown.orders) SummaryOrderList::sortByOrderNumberText(*shown.orders);
  return PrintOrderSummaryReq::fromSummaryData(shown, servers, &SummaryPage::getPaymentType);
}

SummaryPage::SummaryPage(QWidget* parent) : PageBase(parent) {
  setObjectName("SummaryPage");
  _filter = new SummaryDisplayFilter(this);
  _body = new QWidget;
  _body->setObjectName("SummaryPageBody");
  _column = new QVBoxLayout(_body);
  _column->setContentsMargins(0, 0, 0, 0);
  _column->setSpacing(0);
  _showProgress();

  _frame = new PosMainContent({.body = _body, .padding = QMargins(0, hi(8), 0, 0)}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // The header, the lists and the footer follow the report, the language, the scale and the
  // theme themselves; the page builds only the failure of a load again (build).
  shows({});
  // The load starts once the page is on screen, on the next turn of the event loop.
  QMetaObject::invokeMethod(this, [this] { spawn(_load(), this); }, Qt::QueuedConnection);
}

void SummaryPage::build() {
  // The kept message is passed back in, so the panel is made afresh with the current language,
  // theme and scale.
  if (_failure) _showFailure(_failureMessage);
}

QCoro::Task<> SummaryPage::_load() {
  QPointer<SummaryPage> self(this);
  // The failure leaves the try block as text because co_await is not allowed inside a catch
  // handler. Empty means success, which is why an exception with an empty what() is given the text
  // "error".
  QString failure;
  try {
    co_await SummaryReport::read()->loadReport();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "summary: the report did not load:" << e.what();
    failure = QString::fromUtf8(e.what());
    if (failure.isEmpty()) failure = QStringLiteral("error");
  } catch (...) {
    qCWarning(lcUi) << "summary: the report did not load";
    failure = QStringLiteral("error");
  }
  // The page may have been closed while the report loaded, so no member is touched before this
  // check.
  if (!self) co_return;
  if (failure.isEmpty()) {
    _showBody();
    co_return;
  }
  // The ring stops on every failure: the page says what went wrong and offers the load again.
  _showFailure(failure);
  const QString message = i18n("summaryPage.loadFailed") + "\n" + failure;
  co_await FailedAlert::show(this, message);
}

// Empties the column of the ring or the failure, and does nothing for a part that is not there.
// Deletion is deferred because a tap on Retry leads here while that button, a child of the
// failure, is still running its handler. Setting the pointers to null makes isLoading() false and
// stops build() from showing the failure again.
void SummaryPage::_clearState() {
  for (QWidget** part : {&_progress, &_failure}) {
    if (!*part) continue;
    _column->removeWidget(*part);
    (*part)->hide();
    (*part)->deleteLater();
    *part = nullptr;
  }
}

void SummaryPage::_showProgress() {
  _clearState();
  _progress = new SpinnerRing(
      _body, [] { return wi(80); }, [] { return AppTheme::color(ThemeScope::current().primaryColor); },
      [] { return wi(8); });
  _progress->setObjectName("SummaryPageProgress");
  // The stretch of 1 lets the ring's widget take the whole height of the column.
  _column->addWidget(_progress, 1);
}

void SummaryPage::_showFailure(const QString& message) {
  _clearState();
  _failureMessage = message;
  const AppTheme theme = ThemeScope::current();
  _failure = new QWidget(_body);
  _failure->setObjectName("SummaryPageLoadFailed");
  auto* column = new QVBoxLayout(_failure);
  column->setSpacing(hi(16));
  column->addStretch(1);
  auto* title = new QLabel(i18n("summaryPage.loadFailed"), _failure);
  title->setObjectName("SummaryPageLoadFailedTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setWordWrap(true);
  title->setFont(KitStyle::boldFont(theme, spi(30)));
  KitStyle::inkText(title, KitStyle::Ink::danger);
  column->addWidget(title);
  auto* detail = new QLabel(message, _failure);
  detail->setObjectName("SummaryPageLoadFailedMessage");
  detail->setAlignment(Qt::AlignCenter);
  detail->setWordWrap(true);
  detail->setFont(KitStyle::font(theme, spi(22)));
  KitStyle::inkText(detail, KitStyle::Ink::secondaryText);
  column->addWidget(detail);
  auto* retry = new Button({.key = QStringLiteral("SummaryPageRetry"), .height = hi(72), .width = wi(240),
                            .onPressed = [this] { _retry(); }, .radius = 8, .text = i18n("pos.fetchDataErrorPopup.retry"),
                            .fontSize = spi(26), .fontWeight = QFont::Bold,
                            .backgroundInk = KitStyle::Ink::primary, .textInk = KitStyle::Ink::onPrimary},
                           _failure);
  column->addWidget(retry, 0, Qt::AlignHCenter);
  column->addStretch(1);
  _column->addWidget(_failure, 1);
}

void SummaryPage::_retry() {
  // One load at a time: the failure (and its button) goes as the ring comes back.
  if (_progress || _loaded) return;
  _showProgress();
  // The ring was created just above, so a second tap that arrives before this queued load starts
  // already finds _progress set and returns.
  QMetaObject::invokeMethod(this, [this] { spawn(_load(), this); }, Qt::QueuedConnection);
}

// Runs after a successful load and builds the report's parts. The order matters: the header takes
// index 0, _showTable inserts at index 1, and the footer is added to the column after that, so it
// ends up at the bottom. The filter is connected last, when the footer its handler uses exists.
void SummaryPage::_showBody() {
  _loaded = true;
  _clearState();
  _header = new SummaryHeader(_filter, [this] { onPrint(); }, _body);
  _column->addWidget(_header);
  _footer = new SummaryFooter(_filter->value(), _body);
  _showTable();
  _column->addWidget(_footer);
  connect(_filter, &SummaryDisplayFilter::changed, this, [this](const QString& view) {
    _showTable();
    _footer->setView(view);
  });
}

void SummaryPage::_showTable() {
  const bool payout = _filter->value() == SummaryDisplayFilter::kPayout;
  // The table is kept when its kind already fits the view. Going from one order view to another
  // gives false == false and returns; going from orders to payouts gives false == true and builds
  // a new table.
  if (_table && (qobject_cast<SummaryPayoutList*>(_table) != nullptr) == payout) return;
  if (_table) {
    _column->removeWidget(_table);
    // Hidden at once: until it is deleted it must not show under the new table.
    _table->hide();
    _table->deleteLater();
  }
  _table = payout ? static_cast<QWidget*>(new SummaryPayoutList(_body)) : new SummaryOrderList(_body);
  _column->insertWidget(1, _table, 1);
}

void SummaryPage::onPrint() {
  // The action is created at the first print and reused afterwards; until then isPrinting() is
  // false.
  if (!_printAction) {
    _printAction = new GuardedAction(this, {.name = QStringLiteral("SummaryPrint"),
                                            .work = [this](GuardedRun&) { return _print(); },
                                            .mask = false});
  }
  _printAction->trigger();
}

bool SummaryPage::isPrinting() const { return _printAction && _printAction->isRunning(); }

QCoro::Task<ActionAnswer> SummaryPage::_print() {
  QPointer<SummaryPage> self(this);
  const std::shared_ptr<SummaryReport> report = SummaryReport::read();
  // The request is fixed before the first wait. Printing again therefore sends the same content,
  // even if the report or the employee filter has changed in the meantime.
  const PrintOrderSummaryReq request = printRequest(report->state(), SummaryServerFilter::read()->state());
  PrintReport first;
  try {
    first = co_await PrinterService::printSummary(request);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "summary: the report did not print:" << e.what();
    // An exception is turned into a printer failure, so the check below handles it the same way as
    // a failure reported by the service.
    first.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
  }
  if (!self) co_return ActionAnswer::dropped();
  const std::function<QCoro::Task<PrintReport>()> again = [request]() { return PrinterService::printSummary(request); };
  const QString document = i18n("pos.print.document.summary");
  co_await print_outcome::check(this, first, document, again);
  co_return ActionAnswer::accepted();
}

}  // namespace landscape
