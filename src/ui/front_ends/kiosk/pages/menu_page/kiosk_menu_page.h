#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_load.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

class GuardedAction;
class QLabel;
class Button;

namespace kiosk {

// The rail of categories on the left of the menu: a tile per category (its icon above its
// name); the selected one highlighted.
class KioskMenuPageCategoryList : public QWidget {
  Q_OBJECT
 public:
  // The rail of `menu`'s categories; a menu's name heads its group when several menus are open.
  KioskMenuPageCategoryList(const KioskMenuLoad& menu, int selected, std::function<void(int)> onChanged,
                            QWidget* parent = nullptr);
  // The display name of the rail entry in the current language.
  static QString categoryName(const MenuMenuCategory& entry);
  // The display name of a menu in the current language.
  static QString menuName(const Menu& menu);
};

// The painted cards of the grid, three to a row and laid out by arithmetic: only the rows on
// screen are painted, and a picture is asked for only for a card painted, each once.
class KioskMenuItemCards : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPriceRow = 50;  // design units under each card
  explicit KioskMenuItemCards(class KioskMenuPageItemGrid* grid, QWidget* parent);
  // Sets the width; the height follows from the rows.
  void layoutFor(int width);
  QSize cell() const { return _cell; }
  QRect tileRect(int row) const;
  int rowAt(const QPoint& at) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void _paintCard(QPainter& p, const QRect& tile, const MenuMenuItem& item) const;
  KioskMenuPageItemGrid* _grid;
  QSize _cell;
};

// The grid of the selected category's items: its heading and three columns of cards. A tap on a
// card (not on its price row) adds the item.
class KioskMenuPageItemGrid : public QWidget {
  Q_OBJECT
 public:
  KioskMenuPageItemGrid(QList<std::shared_ptr<MenuMenuItem>> items, const MenuMenuCategory* category,
                        std::function<void(const std::shared_ptr<MenuMenuItem>&)> onTap, QWidget* parent = nullptr);

  const QList<std::shared_ptr<MenuMenuItem>>& items() const { return _items; }
  KioskMenuItemCards* cards() const { return _cards; }
  // Scrolls the card of the item at that row into view.
  void scrollTo(int row);
  // The display name of the item in the current language.
  static QString itemName(const MenuMenuItem& item);
  // How many of the item the current order holds, over every seat.
  qint64 itemCount(const MenuMenuItem& item) const;
  // Where the card of the item at that row lies on the cards (the part that takes taps).
  QRect cardRect(int row) const;
  QImage picture(const QString& url) const { return _pictures.value(url); }
  // The picture addresses asked for so far (each once).
  const QSet<QString>& askedPictures() const { return _asked; }
  void askPicture(const QString& url) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class KioskMenuItemCards;
  void _countOrder();
  QList<std::shared_ptr<MenuMenuItem>> _items;
  std::function<void(const std::shared_ptr<MenuMenuItem>&)> _onTap;
  class QScrollArea* _scroll = nullptr;
  KioskMenuItemCards* _cards = nullptr;
  QHash<qint64, qint64> _counts;
  mutable QHash<QString, QImage> _pictures;
  mutable QSet<QString> _asked;
};

// The menu's footer: the order's type, item count and subtotal on a primary band, "cancel" and
// "view order" below. It follows the current order.
class FooterView : public QWidget {
  Q_OBJECT
 public:
  explicit FooterView(std::function<void()> onCancel, QWidget* parent = nullptr);
  // "Your order - To go", the count or the empty-cart text, and the subtotal.
  static QStringList stateTexts();

 private:
  void _build();
  std::function<void()> _onCancel;
};

// "/menu": the self-order menus open now, a rail of categories and a grid of their items under
// the top banner, and the footer. A tap on an item adds it to the order; items with choices then
// open their options. Cancel voids the order and sends the kiosk back to its start.
class KioskMenuPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qint64 kLoadDelayMs = 10;
  static inline const QString kCancelReason = QStringLiteral("kiosk cancel by user");

  explicit KioskMenuPage(QWidget* parent = nullptr);

  bool isLoaded() const { return _loaded; }
  const KioskMenuLoad& menu() const { return _menu; }
  int categoryIndex() const { return _categoryIndex; }
  const QList<std::shared_ptr<MenuMenuItem>>& categoryItems() const { return _categoryItems; }

  void loadMenu();
  void categoryOnChanged(int index);
  void addToOrderClick(const std::shared_ptr<MenuMenuItem>& item);
  void cancelClick();
  GuardedAction* addAction() const { return _add; }

 protected:
  void build() override;

 private:
  QCoro::Task<> _cancel();
  KioskMenuLoad _menu;
  QList<std::shared_ptr<MenuMenuItem>> _categoryItems;
  int _categoryIndex = 0;
  bool _loaded = false;
  bool _cancelling = false;
  std::shared_ptr<MenuMenuItem> _adding;
  TimerHandle _loadTimer;
  GuardedAction* _add = nullptr;
  QPointer<QWidget> _body;
};

}  // namespace kiosk
