#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "models/order/order.h"
#include "ui/shared_widgets/kit_style.h"

class QVBoxLayout;

namespace landscape {

// The money lines of an order from the subtotal down: the item breakdown when the store shows
// discounts apart and the subtotal differs from the lines' sum, the subtotal, the order's
// surcharges and discounts, service charge, gratuity, taxes, delivery fee and tip where there
// are any, the total, the balance when asked for and above 0, and one line per payment.
class PaymentInfoView : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    bool showBalance = false;
    std::optional<QColor> textColor;                        // every line but the total; none: the text colour
    std::optional<QColor> totalColor;                       // none: the theme's dark primary colour
    std::optional<int> fontSize;                            // every line but the total
    std::optional<int> totalFontSize;
    // Colours of the theme, read again at every build (and so after every theme change); each
    // wins over its fixed colour.
    std::optional<KitStyle::Ink> textInk, totalInk;
  };
  struct Row {
    QString key;    // the translation key, or the record's own name (surcharges, discounts, taxes, payments)
    bool translated = true;
    QString value;
    bool isBold = false;
    bool operator==(const Row&) const = default;
  };

  explicit PaymentInfoView(bool showBalance, QWidget* parent = nullptr);
  PaymentInfoView(Options options, QWidget* parent);
  // The text sizes of the lines and of the total (the payment page draws them larger).
  void setTextSizes(int lineSize, int totalSize);

  void setOrder(const Order::Ptr& order);
  // The rows in the order shown; `displayDiscount` is the store's display setting of that name.
  static QList<Row> rowsOf(const Order& order, bool showBalance, bool displayDiscount);
  // The store's setting, false without store data.
  static bool storeDisplaysDiscount();

 private:
  void _build();

  Options _options;
  Order::Ptr _order;
  QVBoxLayout* _column = nullptr;
};

}  // namespace landscape
