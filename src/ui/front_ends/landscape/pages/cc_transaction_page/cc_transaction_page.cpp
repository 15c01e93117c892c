/*
 * Shows the store's card transactions behind a progress indicator, and makes sure a tip typed on
 * the selected row is stored when the page goes. The body first sends the kept refunds and voids,
 * then loads the open transactions, and only then swaps the indicator for the header, list and
 * action panel. Picking a day, searching and clearing the search each go through the shared
 * CcTransaction holder, not through the widgets. The coroutines can outlive the widget, so those
 * that touch its members after waiting check first that it is still there.
 */
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "providers/cc_transaction_provider/cc_transaction.h"
#include "services/store/payment/credit_card_service.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_action.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_list.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

CcTransactionBody::CcTransactionBody(QWidget* parent) : QWidget(parent) {
  setObjectName("CcTransactionBody");
  // The selection lives as long as the page.
  _selectionWatch = Providers::watch(SelectedCcTransaction::providerName, this, [] {});
  _stack = new QStackedLayout(this);
  _stack->setContentsMargins(0, 0, 0, 0);

  // Goes into the stack first, as index 0, so the spinner is what shows until _firstLoad switches
  // to index 1. Adding the pages in another order would break that switch.
  auto* waiting = new QWidget(this);
  auto* waitingColumn = new QVBoxLayout(waiting);
  auto* ring = new SpinnerRing(
      waiting, [] { return 40; }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return 4; });
  ring->setObjectName("CcTransactionLoading");
  ring->setFixedSize(48, 48);
  waitingColumn->addWidget(ring, 0, Qt::AlignCenter);
  _stack->addWidget(waiting);

  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QWidget(content);
  header->setObjectName("CcTransactionHeader");
  header->setFixedHeight(60);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(16, 0, 16, 0);
  auto* title = new QLabel(header);
  title->setObjectName("CcTransactionTitle");
  headerRow->addWidget(title);
  headerRow->addStretch();
  PopOverDatePicker::Options dateOptions;
  dateOptions.key = QStringLiteral("CcTransactionDate");
  dateOptions.placeholder = i18n("pos.ccTransaction.open");
  dateOptions.showArrowNavigation = true;
  dateOptions.showClearButton = true;
  dateOptions.clearButtonText = i18n("pos.ccTransaction.open");
  dateOptions.backgroundInk = KitStyle::Ink::cardFill;
  dateOptions.placeholderInk = KitStyle::Ink::primary;
  dateOptions.foregroundInk = KitStyle::Ink::primary;
  _picker = new PopOverDatePicker(
      std::nullopt, [this](std::optional<DateTime> day) { spawn(_load(day), this); }, dateOptions, header);
  headerRow->addWidget(_picker);
  headerRow->addSpacing(10);
  _searchBox = new QPushButton(header);
  _searchBox->setObjectName("CcTransactionSearch");
  _searchBox->setFixedSize(200, 36);
  _searchBox->setCursor(Qt::PointingHandCursor);
  connect(_searchBox, &QPushButton::clicked, this, [this] { spawn(_openSearch(), this); });
  headerRow->addWidget(_searchBox);
  column->addWidget(header);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _list = new CcTransactionList(content);
  row->addWidget(_list, 1);
  _action = new CcTransactionAction(content);
  row->addWidget(_action);
  column->addLayout(row, 1);
  _stack->addWidget(content);

  // Runs once below and again on each screen change that ScreenWatch reports, so fonts, colours
  // and translated texts are set here and not where the widgets are made.
  auto restyle = [this, title] {
    const AppTheme theme = ThemeScope::current();
    title->setText(i18n("ccTransactionPage.ccTransactions"));
    title->setFont(KitStyle::boldFont(theme, 22));
    KitStyle::inkText(title, KitStyle::Ink::text);
    _searchBox->setFont(KitStyle::font(theme, 16));
    KitStyle::frame(_searchBox, {.fill = KitStyle::Ink::cardFill,
                                 .border = KitStyle::Ink::primary,
                                 .radius = ThemeScope::metrics().fieldRadius,
                                 .text = KitStyle::Ink::text});
    _showSearchText();
  };
  ScreenWatch::follow(this, {}, restyle);
  restyle();
  // Started last, since the task uses the stack and its content page, which must exist by then.
  spawn(_firstLoad(), this);
}

// Covers a page destroyed without a hide event that stored the tip; _tipStored keeps the two paths
// from storing it twice.
CcTransactionBody::~CcTransactionBody() { _storeTypedTip(); }

void CcTransactionBody::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Hidden because its route left the navigator (or the navigator went): the page is going.
  Route* route = Navigator::routeOf(this);
  // A hide while the route is still active is only temporary, so the tip stays unsaved and can
  // still be edited.
  if (!route || !route->isActive()) _storeTypedTip();
}

