#pragma once

#include <QPointer>

#include "services/store/printer/printer_service.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QString>

#include "models/card_order/card_order.h"
#include "ui/shared_widgets/dialog_card.h"

namespace landscape {

// What the cashier asked for from a card order's preview; the history page does the work.
enum class OrderPreviewDialogSelection { NONE, VOID, TIP_ADJUST };
// "OrderPreviewDialogSelection.VOID" …
QString toString(OrderPreviewDialogSelection selection);

// The lines of a card order: card number and value, with the quantity in front when asked.
class CardOrderDetailPreview : public QFrame {
  Q_OBJECT
 public:
  CardOrderDetailPreview(const QList<CardOrderDetail::Ptr>& details, bool showQuantity, int fontWeight,
                         QWidget* parent = nullptr);
};

// One card order as a receipt-like preview with a side bar: print (stays open), void and tip
// adjust (each closes with its selection). Printing locks the card order for this terminal,
// fetches and prints it, and always releases the lock again.
class CardOrderPreviewDialog : public DialogCard {
  Q_OBJECT
 public:
  explicit CardOrderPreviewDialog(CardOrder cardOrder, QWidget* parent = nullptr);

  // The print of the print button: lock, fetch and print, then the release, which is sent
  // whatever happened before it; a failure reaches the caller after the release.
  static QCoro::Task<PrintReport> printCardOrder(QString cardOrderId);
  // The print of the button: a printer that did not take it (or a print that could not start) is
  // said so over `context`, with the print offered again.
  static QCoro::Task<> printAndTell(QString cardOrderId, QPointer<QWidget> context);

 private:
  CardOrder _cardOrder;
};

}  // namespace landscape

Q_DECLARE_METATYPE(landscape::OrderPreviewDialogSelection)
