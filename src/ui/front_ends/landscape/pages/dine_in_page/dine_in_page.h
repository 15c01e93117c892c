#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/floor_section/floor_section.h"
#include "models/party/party.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_plan_page.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

namespace landscape {

class DineInPreviewActions;
class PosMainContent;

// The floor-plan page of route "/dine-in", in mode "dinein" (the dining-room sections) or
// "bar" (the bar's). It loads the chosen section of its mode from the store server, follows
// the store's floor events of its mode while it is open, and turns a tap on a table (200 ms
// after the last tap of a burst, under the program-wide tag "table") into a new order, the
// preview of the table's one order, or the share-table views. In demo mode the sections are
// the demo store's own and a table has no parties until an order is seated there.
//
// Section loads and party lookups may overlap: each takes a number when it starts, and an
// answer older than one already taken is dropped, so the floor never goes back to an older
// state and an older tap never opens after a newer one. The page follows the store data (which
// names the sections); the floor and its bar follow the language, the scale and the theme.
class DineInPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qint64 kTableDebounceMs = 200;
  static constexpr qint64 kAutoPreviewMs = 500;
  static inline const QString kTableTag = QStringLiteral("table");

  explicit DineInPage(QString floorType, QWidget* parent = nullptr);
  ~DineInPage() override;

  const QString& floorType() const { return _mode; }
  PosMainContent* frame() const { return _frame; }
  FloorPlanPage* floorPlan() const { return _floor; }
  const std::shared_ptr<ShownFloorSection>& shownSection() const { return _shown; }
  const std::shared_ptr<FloorEditFlag>& editFlag() const { return _editFlag; }
  std::optional<bool> previewFlag() const { return _previewFlag; }
  DineInPreviewActions* actions() const { return _actions.get(); }

  // The sections of the mode in the store data, in its order.
  QList<FloorSection::Ptr> sections() const;

  QCoro::Task<> switchAndReloadFloor(QString sectionId);
  QCoro::Task<> reloadFloor();
  QCoro::Task<> tableOnClicked(FloorSectionTable::Ptr table);
  QCoro::Task<> loadTable(FloorSectionTable::Ptr table);
  QCoro::Task<> handleTableOrderList(QList<Party> parties, QString tableName);
  QCoro::Task<> showOrderPreview(std::optional<Party> party, QString tableName, QString orderId,
                                 std::optional<QString> orderStatus);
  // A new order at a table without parties (and "addParty" of the share-table view).
  QCoro::Task<> newTableOrder(QString tableName);

 protected:
  void build() override;

 private:
  void _build();
  void _scheduleAutoPreview();
  QCoro::Task<> _autoPreview();
  QCoro::Task<> _handleShareTableChoice(QList<Party> parties, QString tableName);

  QString _mode;
  std::shared_ptr<FloorEditFlag> _editFlag;
  std::shared_ptr<ShownFloorSection> _shown;
  std::optional<bool> _previewFlag;
  PosMainContent* _frame = nullptr;
  FloorPlanPage* _floor = nullptr;
  EventHandlerToken _eventToken;
  bool _registered = false;
  quint64 _floorIssued = 0;
  quint64 _floorShown = 0;
  quint64 _tapIssued = 0;
  TimerHandle _autoPreviewTimer;
  std::unique_ptr<DineInPreviewActions> _actions;
};

}  // namespace landscape
