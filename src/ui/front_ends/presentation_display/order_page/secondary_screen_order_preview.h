#pragma once

#include <QString>
#include <QWidget>

#include "models/order/order.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_discount.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_promotion_detail.h"
#include "models/order/order_special_request.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"
#include "platform/app_theme.h"

class QVBoxLayout;

namespace presentation {

// One combo item under a line: its name, then its modifiers (by their order index, a missing one
// counting as 0) and its special requests one level in.
class SecondaryScreenOrderPreviewCombo : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenOrderPreviewCombo(const OrderComboDetail& combo, const AppTheme& theme, QWidget* parent = nullptr);
};

// One modifier at a level (indented 12 per level), with its own special requests a level deeper.
class SecondaryScreenOrderPreviewModifier : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenOrderPreviewModifier(const OrderModifierDetail& modifier, int level, const AppTheme& theme,
                                      QWidget* parent = nullptr);
  int level() const { return _level; }

 private:
  int _level = 0;
};

// One special request of a line, a combo item or a modifier, at a level.
class SecondaryScreenOrderPreviewSpecialRequest : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenOrderPreviewSpecialRequest(const QString& displayName, int level, const AppTheme& theme,
                                            QWidget* parent = nullptr);
  int level() const { return _level; }

 private:
  int _level = 0;
};

// A discount under a line, in red: its name, then "-" and the amount.
class SecondaryScreenOrderPreviewDiscount : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenOrderPreviewDiscount(const OrderDiscount& discount, const AppTheme& theme, QWidget* parent = nullptr);
};

// A promotion under a line, in red: "*Promo* " and its name, then "-" and the amount.
class SecondaryScreenOrderPreviewPromotion : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenOrderPreviewPromotion(const OrderPromotionDetail& promotion, const AppTheme& theme,
                                       QWidget* parent = nullptr);
};

// The lines of the order, seat after seat: a row of quantity, item (name, note, combo items,
// modifiers, special requests) and price, then the line's member price, promotions and
// discounts. Break lines take no room.
class SecondaryScreenOrderPreviewContent : public QWidget {
  Q_OBJECT
 public:
  SecondaryScreenOrderPreviewContent(const SecondaryScreenData& data, const AppTheme& theme, QWidget* parent = nullptr);
  // The lines drawn, in order.
  int lineCount() const { return _lines; }

  // The price shown for a line: the price before the member price when it has one, else its
  // subtotal.
  static double shownPrice(const OrderDetail& line);
  // The note line of a line: "Note: <note> " and "(+$x.xx)" when the note has a price; empty
  // without a note.
  static QString noteText(const OrderDetail& line);

 private:
  void _addLine(QVBoxLayout* column, const OrderDetail& line, const AppTheme& theme);
  int _lines = 0;
};

// The order column: a title row, the lines (scrolling) and the totals block, on the tertiary
// colour of the theme of the data's colour.
class SecondaryScreenOrderPreview : public QWidget {
  Q_OBJECT
 public:
  explicit SecondaryScreenOrderPreview(const SecondaryScreenData& data, QWidget* parent = nullptr);
  SecondaryScreenOrderPreviewContent* content() const { return _content; }

 private:
  SecondaryScreenOrderPreviewContent* _content = nullptr;
};

}  // namespace presentation