void CcTransactionBody::_storeTypedTip() {
  // A tip typed on the selected transaction is stored as the page goes (once); the list is not
  // refreshed.
  if (_tipStored) return;
  // Set before the checks below, so the first call settles the matter even when it finds nothing
  // selected.
  _tipStored = true;
  // The selection provider may already be gone when the page is torn down, and then there is no
  // tip to read.
  if (!Providers::exists(SelectedCcTransaction::providerName)) return;
  const std::optional<CcTransactionResponse> chosen = SelectedCcTransaction::read()->state();
  if (!chosen) return;
  const std::shared_ptr<CcTransaction> holder = CcTransaction::read();
  // Bound to the holder and not to this widget, which may be in its destructor and could not carry
  // a task that is still running.
  spawn(holder->setTipAmount(chosen->tipAmount, false), holder.get());
}

// Failures pass through to the caller; _firstLoad and _load each catch them in their own way.
QCoro::Task<QList<CcTransactionResponse>> CcTransactionBody::getTransactions(std::optional<DateTime> day) {
  const std::shared_ptr<CcTransaction> holder = CcTransaction::read();
  co_return co_await holder->getTransactions(day);
}

QCoro::Task<> CcTransactionBody::_firstLoad() {
  // Becomes null if the page is destroyed during a wait, so it is tested after each co_await
  // before a member is used.
  QPointer<CcTransactionBody> self(this);
  // Refunds the terminal made and the store server did not record go again first, so that the
  // list shows them.
  co_await CreditCardService::sendKeptRefunds();
  if (!self) co_return;
  // So do voids the terminals made whose record the store did not take.
  const std::shared_ptr<CcTransaction> voids = CcTransaction::read();
  co_await voids->sendKeptVoids();
  if (!self) co_return;
  try {
    co_await getTransactions(std::nullopt);
  } catch (const std::exception& e) {
    // The indicator stays; the store-server client has shown its failure.
    qCWarning(lcUi) << "card transactions: the open transactions did not load:" << e.what();
    co_return;
  }
  if (!self) co_return;
  // Reached only after a successful load; a failure returned above and left the spinner in place.
  _loaded = true;
  _stack->setCurrentIndex(1);
}

// Touches no member once the wait is over, so unlike _firstLoad it needs no QPointer.
QCoro::Task<> CcTransactionBody::_load(std::optional<DateTime> day) {
  try {
    co_await getTransactions(day);
  } catch (const std::exception& e) {
    // The list stays as it was.
    qCWarning(lcUi) << "card transactions: the list did not load:" << e.what();
  }
}

QCoro::Task<> CcTransactionBody::_openSearch() {
  QPointer<CcTransactionBody> self(this);
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.ccTransaction.searchInvoice");
  asked.inputType = QStringLiteral("text");
  const QVariant answer =
      co_await nav->showDialog(new NumberInputPopup(std::move(asked)), DialogOptions().named("searchInvoice"));
  if (!self) co_return;
  // A dialog closed without an answer counts as clearing the search. An answer that is valid but
  // empty text still goes to the search branch.
  if (!answer.isValid() || answer.isNull()) {
    searchFinished(std::nullopt);
  } else {
    searchFinished(answer.toString());
  }
}

void CcTransactionBody::searchFinished(std::optional<QString> text) {
  if (!text) {
    _search.clear();
    _showSearchText();
    const std::shared_ptr<CcTransaction> holder = CcTransaction::read();
    // The holder is passed as a parameter and not captured: a coroutine keeps its parameters in
    // its own frame, while captures would die with the temporary lambda as soon as this statement
    // ends.
    spawn(
        [](std::shared_ptr<CcTransaction> h) -> QCoro::Task<> {
          try {
            co_await h->reloadTransactions();
          } catch (const std::exception& e) {
            qCWarning(lcUi) << "card transactions: the list did not reload:" << e.what();
          }
        }(holder),
        this);
    return;
  }
  _search = *text;
  _showSearchText();
  CcTransaction::read()->searchByInvoiceNumber(_search);
}

void CcTransactionBody::_showSearchText() {
  // With no search text the button shows its prompt, so clearing _search is enough to bring the
  // prompt back.
  _searchBox->setText(_search.isEmpty() ? i18n("ccTransactionPage.searchInvoice") : _search);
}

CcTransactionPage::CcTransactionPage(QWidget* parent) : PageBase(parent) {
  setObjectName("CcTransactionPage");
  _body = new CcTransactionBody;
  _frame = new PosMainContent({.body = _body, .padding = QMargins(0, 8, 0, 0)}, this);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(_frame);
  // Language, scale and theme are switched off here because the body restyles itself through
  // ScreenWatch.
  shows({}, {.language = false, .scale = false, .theme = false});
}

void CcTransactionPage::build() {}

}  // namespace landscape
