/*
 * Lets the cashier say how many of each certificate a guest hands over and sends the chosen ones
 * to the store server as a payment. The constructor draws an empty table, then starts the fetch,
 * whose answer fills _certificates and draws the table again. The quantities live only inside
 * those records, under "qty": the number dialog and the clear button write them there by id, and
 * _showList then redraws both the rows and the total from the same list. OK turns the list into
 * one id per unit at the moment of the press, and a payment that went through takes the pane's
 * payAndClose road.
 */
#include "ui/front_ends/landscape/pages/payment_page/views/certificate_view.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/cloud_service.h"
#include "ui/front_ends/landscape/pages/payment_page/views/tender_view_parts.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Records come from the cloud as loose JSON, so a missing key, a text or a null reads as 0 instead
// of throwing. A number with a fraction loses it: 2.9 gives 2.
qint64 _certificateInt(const Json& record, const char* key) {
  if (!record.is_object() || !record.contains(key)) return 0;
  const Json& v = record[key];
  if (v.is_number_integer()) return v.get<qint64>();
  if (v.is_number()) return qint64(v.get<double>());
  return 0;
}

// The amount of one unit. A record without a numeric "amt" counts as 0, so it adds nothing to the
// total but can still be drawn.
double _certificateAmount(const Json& record) {
  if (!record.is_object() || !record.contains("amt") || !record["amt"].is_number()) return 0;
  return record["amt"].get<double>();
}

// The type is checked first because get<std::string>() throws on a value that is not a string;
// such a record gets an empty name chip.
QString _certificateName(const Json& record) {
  if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) return QString();
  return QString::fromStdString(record["name"].get<std::string>());
}

}  // namespace

CertificateView::CertificateView(const Order& order, PaymentPageRight::TenderViewActions actions, QWidget* parent)
    : QWidget(parent), _order(order), _actions(std::move(actions)) {
  setObjectName("PaymentCertificateView");
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(16));
  column->addWidget(TenderViewParts::titleRow(this, "CertificateView", i18n("payment.certificatePage.certificatePayment"),
                                              [close = _actions.close] {
                                                if (close) close();
                                              }));
  column->addWidget(TenderViewParts::amountLine(this, "CertificateViewAmountDue",
                                                i18n("payment.certificatePage.amountDue"), _order.balanceAmount));
  // The line starts at 0 and its amount label is looked up by object name, since _showList
  // rewrites that label after each change of quantity. If the name given here and the suffix in
  // the lookup drift apart, _total is null and the total stays at its first text.
  QWidget* totalLine = TenderViewParts::amountLine(this, "CertificateViewTotal",
                                                   i18n("payment.certificatePage.certificateAmount"), 0);
  _total = totalLine->findChild<QLabel*>("CertificateViewTotalAmount");
  auto* okRow = new QHBoxLayout();
  okRow->addWidget(totalLine, 1);
  auto* ok = new Button({.key = "CertificateOkButton",
                               .height = std::max(hi(80), 30),
                               .width = std::max(wi(200), 60),
                               .onPressed = [] {},  // the guarded action below takes the click
                               .radius = 6,
                               .noBorder = true,
                               .text = QStringLiteral("OK"),
                               .fontSize = spi(30),
                               .fontWeight = QFont::Bold,
                               .backgroundInk = KitStyle::Ink::primaryDark},
                              this);
  okRow->addWidget(ok);
  // The guarded action belongs to the pane and can outlive this drawing of the view, so its work
  // holds a QPointer and not a bare this.
  QPointer<CertificateView> self(this);
  TenderViewParts::guardPayment(
      _actions, this, ok,
      {.name = "CertificatePay",
       .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
         // The ids are gathered when the work runs, not when the button is built, so they carry
         // the latest quantities. With no view or no quantity the list is empty and nothing is
         // sent. The lambda is a plain function that hands on the task of storeAnswer, so no
         // suspended code here goes back to the view.
         const QList<qint64> ids = self ? certificateIds(self->_certificates) : QList<qint64>();
         if (ids.isEmpty()) return TenderViewParts::nothingAsked();
         // A refusal leaves the panel open with its quantities.
         return TenderViewParts::storeAnswer(TakingOrder::read()->payCertificate(ids), QStringLiteral("certificates"));
       },
       .onAccepted = TenderViewParts::road(_actions.payAndClose)});
  column->addLayout(okRow);

  QWidget* frame = TenderViewParts::box(this, "CertificateViewBox");
  auto* inner = new QVBoxLayout(frame);
  inner->setContentsMargins(wi(16), hi(16), wi(16), hi(16));
  auto* scroll = new QScrollArea(frame);
  scroll->setObjectName("CertificateViewScroll");
  scroll->setWidgetResizable(true);
  KitStyle::filledScroll(scroll);
  _rows = new QWidget(scroll);
  _rows->setObjectName("CertificateViewRows");
  scroll->setWidget(_rows);
  inner->addWidget(scroll);
  column->addWidget(frame, 1);
  // Drawn once before the fetch, so the total and the empty grid are in place while the cloud is
  // still answering, and also when it fails.
  _showList();
  (void)theme;
  // Comes last because the fetch ends in _showList, which needs _total and _rows to be set.
  spawn(_getCertificates(), this);
}

