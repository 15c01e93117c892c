/*
 * Shows one card order with its lines, totals, payments and a bar of actions, and runs the print
 * behind one of those actions. Void and tip adjust do no work here: they close the dialog with a
 * selection for whoever opened it. Print leaves the dialog open and starts a coroutine that may
 * outlive it, which is why the print functions are static and work from an id and a guarded widget
 * pointer. The inner print function reports or throws, and the outer one turns either outcome into
 * what the user is told.
 */
#include "ui/front_ends/landscape/widgets/dialogs/card_order_preview_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>

#include "extensions/date_time_extension.h"
#include "services/print_service/print_service.h"
#include "ui/front_ends/landscape/widgets/print_outcome.h"
#include "services/store/payment/card_order_service.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_stamps.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

QString toString(OrderPreviewDialogSelection s) {
  switch (s) {
    case OrderPreviewDialogSelection::NONE: return "OrderPreviewDialogSelection.NONE";
    case OrderPreviewDialogSelection::VOID: return "OrderPreviewDialogSelection.VOID";
    case OrderPreviewDialogSelection::TIP_ADJUST: return "OrderPreviewDialogSelection.TIP_ADJUST";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer; the
  // result is then a null string.
  return {};
}

namespace {
// A thin line in a colour of the theme (`horizontal`: a row divider; else a side line).
QWidget* _cardPreviewLine(QWidget* parent, KitStyle::Ink ink, bool horizontal, int thickness = 1) {
  auto* line = new QWidget(parent);
  line->setObjectName("CardOrderPreviewLine");
  // Only the thickness is fixed; the layout that holds the line stretches it in the other
  // direction.
  if (horizontal) line->setFixedHeight(thickness);
  else line->setFixedWidth(thickness);
  KitStyle::fill(line, ink);
  return line;
}
}  // namespace

// Puts one row per detail, each followed by a divider, into a column that scrolls vertically. The
// rows are built once from the list passed in, so later changes to the order do not show.
CardOrderDetailPreview::CardOrderDetailPreview(const QList<CardOrderDetail::Ptr>& details, bool showQuantity,
                                               int fontWeight, QWidget* parent)
    : QFrame(parent) {
  setObjectName("CardOrderDetailPreview");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* column = new QWidget(scroll);
  column->setObjectName("CardOrderDetailColumn");
  scroll->viewport()->setAutoFillBackground(false);
  auto* lines = new QVBoxLayout(column);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(0);
  int index = 0;
  for (const CardOrderDetail::Ptr& detail : details) {
    if (!detail) continue;
    // The index moves on only for details that are present, so keys have no gaps: a list of A,
    // null, B gives CardOrderDetail0 for A and CardOrderDetail1 for B.
    const QString key = QString("CardOrderDetail%1").arg(index++);
    auto* row = new QWidget(column);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(0);
    // The fixed width keeps the card numbers of all rows starting at the same place, whatever the
    // number of digits in the quantity.
    if (showQuantity) {
      auto* quantity = DialogParts::label(row, key + "Quantity", QString::number(detail->quantity), 16, fontWeight,
                                          KitStyle::Ink::primary, Qt::AlignRight | Qt::AlignVCenter);
      quantity->setFixedWidth(20);
      layout->addWidget(quantity);
      layout->addSpacing(8);
    }
    layout->addWidget(DialogParts::label(row, key + "Card", detail->displayedCardNumber, 16, fontWeight,
                                         KitStyle::Ink::text, Qt::AlignLeft | Qt::AlignVCenter),
                      1);
    layout->addWidget(DialogParts::label(row, key + "Amount", MathUtils::currencyFormat(detail->totalAmount), 16,
                                         fontWeight, KitStyle::Ink::text, Qt::AlignRight | Qt::AlignVCenter));
    lines->addWidget(row);
    lines->addWidget(_cardPreviewLine(column, KitStyle::Ink::hintText, true, 1));
  }
  // The column is resized to fill the view, so this stretch takes the spare height and keeps a
  // short list at the top.
  lines->addStretch(1);
  // QScrollArea::setWidget() switches on the background filling of the widget it takes, so the
  // call that switches it off has to follow this one; made earlier, it would be undone.
  scroll->setWidget(column);
  // The card shows through the list (the scroll area would fill its content).
  column->setAutoFillBackground(false);
  outer->addWidget(scroll);
}

// Problems come back in two ways: a missing lock or order becomes an entry in the report's
// failures, while an exception from a service is held and thrown again at the end.
QCoro::Task<PrintReport> CardOrderPreviewDialog::printCardOrder(QString cardOrderId) {
  std::exception_ptr failure;
  PrintReport report;
  try {
    // The id is used only here. The fetch and the release below take none, so they rely on this
    // call having gone first.
    const CardOrder::Ptr locked = co_await CardOrderService::lockOrder(cardOrderId);
    if (!locked) {
      report.failures.append(PrinterFailure{.message = QStringLiteral("the card order could not be locked")});
    } else {
      const CardOrder::Ptr fetched = co_await CardOrderService::getOrder();
      if (fetched)
        report = co_await PrintService::printCardOrder(*fetched, false, false, false);
      else
        report.failures.append(PrinterFailure{.message = QStringLiteral("the card order could not be read")});
    }
  } catch (...) {
    // C++ does not allow co_await inside a catch handler, so the exception is stored and the
    // release is awaited after the block.
    failure = std::current_exception();
  }
  // The lock is released in every case, so no failed print leaves the card order locked.
  try {
    co_await CardOrderService::unlockOrder();
  } catch (...) {
    // The first failure wins: an error of the release is kept only when locking, fetching and
    // printing threw nothing, so it cannot hide the real cause.
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  co_return report;
}

// The id and the pointer are taken by value because the coroutine goes on after its caller has
// returned; references could dangle after the first wait.
QCoro::Task<> CardOrderPreviewDialog::printAndTell(QString cardOrderId, QPointer<QWidget> context) {
  PrintReport first;
  try {
    first = co_await printCardOrder(cardOrderId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order preview: the card order did not print:" << e.what();
    // An exception is turned into an entry of the report, so a print that threw and a printer that
    // refused go through the same check below.
    first.failures.append(PrinterFailure{.message = QString::fromUtf8(e.what())});
  }
  // The page may have closed during the print. There is then nowhere to show the outcome, but the
  // print and the release have already run.
  if (!context) co_return;
  // The retry repeats the whole sequence of lock, fetch, print and release, since the first
  // attempt has already given up its lock. The lambda holds its own copy of the id.
  const std::function<QCoro::Task<PrintReport>()> again = [cardOrderId]() { return printCardOrder(cardOrderId); };
  const QString document = i18n("pos.print.document.cardOrder");
  QWidget* over = context.data();
  co_await print_outcome::check(over, first, document, again);
}

CardOrderPreviewDialog::CardOrderPreviewDialog(CardOrder cardOrder, QWidget* parent)
    : DialogCard({.key = "CardOrderPreviewDialog", .titleLook = TitleLook::none, .radius = 4, .width = 470}, parent),
      _cardOrder(std::move(cardOrder)) {
  // Refers to the member, not the parameter, whose content has been moved away by now.
  const CardOrder& o = _cardOrder;
  // The header: when and by whom, white on the primary colour.
  auto* header = new QWidget(this);
  header->setObjectName("CardOrderPreviewHeader");
  DialogParts::box(header, KitStyle::Ink::primary, 0, 0, KitStyle::Ink::primary);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(16, 16, 16, 16);
  auto* created = DialogParts::label(header, "CardOrderPreviewCreated",
                                     o.created ? DateTimeExtension::format(o.created->toLocal(), "MM-dd-yyyy hh:mm a") : QString(),
                                     16, QFont::Normal, KitStyle::Ink::onPrimary, Qt::AlignLeft | Qt::AlignVCenter);
  auto* createdBy = DialogParts::label(header, "CardOrderPreviewCreatedBy", o.createdBy, 16, QFont::Normal,
                                       KitStyle::Ink::onPrimary, Qt::AlignRight | Qt::AlignVCenter);
  headerRow->addWidget(created, 1);
  headerRow->addWidget(createdBy, 1);
  body()->addWidget(header);

  auto* sides = new QHBoxLayout;
  sides->setSpacing(0);
  // The body: the lines, then the totals on the primary colour.
  auto* main = new QVBoxLayout;
  main->setSpacing(0);
  // The lines with the paid and void stamps over them.
  auto* linesArea = new QWidget(this);
  // The lines and both stamps share cell 0,0 of the grid, so they overlap instead of sitting side
  // by side. The stamps are created after the lines and therefore lie above them.
  auto* overlay = new QGridLayout(linesArea);
  overlay->setContentsMargins(0, 0, 0, 0);
  auto* lines = new CardOrderDetailPreview(o.detailsList, false, QFont::DemiBold, linesArea);
  lines->setContentsMargins(20, 20, 20, 20);
  lines->setMinimumHeight(160);
  overlay->addWidget(lines, 0, 0);
  // Both stamps are always created, and the status picks the value each gets: "paid" gives 0.9
  // here and 0 to the void stamp, "void" the reverse, and another status 0 to both. The comparison
  // is case-sensitive.
  overlay->addWidget(new PaidStamp(-15, o.orderStatus == "paid" ? 0.9 : 0, linesArea), 0, 0);
  overlay->addWidget(new VoidStamp(15, o.orderStatus == "void" ? 0.9 : 0, o.voidReason, linesArea), 0, 0);
  main->addWidget(linesArea, 1);
  auto* totals = new QWidget(this);
  totals->setObjectName("CardOrderPreviewTotals");
  DialogParts::box(totals, KitStyle::Ink::primary, 0, 0, KitStyle::Ink::primary);
  auto* totalRows = new QVBoxLayout(totals);
  totalRows->setContentsMargins(20, 20, 20, 20);
  totalRows->addWidget(DialogParts::valueRow(totals, "CardOrderPreviewSubtotal", i18n("subTotal"),
                                             MathUtils::currencyFormat(o.subtotalAmount), 16, QFont::Normal,
                                             KitStyle::Ink::onPrimary, 2));
  // An order without tips shows no tips row, so the total then follows the subtotal directly.
  if (o.tipsAmount > 0)
    totalRows->addWidget(DialogParts::valueRow(totals, "CardOrderPreviewTips", i18n("tips"),
                                               MathUtils::currencyFormat(o.tipsAmount), 16, QFont::Normal,
                                               KitStyle::Ink::onPrimary, 2));
  totalRows->addWidget(DialogParts::valueRow(totals, "CardOrderPreviewTotal", i18n("total"),
                                       MathUtils::currencyFormat(o.totalAmount), 20, QFont::DemiBold,
                                       KitStyle::Ink::primaryDark, 2));
  // Numbers the rows so that several payments of the same kind still get distinct keys, from
  // CardOrderPreviewPayment0 upwards.
  int paymentIndex = 0;
  for (const PaymentDetail& payment : o.paymentList)
    totalRows->addWidget(DialogParts::valueRow(totals, QString("CardOrderPreviewPayment%1").arg(paymentIndex++),
                                               payment.getPaymentName(), MathUtils::currencyFormat(payment.paidAmount),
                                               16, QFont::Normal, KitStyle::Ink::onPrimary, 2));
  main->addWidget(totals);
  sides->addLayout(main, 1);

  // The side bar.
  sides->addWidget(_cardPreviewLine(this, KitStyle::Ink::primary, false, 1));
  auto* bar = new QVBoxLayout;
  bar->setSpacing(0);
  const bool paid = o.orderStatus == "paid";
  // An order without a creation time counts as not recent, which also keeps the void button away.
  const bool recent = o.created && DateTimeExtension::isWithinHours(*o.created, Clock::instance().now());
  // Appends a button and a divider under it, so the order of the calls below is the order in the
  // bar. It captures the local layout pointer by value and is used only during construction.
  const auto addButton = [this, bar](const QString& key, char32_t glyph, const QString& text, std::function<void()> act) {
    bar->addWidget(new BrelmIconTextButton({.key = key,
                                            .icon = glyph,
                                            .onPressed = std::move(act),
                                            .iconFontSize = 28,
                                            .text = text,
                                            .textFontSize = 14,
                                            .width = 80,
                                            .height = 80,
                                            .borderRadius = 0,
                                            .borderWidth = 0,
                                            .iconInk = KitStyle::Ink::strongText,
                                            .textInk = KitStyle::Ink::strongText,
                                            .foregroundInk = KitStyle::Ink::strongText},
                                           this));
    bar->addWidget(_cardPreviewLine(this, KitStyle::Ink::primary, true, 1));
  };
  // Void needs both a paid order and a recent one, while tip adjust further down needs only a paid
  // one: an older paid order offers print and tip adjust.
  if (paid && recent)
    addButton("CardOrderPreviewVoid", char32_t(62227), i18n("void"),
              [this] { closeDialog(this, QVariant::fromValue(OrderPreviewDialogSelection::VOID)); });
  // Copied out of the order so that the print handler needs nothing from the dialog's members.
  const QString id = o.id.value_or(QString());
  QPointer<QWidget> self(this);
  addButton("CardOrderPreviewPrint", char32_t(62165), i18n("print"), [id, self] {
    // Runs on when the dialog closes meanwhile: the release must still go out. A failure is said
    // over the page under the dialog.
    QPointer<QWidget> context(self ? self->parentWidget() : nullptr);
    // The parent is preferred as the place for messages because it can outlast this dialog;
    // without a parent the dialog itself is used. The print is spawned with nullptr, not with the
    // dialog as in a task tied to it.
    spawn(printAndTell(id, context ? context : self), nullptr);
  });
  // The selection travels in a QVariant, so the opener has to read it back as
  // OrderPreviewDialogSelection.
  if (paid)
    addButton("CardOrderPreviewTipAdjust", char32_t(62149), i18n("tipAdjustAbv"),
              [this] { closeDialog(this, QVariant::fromValue(OrderPreviewDialogSelection::TIP_ADJUST)); });
  bar->addStretch(1);
  sides->addLayout(bar);
  body()->addLayout(sides);
}

}  // namespace landscape
