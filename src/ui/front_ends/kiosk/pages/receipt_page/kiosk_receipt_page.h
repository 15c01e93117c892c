#pragma once

#include <QString>

#include <functional>

#include "models/order/order.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/button.h"

class GuardedAction;

namespace kiosk {

// One receipt kind on the receipt choice: a 310 × 310 tile in the surface colour, corners
// rounded by 46, with its picture at 214 × 214 (or, without one, its glyph at 100 in a 214 × 214
// box) over its label in bold in the primary colour. A tap runs its action.
class KioskReceiptOptionButton : public Button {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QString label;
    std::function<void()> onTap;
    QString imagePath;  // may be absent or empty: then the glyph
    char32_t icon = 0;
  };
  explicit KioskReceiptOptionButton(Options options, QWidget* parent = nullptr);
  // Whether the tile draws its picture (false: its glyph).
  bool showsImage() const { return _image; }
  QString label() const { return _label; }

 private:
  static Button::Options _face(const Options& options);
  bool _image = false;
  QString _label;
};

// "/receipt": the card payment is recorded; the guest thanks are said and the receipt kinds
// the store offers are shown: printed, text message, e-mail, or none. On opening, the order is
// reloaded from the store server (and locked again for this terminal); a printed receipt and
// the e-receipt pages work on that reloaded order. A print starts and the guest goes on to
// "/order-complete"; text and e-mail open "/receipt-options". The back action is refused.
class KioskReceiptPage : public PageBase {
  Q_OBJECT
 public:
  // The tiles shown, in their order, for the store's "receiptOption" entries: up to three
  // entries give the named kinds in one row (text, e-mail, print, none); four or more give all
  // four in two rows. A store that names none still shows "no receipt", so that the guest is
  // never left on the page.
  static QList<QList<qint64>> tileRows(const QList<Json>& entries);

  explicit KioskReceiptPage(QWidget* parent = nullptr);

  const Order::Ptr& fetchedOrder() const { return _fetched; }
  bool reloading() const { return _reloading; }
  GuardedAction* choiceAction() const { return _choice; }

  // "print", "text", "email" or "noReceipt".
  void receiptSelectClick(const QString& choice);

 signals:
  void fetchedOrderChanged();

 protected:
  void build() override;

 private:
  QCoro::Task<> _reload(QString orderId);
  QCoro::Task<Order::Ptr> _orderForReceipt();

  Order::Ptr _fetched;
  bool _reloading = false;
  bool _chosen = false;
  QString _pending;  // the choice of the run under way
  GuardedAction* _choice = nullptr;
};

}  // namespace kiosk
