#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "models/floor_section/floor_section.h"
#include "models/party/party.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QPushButton;
class QStackedWidget;

namespace handpos {

// What a tap on a table leads to, once the table's parties are known.
enum class TableTapRoad {
  preview,      // one party holding one order: that order's preview
  guestCount,   // no party: a new order after the guest count
  sharedTable,  // several parties, a party with several orders, or a party without orders
};

// One table of the hand-held floor: a box in its state's colour (the theme's primary colour
// when it is available or has no state), its floor picture fitted inside and its name centred
// in white. The whole box is tappable. Key "DineInTable_" and the table's name.
class DineInTable : public QAbstractButton {
  Q_OBJECT
 public:
  DineInTable(FloorSectionTable::Ptr table, std::function<QString()> state, QWidget* parent = nullptr);
  const FloorSectionTable::Ptr& table() const { return _table; }
  QString state() const { return _state ? _state() : QString(); }
  QColor boxColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FloorSectionTable::Ptr _table;
  std::function<QString()> _state;
};

// One decoration of the hand-held floor: a box in its own colour (kinds 6, 9, 12, 16 and 19) or
// its floor picture. It takes no taps.
class DineInDecoration : public QWidget {
  Q_OBJECT
 public:
  explicit DineInDecoration(FloorSectionDecoration decoration, QWidget* parent = nullptr);
  const FloorSectionDecoration& decoration() const { return _decoration; }
  // The box colour of a coloured decoration ("#RRGGBB", opaque); invalid for any other text.
  static QColor colourOf(const std::optional<QString>& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  FloorSectionDecoration _decoration;
};

// The hand-held's table screen ("/dine-in"): one tab per floor section of the store data, each a
// scaled plan of tables and decorations that scrolls sideways. A table takes its colour from its
// live state, loaded from the store server for the section on screen. A tap asks the take-order
// right and the table's parties, then opens the order's preview, asks the guest count for a new
// order, or opens the shared-table dialog.
class DineInPage : public PageBase {
  Q_OBJECT
 public:
  explicit DineInPage(QWidget* parent = nullptr);
  ~DineInPage() override;

  // The height the plan may take: the screen height less 50 pixels and 100 design units.
  static double availableHeight();
  // The plan's scale: 1 − (section height − available) / available, a linear rule that draws a
  // section as high as the space at its stored size. For a section more than about 1.7 times as
  // high as the space the rule falls towards zero (and below it past twice the space, which
  // would draw nothing or a mirrored plan); there the scale stays at half the fit to the height,
  // so that the whole plan is still drawn. A missing or non-positive height or space draws at 1.
  static double floorScale(std::optional<double> sectionHeight, double available);
  static TableTapRoad roadFor(const QList<Party>& parties);
  // The tag and quiet times of the debounced order creation.
  static inline const QString kCreateOrderTag = QStringLiteral("createOrder");
  static constexpr int kCreateAfterTapMs = 100;
  static constexpr int kCreateAfterAddPartyMs = 200;

  const QList<FloorSection::Ptr>& sections() const { return _sections; }
  int currentSection() const { return _current; }
  const QList<FloorSectionTable::Ptr>& tableStates() const { return _tableStates; }
  // The loaded state of a table ("" when none is loaded).
  QString stateOf(const QString& tableId) const;

  // The page's steps, for the taps and the tests.
  void selectSection(int index);
  QCoro::Task<> tableOnClicked(FloorSectionTable::Ptr table);

 protected:
  void build() override;

 private:
  QCoro::Task<> _loadTablesOrders(QString sectionId);
  QCoro::Task<> _handleTableOrderList(QList<Party> parties, QString tableName);
  QCoro::Task<> _askGuestsAndCreate(QString tableName, int quietMs);
  void _openPreview(const QString& orderId);
  void _restyleTabs();

  QList<FloorSection::Ptr> _sections;
  int _current = 0;
  QList<FloorSectionTable::Ptr> _tableStates;
  int _loads = 0;
  QList<QPushButton*> _tabs;
  QPointer<QStackedWidget> _views;
  // The order about to be created (by the debounced step) and its guarded creation.
  QString _createTable;
  int _createGuests = 0;
  GuardedAction* _create = nullptr;
  // A tap's right and party lookup, one at a time: a second tap while it runs does nothing.
  GuardedAction* _tap = nullptr;
  FloorSectionTable::Ptr _tapTable;
  QList<Party> _tapParties;
  // The store's floor events, followed while the page lives.
  EventHandlerToken _floorEvents;
};

}  // namespace handpos