// Expands quantities into units: {id 7, qty 2} and {id 9, qty 1} give [7, 7, 9]. A quantity of 0
// or below adds nothing, because the loop runs only while n is above 0.
QList<qint64> CertificateView::certificateIds(const QList<Json>& certificates) {
  QList<qint64> ids;
  for (const Json& record : certificates) {
    const qint64 id = _certificateInt(record, "id");
    for (qint64 n = _certificateInt(record, "qty"); n > 0; --n) ids.append(id);
  }
  return ids;
}

// Two certificates of 25 and one of 10 give 2 × 25 + 1 × 10 = 60. Records whose quantity was never
// set count as 0, so a freshly fetched list totals 0.
double CertificateView::certificateTotal(const QList<Json>& certificates) {
  double total = 0;
  for (const Json& record : certificates) total += double(_certificateInt(record, "qty")) * _certificateAmount(record);
  return total;
}

// Changes the first record with that id and stops there. The is_object check comes before the
// write because _certificateInt answers 0 for a record that is no object, which would otherwise
// match an id of 0 and then be indexed by key.
bool CertificateView::setQuantity(QList<Json>& certificates, qint64 id, qint64 quantity) {
  for (Json& record : certificates) {
    if (record.is_object() && _certificateInt(record, "id") == id) {
      // Adds the key when the record has none yet, which is the case until the first entry.
      record["qty"] = quantity;
      return true;
    }
  }
  return false;
}

// Fetches into a local list and touches the view only after the wait. The caller gets the list
// either way, empty after a failure.
QCoro::Task<QList<Json>> CertificateView::_getCertificates() {
  QPointer<CertificateView> self(this);
  QList<Json> list;
  try {
    const CloudService cloud;
    list = co_await cloud.getCertificates();
  } catch (const std::exception& e) {
    // The table stays empty; the view shows no message of its own.
    qCWarning(lcUi) << "certificates: not fetched:" << e.what();
  }
  // The view may have been redrawn away while the cloud answered; past this point members are
  // used, so the check must stay ahead of them.
  if (!self) co_return list;
  // Replaces the records as a whole, and with them any quantities they held.
  _certificates = list;
  _showList();
  co_return list;
}

