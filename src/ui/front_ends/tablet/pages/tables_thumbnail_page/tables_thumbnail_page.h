#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "models/floor_section/floor_section.h"
#include "models/floor_section/floor_section_table.h"
#include "ui/runtime/page_base.h"

class QHBoxLayout;
class QStackedWidget;
struct Data;

namespace tablet {

// One table of the picker: its colour by state (the dark primary colour when it is the current
// table), its shape picture contained in it and its name in white; a tap hands the plan's record
// of the table to `onTap`.
class TablesThumbnailPageTable : public QAbstractButton {
  Q_OBJECT
 public:
  TablesThumbnailPageTable(FloorSectionTable::Ptr table, double factor, bool isCurrent,
                           std::function<void(const FloorSectionTable&)> onTap, QWidget* parent = nullptr);
  void setStatus(const QString& status);
  QString status() const { return _status; }
  bool isCurrent() const { return _current; }
  const FloorSectionTable& table() const { return *_table; }
  // The fill of a table in `status` ("" for none); the primary colour for none, "available" and
  // a status the state colours do not know.
  static QColor stateColor(const QString& status, bool isCurrent);
  QColor fillColor() const { return stateColor(_status, _current); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FloorSectionTable::Ptr _table;
  QString _status;
  bool _current = false;
};

// A decoration of the plan: a plain coloured shape for the coloured kinds, else its picture.
class TablesThumbnailPageDecoration : public QWidget {
  Q_OBJECT
 public:
  TablesThumbnailPageDecoration(FloorSectionDecoration decoration, double factor, QWidget* parent = nullptr);
  // The fill of a coloured kind: the six hex digits after the "#" of `color`, opaque; invalid
  // for the other kinds and for a colour that is not of that form.
  static QColor fillOf(const FloorSectionDecoration& decoration);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FloorSectionDecoration _decoration;
};

// The tablet's table picker: the store's dine-in sections as tabs, each drawn from the floor plan
// of the store data, shrunk to the height the screen leaves, with its tables coloured by the
// state the store server gives for the section of the tab tapped last. A tap on a table runs
// `onSelect`, the back glyph `onClose`; the page pops nothing itself. A sideways swipe over the
// plan turns to the next or the previous section as its tab would, its states loaded too. Only
// the answer of the latest load is shown: an earlier section's answer that arrives after it is
// dropped.
class TablesThumbnailPage : public PageBase {
  Q_OBJECT
 public:
  TablesThumbnailPage(std::shared_ptr<const FloorSectionTable> currentTable,
                      std::function<void(const FloorSectionTable&)> onSelect, std::function<void()> onClose,
                      QWidget* parent = nullptr);

  // The sections of floor type "dinein", in their stored order.
  static QList<FloorSection::Ptr> dineInSections(const Data& data);
  // The factor every length of a section is drawn by: 1 − (height − H) / H for the height H
  // left on the screen; a section more than twice as high as H is fitted to H instead.
  static double shrinkFactor(double sectionHeight, double available);
  // The height a section may take on a screen of that height (70 pixels of title bar and 100
  // design units of tab bar off).
  static double availableHeight(double screenHeight);

  QCoro::Task<> loadTablesOrders(QString sectionId);
  const QList<FloorSection::Ptr>& sections() const { return _sections; }
  const QList<FloorSectionTable::Ptr>& loadedTables() const { return _loaded; }
  int currentIndex() const { return _index; }
  // The id of the table shown as current ("" for none).
  QString currentTableId() const { return _currentId; }

 protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A swipe is a sideways drag longer than this (design units of the width).
  static constexpr int kSwipeDistance = 150;
  void _selectTab(int index);
  void _applyStates();
  QWidget* _sectionView(const FloorSection& section, QWidget* parent);

  std::function<void(const FloorSectionTable&)> _onSelect;
  std::function<void()> _onClose;
  QString _currentId;
  QList<FloorSection::Ptr> _sections;
  QList<FloorSectionTable::Ptr> _loaded;
  int _index = 0;
  quint64 _loadSerial = 0;
  bool _started = false;
  QList<QPointer<QAbstractButton>> _tabs;
  QPointer<QStackedWidget> _views;
  QPointF _swipeFrom;
  bool _swiping = false;
};

}  // namespace tablet
