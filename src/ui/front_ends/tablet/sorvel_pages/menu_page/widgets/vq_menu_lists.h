#pragma once

#include <QPushButton>
#include <QScrollArea>
#include <QWidget>

#include "models/menu/menu.h"
#include "models/menu/menu_menu_item.h"

namespace tablet {

class VQTabletOrderMenuPage;

// One category row of the left column: its picture box and name, on the primary colour while
// it is the one on show. A tap chooses it.
class VQTabletOrderMenuPageCategory : public QPushButton {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageCategory(VQTabletOrderMenuPage* page, MenuMenuCategory category, int menuIndex,
                                QWidget* parent = nullptr);
  bool isSelected() const { return _selected; }
  void categoryOnSelected();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  VQTabletOrderMenuPage* _page;
  MenuMenuCategory _category;
  int _menuIndex;
  bool _selected = false;
};

// One menu row with its categories folded out below it while it is expanded.
class VQTabletOrderMenuPageMenu : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageMenu(VQTabletOrderMenuPage* page, int index, QWidget* parent = nullptr);
  bool isExpanded() const;
};

// The left column: the categories of the one menu under a thin divider, or a row per menu when
// there are two or more.
class VQTabletOrderMenuPageMenus : public QScrollArea {
  Q_OBJECT
 public:
  explicit VQTabletOrderMenuPageMenus(VQTabletOrderMenuPage* page, QWidget* parent = nullptr);
};

// The item grid: the feature title, the recommendation card, a first row of two wide cards and
// the rest in rows of two wide (a feature category) or three narrow cards.
class VQTabletOrderMenuPageMenuItems : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr double kWideRatio = 0.5887097;
  static constexpr double kNarrowRatio = 0.57377;
  explicit VQTabletOrderMenuPageMenuItems(VQTabletOrderMenuPage* page, QWidget* parent = nullptr);
  // The grid's width W: the screen less the column and the margins, in design units.
  static double gridWidth();
  // The items of each row after the recommendation card (by their menu item ids).
  QList<QList<qint64>> rows() const { return _rows; }

 private:
  QList<QList<qint64>> _rows;
};

}  // namespace tablet
