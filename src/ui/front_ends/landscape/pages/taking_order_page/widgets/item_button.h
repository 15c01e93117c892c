#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "utils/async/clock.h"

struct MenuItem;
struct MenuMenuItemPrice;

namespace landscape {

// The square button of one catalogue item in the menu grid and among a combo section's choices:
// the item's name (or its picture with its name under it), its prices, a veil when it is sold
// out and a corner badge for combo and weighed items. It paints itself (a menu of hundreds of
// items builds hundreds of these) and reads the item, the terminal's menu settings and the
// language when it is made; the menu builds its buttons again when any of them changes.
// A tap gives the catalogue item to the tap callback.
class ItemButton : public QAbstractButton {
  Q_OBJECT
 public:
  using TapCallback = std::function<void(const std::shared_ptr<MenuItem>&)>;
  struct Options {
    TapCallback onTap;
    qint64 menuItemId = 0;
    QList<std::shared_ptr<MenuMenuItemPrice>> prices;  // the item's prices in this menu
    double defaultPrice = 0;                            // shown when there are no prices
    bool chosen = false;                                // outlined in the dark primary colour
    // A press held for kLongPressMs; the tap then does not count. None: holding is a tap.
    std::function<void()> onLongPress;
  };

  static constexpr int kHeight = 140;
  static constexpr int kPictureHeight = 87;
  static constexpr int kBarHeight = 45;
  static constexpr int kBadgeSide = 35;
  static constexpr int kRadius = 4;
  static constexpr char32_t kScaleGlyph = 0xF36C;
  static constexpr int kLongPressMs = 500;

  explicit ItemButton(Options options, QWidget* parent = nullptr);

  // The price text: the default price without prices; otherwise the prices put in ascending
  // order (in place), those offered (`isActived`, else `enabled`) formatted and joined by "|".
  static QString getPriceString(QList<std::shared_ptr<MenuMenuItemPrice>>& prices, double defaultPrice);
  // The badge text for an item: "C" for a combo item, the weighing glyph for a weighed one,
  // nothing otherwise; only items that are weighed or have combo sections carry one.
  static QString cornerBadge(const MenuItem& item);

  qint64 menuItemId() const { return _o.menuItemId; }
  const std::shared_ptr<MenuItem>& item() const { return _item; }
  QString nameText() const { return _name; }
  QString priceText() const { return _price; }
  QString badge() const { return _badge; }
  bool isSoldOut() const { return _soldOut; }
  bool showsBar() const { return _showBar; }
  bool showsPicture() const { return _showImages && !_picture.isNull(); }
  bool isChosen() const { return _o.chosen; }
  // The item's colour (an invalid colour when it has none).
  QColor itemColor() const { return _color; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void _loadPicture(const QString& url);

  Options _o;
  std::shared_ptr<MenuItem> _item;
  QString _name, _shortName, _price, _badge;
  QColor _color;
  bool _soldOut = false;
  bool _showImages = false;
  bool _showBar = false;
  int _fontSize = 14;
  int _width = 116;
  QImage _picture;
  TimerHandle _longPress;
  bool _longPressed = false;
};

}  // namespace landscape
