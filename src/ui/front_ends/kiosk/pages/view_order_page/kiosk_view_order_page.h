#pragma once

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "models/order/order.h"
#include "models/order/order_detail.h"
#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/dialog_card.h"

class GuardedAction;
class QLabel;

namespace kiosk {

class KeyboardFlag;

// A line's comment as the guest sees it while typing: in the field's frame, wrapped on up to two
// lines (the end of a longer text). It takes no system keyboard; a tap runs `onTap`.
class KioskCommentField : public QLineEdit {
 public:
  static constexpr int kLines = 2;
  explicit KioskCommentField(QWidget* parent = nullptr);
  // The rows of `text` wrapped at `width` in `font`, the last `lines` of them.
  static QStringList shownLines(const QString& text, const QFont& font, int width, int lines);
  std::function<void()> onTap;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// The comment of a cart line, typed on the kiosk's keys in a DialogWithKeyboard: the note the
// line has (whole, however long), a count of the characters out of 80, cancel (nothing saved)
// and confirm (the dialog closes at once with the text). The keys show from the start.
class KioskViewOrderPageDetailCommentDialog : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kNoteLimit = 80;
  explicit KioskViewOrderPageDetailCommentDialog(const QString& note, QWidget* parent = nullptr);
  KeyboardFlag* keyboardFlag() const { return _keyboard; }
  KioskCommentField* field() const { return _field; }

 private:
  KeyboardFlag* _keyboard = nullptr;
  KioskCommentField* _field = nullptr;
  QLabel* _counter = nullptr;
};

// One line of the cart: its picture, name (and variant), promotions, modifiers in the short list
// form, combo items, comment, quantity control, edit, comment and delete buttons, and price.
class KioskViewOrderPageDetail : public QWidget {
  Q_OBJECT
 public:
  KioskViewOrderPageDetail(OrderDetail::Ptr line, class KioskViewOrderPage* page, QWidget* parent = nullptr);

  // Design units: a row's width (the list's, less its margins), the part its picture, margins,
  // buttons, count and gaps take, and the least its texts keep. The texts take what the fixed
  // parts and the price leave.
  static constexpr int kRowWidth = 1080 - 2 * 24;
  static constexpr int kRowFixedWidth = (16 + 155 + 16) + 16 + 4 * 56 + 64 + 110 + 7 * 12;
  static constexpr int kMinTextWidth = 160;
  static constexpr int kPriceSlack = 12;  // the price's room beyond its measured width

  // The modifier text: the short list form without any parenthesis.
  static QString modifierText(const OrderDetail& line, qint64 language);
  // The name, with the variant in parentheses.
  static QString nameText(const OrderDetail& line, qint64 language);
  void setPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  OrderDetail::Ptr _line;
  QImage _picture;
  QRect _pictureBox;
};

// "/view-order": the guest's cart, the lines of the order's first seat as the store server last
// answered it. Each change is one call to the store server (the cart then shows the order that
// comes back), one at a time: a quantity, a comment, a delete after a "yes", or the line's
// options again. A line never goes to quantity 0: it leaves the cart only through delete.
class KioskViewOrderPage : public PageBase {
  Q_OBJECT
 public:
  explicit KioskViewOrderPage(QWidget* parent = nullptr);

  // The first seat's lines of the current order.
  static QList<OrderDetail::Ptr> cartLines();

  void addQty(const OrderDetail::Ptr& line);
  void reduceQty(const OrderDetail::Ptr& line);
  void editClick(const OrderDetail::Ptr& line);
  void commentClick(const OrderDetail::Ptr& line);
  void deleteClick(const OrderDetail::Ptr& line);
  GuardedAction* lineAction() const { return _lineAction; }

  // --- the checkout panel ---
  static inline const QString kCheckoutTag = QStringLiteral("checkout");
  static constexpr qint64 kCheckoutMs = 200;
  // The code field's focus changes end in this debounce; the keys go when it ends unfocused.
  static inline const QString kCloseKeyboardTag = QStringLiteral("closeKeyboard");
  static constexpr qint64 kCloseKeyboardMs = 300;
  static inline const QString kCheckoutError =
      QStringLiteral("An error occurred during checkout. Please return to the start and place your order again.");
  // The order's totals, each worked out in cents: the item count, then the label and amount rows.
  static QList<std::pair<QString, QString>> totalRows(const Order& order);
  static qint64 itemCount(const Order& order);
  bool promoAvailable() const { return _promoAvailable; }
  bool keyboardShown() const { return _keyboard; }
  const QString& promoCode() const { return _promoCode; }
  // Check-out: once, 200 ms after the last tap.
  void checkOutClick();
  GuardedAction* checkoutAction() const { return _checkout; }

 protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Step { quantity, remove, note };
  void _run(Step step, OrderDetail::Ptr line, qint64 quantity = 0, QString note = {});
  QCoro::Task<> _delete(OrderDetail::Ptr line);
  QCoro::Task<> _comment(OrderDetail::Ptr line);

  void _buildBottom(class QVBoxLayout* column);
  GuardedAction* _lineAction = nullptr;
  GuardedAction* _checkout = nullptr;
  GuardedAction* _promo = nullptr;
  bool _promoAvailable = false;
  bool _promoUnknown = false;  // the back-end could not say whether codes are taken
  bool _keyboard = false;
  QPointer<QLineEdit> _codeField;  // the code field of the newest build
  bool _codeFocused = false;       // the field holds the focus (kept across builds)
  bool _building = false;
  QString _promoCode;
  bool _promoResult = false;
  QString _promoMessage;
  PayRoad _road = PayRoad::choice;
  QString _next;  // where check-out goes: "/tracking-number", or empty for the pay road
  Step _step = Step::quantity;
  OrderDetail::Ptr _line;
  qint64 _quantity = 0;
  QString _note;
};

}  // namespace kiosk
