#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "models/menu/combo_section.h"
#include "models/order/order_detail.h"

class IconButton;

namespace kiosk {

// What a combo card asks of its page: one more of the item (by plus, or by a tap on the card,
// `byCard`), or one less. The page runs them one at a time and checks the section's maximum.
struct ComboSectionActions {
  std::function<void(const std::shared_ptr<ComboItem>& item, const ComboSection& section, bool byCard)> add;
  std::function<void(const std::shared_ptr<ComboItem>& item)> remove;
};

// One combo section of the item options' combo step: a header with the section's name, its
// limits and whether it is required, and a grid of three columns of its choices in their order.
// Built from the section and the line the store server sent last; it keeps no state.
class ComboSectionWidget : public QWidget {
  Q_OBJECT
 public:
  ComboSectionWidget(std::shared_ptr<ComboSection> section, OrderDetail::Ptr line, ComboSectionActions actions,
                     QWidget* parent = nullptr);

  // The header's title: the name, " (", the select word, the limits and ")". The limits: the
  // up-to word below a minimum of 1, nothing when minimum and maximum are equal, else the
  // minimum and " - "; then the maximum when it is 1 or more.
  static QString title(const ComboSection& section, const QString& select, const QString& upTo);
  // The count of one choice on the line: its combo lines of that item in that section.
  static qint64 itemCount(const OrderDetail* line, const ComboItem& item);
  // The count of a section on the line: its combo lines, whatever their item.
  static qint64 sectionCount(const OrderDetail* line, const std::optional<QString>& sectionId);
  // Whether the section takes no more: it has a maximum (1 or more) and holds that many.
  static bool isFull(const ComboSection& section, const OrderDetail* line);
  // The section's choices in `orderIndex` order.
  static QList<std::shared_ptr<ComboItem>> sortedItems(const ComboSection& section);
};

// One choice of a combo section: a card (picture, name, price, a badge with its count, a thick
// outline while chosen) with minus and plus under it.
class ComboSectionComboItem : public QWidget {
  Q_OBJECT
 public:
  ComboSectionComboItem(std::shared_ptr<ComboSection> section, std::shared_ptr<ComboItem> item, OrderDetail::Ptr line,
                        ComboSectionActions actions, QWidget* parent = nullptr);

  qint64 count() const { return _count; }
  QWidget* card() const { return _card; }

  void _addComboItem();
  void _removeComboItem();
  void _itemClick();

 private:
  friend class ComboItemCard;
  void _askPicture();

  std::shared_ptr<ComboSection> _section;
  std::shared_ptr<ComboItem> _item;
  ComboSectionActions _actions;
  qint64 _count = 0;
  QWidget* _card = nullptr;
  QImage _picture;
};

}  // namespace kiosk