// Takes the record by value: the coroutine keeps its own copy while the dialog is open, when the
// button that passed it may already be gone.
QCoro::Task<> CertificateView::_inputQuantityDialog(Json certificate) {
  QPointer<CertificateView> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("enterQuantity");
  asked.inputType = QStringLiteral("int");
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().named("certificateQuantity"));
  // A dialog closed without an answer leaves the quantity as it was, which differs from an answer
  // that is no whole number: that one sets 0 below.
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  bool ok = false;
  qint64 quantity = answer.toLongLong(&ok);
  if (!ok) quantity = 0;
  // The record is found again by id in the current list, because the copy taken at the press is
  // not the one that counts for the total. The table is redrawn only when a record matched.
  if (setQuantity(_certificates, _certificateInt(certificate, "id"), quantity)) _showList();
}

void CertificateView::_clearOnClicked(const Json& certificate) {
  if (setQuantity(_certificates, _certificateInt(certificate, "id"), 0)) _showList();
}

// Rebuilds the whole table from _certificates; no row is updated in place, so each change of the
// list must end here to be seen.
void CertificateView::_showList() {
  if (_total) _total->setText(MathUtils::currencyFormat(certificateTotal(_certificates)));
  if (!_rows) return;
  // Qt does not install a second layout on a widget that still has one, so the old grid has to be
  // deleted before the new one is made.
  if (QLayout* old = _rows->layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  const AppTheme theme = ThemeScope::current();
  auto* grid = new QGridLayout(_rows);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(wi(16));
  grid->setVerticalSpacing(hi(12));
  const int rowHeight = std::max(hi(72), 28);
  for (qsizetype i = 0; i < _certificates.size(); ++i) {
    // Copied so that the button callbacks below can hold it by value; they use only its id, so an
    // outdated "qty" in the copy does no harm.
    const Json record = _certificates[i];
    const int row = int(i);
    const QString n = QString::number(i);
    auto* chip = new QLabel(_certificateName(record), _rows);
    chip->setObjectName("CertificateName-" + n);
    chip->setAlignment(Qt::AlignCenter);
    chip->setFixedHeight(rowHeight);
    chip->setFont(KitStyle::boldFont(theme, spi(26)));
    KitStyle::paintedFrame(chip, {.fill = KitStyle::Ink::primaryLight, .radius = 6, .text = KitStyle::Ink::primaryDark});
    grid->addWidget(chip, row, 0);
    auto* amount = new QLabel(MathUtils::currencyFormat(_certificateAmount(record)), _rows);
    amount->setObjectName("CertificateAmount-" + n);
    amount->setFont(KitStyle::font(theme, spi(26)));
    KitStyle::inkText(amount, KitStyle::Ink::text);
    grid->addWidget(amount, row, 1);
    auto* times = new QLabel(QStringLiteral("X"), _rows);
    times->setFont(KitStyle::font(theme, spi(26)));
    KitStyle::inkText(times, KitStyle::Ink::secondaryText);
    grid->addWidget(times, row, 2);
    grid->addWidget(new Button({.key = "CertificateQuantity-" + n,
                                .height = rowHeight,
                                .width = std::max(wi(120), 40),
                                .onPressed = [this, record] { spawn(_inputQuantityDialog(record), this); },
                                .radius = 6,
                                .elevation = 0,
                                .text = QString::number(_certificateInt(record, "qty")),
                                .fontSize = spi(26),
                                .backgroundInk = KitStyle::Ink::cardFill,
                                .borderInk = KitStyle::Ink::primary,
                                .textInk = KitStyle::Ink::text},
                               _rows),
                    row, 3);
    grid->addWidget(new Button({.key = "CertificateClear-" + n,
                                .height = rowHeight,
                                .onPressed = [this, record] { _clearOnClicked(record); },
                                .backgroundColor = Qt::transparent,
                                .noBorder = true,
                                .elevation = 0,
                                .text = i18n("payment.certificatePage.clear"),
                                .fontSize = spi(26),
                                .textInk = KitStyle::Ink::primary},
                               _rows),
                    row, 4);
  }
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  // The row after the last one takes the spare height and keeps the rows at the top: with 3
  // certificates that is row 3, with none it is row 0.
  grid->setRowStretch(int(_certificates.size()), 1);
}

}  // namespace landscape
