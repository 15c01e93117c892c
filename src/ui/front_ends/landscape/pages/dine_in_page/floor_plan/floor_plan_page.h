#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "models/floor_section/floor_section.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/edit_floor_plan_page.h"
#include "utils/async/state_holder.h"

class ActionAnswer;
class GuardedAction;
class QHBoxLayout;
class QVBoxLayout;

namespace landscape {

class DineInPageFooter;

// The flags and the section that the dine-in page owns and its floor view, footer and editor
// share: whether the editor is open, and the section on screen.
using FloorEditFlag = ValueHolder<bool>;
using ShownFloorSection = ValueHolder<FloorSection::Ptr>;

// The plan area of one section: a rounded box in the section's colour with, centred in it, the
// section's rectangle scaled to the window (FloorPlanGeometry) holding its decorations and then
// its tables, or the editor while the edit flag is on.
class FloorPlanArea : public QWidget {
  Q_OBJECT
 public:
  FloorPlanArea(std::shared_ptr<FloorEditFlag> editFlag, std::function<void(FloorSectionTable::Ptr)> onTable,
                QWidget* parent = nullptr);

  void setSection(FloorSection::Ptr section);
  const FloorSection::Ptr& section() const { return _section; }
  // The scale and the centred rectangle of the last layout (screen units).
  double scale() const { return _scale; }
  QRectF planRect() const { return _plan; }
  EditFloorPlanPage* editor() const { return _editor; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void _rebuild();

  std::shared_ptr<FloorEditFlag> _editFlag;
  std::function<void(FloorSectionTable::Ptr)> _onTable;
  FloorSection::Ptr _section;
  QWidget* _content = nullptr;
  QPointer<EditFloorPlanPage> _editor;
  double _scale = 1;
  QRectF _plan;
};

// The body of the dine-in page in both modes: the section bar (only with two or more
// sections), the plan area and, 8 below it, the footer. It keeps no state: the sections, the
// shown section and the edit flag are the host's, and it redraws when the shown section or the
// flag changes.
class FloorPlanPage : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString mode;  // "dinein" or "bar"
    double gridStep = 10.5;
    QList<FloorSection::Ptr> sections;
    std::function<void(FloorSectionTable::Ptr)> onTable;
    std::shared_ptr<FloorEditFlag> editFlag;
    std::shared_ptr<ShownFloorSection> shown;
    // Asks the host to select and load that section of the mode.
    std::function<void(QString)> onSwitch;
  };
  explicit FloorPlanPage(Options options, QWidget* parent = nullptr);

  FloorPlanArea* area() const { return _area; }
  DineInPageFooter* footer() const { return _footer; }
  // A new list of sections (the store data changed).
  void setSections(QList<FloorSection::Ptr> sections);

  // Ends editing. Without publish (Cancel) the section as it was before the edits is shown again
  // and loaded again through the host. With publish (Save, a guarded run under the mask
  // "Publishing to server") the edited copy goes to the customer cloud and the store server is
  // told the floor changed; only when both took it does the editor close and the section load
  // again. A failure is shown and leaves the editor open with the edits. The demo store keeps a
  // save locally and asks no one.
  QCoro::Task<> saveFloorPlan(bool publish);
  GuardedAction* publishAction() const { return _publish; }

  // A copy of a section whose tables are copies too, for the editor to change.
  static FloorSection::Ptr editableCopy(const FloorSection& section);

 private:
  void _buildSectionBar();
  void _reloadFloor(const QString& sectionId);
  void _editFlagChanged();
  QCoro::Task<ActionAnswer> _publishEdits();
  void _endEditing(bool dropEdits);

  Options _o;
  QWidget* _bar = nullptr;
  QHBoxLayout* _barRow = nullptr;
  FloorPlanArea* _area = nullptr;
  DineInPageFooter* _footer = nullptr;
  GuardedAction* _publish = nullptr;
  FloorSection::Ptr _original;  // the section as it was when the editor opened
};

}  // namespace landscape
