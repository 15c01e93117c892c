#pragma once

#include <QList>
#include <QPushButton>
#include <QString>

#include "models/menu/menu_menu_item.h"

namespace tablet {

// One badge of the item tags: the store's tag id, the badge's name, the translation key and
// English words of its tooltip, its picture under assets/images/tags ("" for the drawn feature
// star) and whether the picture is drawn in the theme's primary colour.
struct TabletOrderTag {
  const char* id;
  const char* badge;
  const char* key;
  const char* english;
  const char* picture;
  bool tinted;
};

// The one table of item tags of the tablet, in the order the badges stand (left to right).
namespace TabletOrderTags {
const QList<TabletOrderTag>& table();
// The badges an item's tags show, in table order; ids not in the table show nothing.
QList<TabletOrderTag> of(const QList<MenuItemTag>& tags);
}  // namespace TabletOrderTags

// A tag badge: its picture at `size` (tinted when the tag says so, the feature star drawn on a
// primary circle); a tap shows the tag's words as a tooltip for 3 s.
class TabletOrderTagBadge : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int kTooltipMs = 3000;
  TabletOrderTagBadge(const TabletOrderTag& tag, int size, QWidget* parent = nullptr);
  const TabletOrderTag& tag() const { return _tag; }
  QString tooltipText() const;
  void showTooltip();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TabletOrderTag _tag;
  QImage _picture;
};

// A row of the item's badges, 4 apart (none: an empty row).
QWidget* tabletOrderTagRow(const QList<MenuItemTag>& tags, int size, QWidget* parent = nullptr);

}  // namespace tablet
