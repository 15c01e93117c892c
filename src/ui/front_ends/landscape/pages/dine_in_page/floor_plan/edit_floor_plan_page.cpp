#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/edit_floor_plan_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/enter_name.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_plan_geometry.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_table.h"
#include "ui/shared_widgets/dialogs/type_choosers.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

namespace landscape {

namespace {

constexpr double kEditHandleDesign = 40;
// Pointer travel below this many pixels is a tap, not a drag.
constexpr double kEditTapSlop = 4;

QPushButton* _popoverButton(QWidget* parent, const QString& key, const QString& text, bool danger = false) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setMinimumHeight(40);
  button->setFont(KitStyle::boldFont(parent, 14));
  KitStyle::applyThemedFace(button, [danger](const AppTheme& theme) -> KitStyle::FaceStyle {
    const QColor primary = AppTheme::color(theme.primaryColor);
    if (danger)
      return {.background = KitStyle::ink(theme, KitStyle::Ink::alert), .text = KitStyle::ink(theme, KitStyle::Ink::onDanger),
              .border = QColor(), .radius = 6};
    return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill), .text = AppTheme::color(theme.primaryColorDark),
            .border = primary, .radius = 6, .padding = 6};
  });
  return button;
}

}  // namespace

// ---- the grid ----

FloorGridPainter::FloorGridPainter(double g, QWidget* parent) : QWidget(parent), _g(g) {
  setObjectName("FloorGridPainter");
}

void FloorGridPainter::paintEvent(QPaintEvent*) {
  if (!(_g > 0)) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(AppTheme::color(ThemeScope::current().primaryColor), 0.5));
  for (double x = 0; x < width(); x += _g) p.drawLine(QPointF(x, 0), QPointF(x, height()));
  for (double y = 0; y < height(); y += _g) p.drawLine(QPointF(0, y), QPointF(width(), y));
}

// ---- the editor ----

EditFloorPlanPage::EditFloorPlanPage(double s, FloorSection::Ptr section, double height, double width, QWidget* parent)
    : QWidget(parent), _s(s), _g(FloorPlanGeometry::gridStep(s)), _section(std::move(section)), _height(height),
      _width(width) {
  setObjectName("EditFloorPlanPage");
  _focusHolder = new QWidget(this);
  _focusHolder->setObjectName("EditFloorPlanFocus");
  _focusHolder->setFocusPolicy(Qt::StrongFocus);
  _focusHolder->setFixedSize(1, 1);
  _grid = new FloorGridPainter(_g, this);
  _grid->setGeometry(0, 0, int(width), int(height));
  _grid->installEventFilter(this);
  _rebuild();
  _focusHolder->setFocus(Qt::OtherFocusReason);
}

FloorTable* EditFloorPlanPage::tableWidget(const QString& name) const {
  return findChild<FloorTable*>(QStringLiteral("EditTableButton_") + name);
}

void EditFloorPlanPage::_place(FloorTable* widget, const FloorSectionTable& table) {
  widget->setGeometry(FloorPlanGeometry::snappedRect(table, _s).toRect());
  if (QWidget* handle = widget->findChild<QWidget*>("EditTableResizeHandle")) {
    const int side = std::max(16, ri(kEditHandleDesign));
    handle->setGeometry(widget->width() - side, widget->height() - side, side, side);
  }
}

void EditFloorPlanPage::_rebuild() {
  for (QWidget* item : _items) {
    item->hide();
    item->setParent(nullptr);
    item->deleteLater();
  }
  _items.clear();
  if (!_section) return;
  for (const FloorSectionDecoration& decoration : _section->decorationList) {
    auto* item = new FloorDecoration(decoration, this);
    item->setGeometry(FloorPlanGeometry::snappedRect(decoration, _s).toRect());
    item->show();
    _items.append(item);
  }
  for (const FloorSectionTable::Ptr& table : _section->tableList) {
    if (!table) continue;
    auto* item = new FloorTable(table, true, {}, this);
    auto* handle = new QLabel(item);
    handle->setObjectName("EditTableResizeHandle");
    handle->setAlignment(Qt::AlignCenter);
    const int side = std::max(16, ri(kEditHandleDesign));
    handle->setPixmap(IconProvider::instance().glyph(AppIcons::arrowDropDown, side * 2 / 3, KitStyle::ink(KitStyle::Ink::onPrimary)));
    KitStyle::frame(handle, {.fill = KitStyle::Ink::primaryDark, .radius = side / 2});
    handle->installEventFilter(this);
    item->installEventFilter(this);
    _place(item, *table);
    item->show();
    _items.append(item);
  }
  if (_popover) _popover->raise();
}

bool EditFloorPlanPage::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  auto* mouse = static_cast<QMouseEvent*>(event);
  auto* widget = qobject_cast<QWidget*>(watched);
  if (watched == _grid) {
    if (type == QEvent::MouseButtonPress) closePopover();
    return false;
  }
  // Points in the editor's own coordinates from the pointer's place on the screen: the table
  // under the pointer moves during a drag, so its local coordinates would count each step twice.
  const QPointF point = mapFromGlobal(mouse->globalPosition());
  const bool onHandle = widget && widget->objectName() == "EditTableResizeHandle";
  FloorTable* table = onHandle ? qobject_cast<FloorTable*>(widget->parentWidget()) : qobject_cast<FloorTable*>(widget);
  if (!table) return QWidget::eventFilter(watched, event);
  if (type == QEvent::MouseButtonPress) {
    if (onHandle) beginResize(table->table(), point);
    else beginMove(table->table(), point);
    return true;
  }
  if (type == QEvent::MouseMove) {
    if (onHandle) updateResize(point);
    else updateMove(point);
    return true;
  }
  if (onHandle) {
    endResize();
  } else if (!_moved) {
    FloorSectionTable::Ptr tapped = _dragged;
    _dragged = nullptr;
    openPopover(tapped);
  } else {
    endMove(point);
  }
  return true;
}

void EditFloorPlanPage::beginMove(FloorSectionTable::Ptr table, QPointF pointer) {
  _dragged = std::move(table);
  _pointerStart = pointer;
  _moved = false;
  if (_dragged) _startPosition = FloorPlanGeometry::snappedRect(*_dragged, _s).topLeft();
}

void EditFloorPlanPage::updateMove(QPointF pointer) {
  if (!_dragged) return;
  const QPointF delta = pointer - _pointerStart;
  if (!_moved && std::abs(delta.x()) < kEditTapSlop && std::abs(delta.y()) < kEditTapSlop) return;
  _moved = true;
  const QPointF at = FloorPlanGeometry::movedPosition(_startPosition, delta, _s);
  _dragged->x = at.x();
  _dragged->y = at.y();
  if (FloorTable* w = tableWidget(_dragged->name.value_or(QString()))) _place(w, *_dragged);
}

void EditFloorPlanPage::endMove(QPointF pointer) {
  if (!_dragged) return;
  const QPointF candidate = FloorPlanGeometry::movedPosition(_startPosition, pointer - _pointerStart, _s);
  if (FloorPlanGeometry::collision(*_section, *_dragged, candidate, _s)) {
    // A drop over another table goes back to where the drag began.
    _dragged->x = _startPosition.x() / _s;
    _dragged->y = _startPosition.y() / _s;
  } else {
    _dragged->x = candidate.x();
    _dragged->y = candidate.y();
  }
  if (FloorTable* w = tableWidget(_dragged->name.value_or(QString()))) _place(w, *_dragged);
  _dragged = nullptr;
  _moved = false;
}

void EditFloorPlanPage::beginResize(FloorSectionTable::Ptr table, QPointF pointer) {
  _dragged = std::move(table);
  _pointerStart = pointer;
  if (_dragged) _startSize = FloorPlanGeometry::snappedRect(*_dragged, _s).size();
}

void EditFloorPlanPage::updateResize(QPointF pointer) {
  if (!_dragged) return;
  const QSizeF size = FloorPlanGeometry::resizedSize(_startSize, pointer - _pointerStart, _s);
  _dragged->width = size.width();
  _dragged->height = size.height();
  if (FloorTable* w = tableWidget(_dragged->name.value_or(QString()))) _place(w, *_dragged);
}

void EditFloorPlanPage::endResize() { _dragged = nullptr; }

void EditFloorPlanPage::flipTable(FloorSectionTable::Ptr table) {
  if (!table) return;
  FloorPlanGeometry::flip(*table);
  _rebuild();
}

void EditFloorPlanPage::duplicateTable(FloorSectionTable::Ptr table) {
  if (!table || !_section) return;
  _section->tableList.append(FloorPlanGeometry::duplicate(*_section, *table));
  closePopover();
  _rebuild();
}

void EditFloorPlanPage::deleteTable(const QString& tableId) {
  if (!_section) return;
  FloorPlanGeometry::removeTable(*_section, tableId);
  closePopover();
  _rebuild();
}

QCoro::Task<> EditFloorPlanPage::enterTableName(FloorSectionTable::Ptr table) {
  QPointer<EditFloorPlanPage> self(this);
  if (!table) co_return;
  const std::optional<QString> name =
      co_await EnterName::ask(this, QStringLiteral("editFloor.enterName"), table->name.value_or(QString()));
  if (!self) co_return;
  _focusHolder->setFocus(Qt::OtherFocusReason);
  if (!name) co_return;
  const FloorPlanGeometry::RenameOutcome outcome = FloorPlanGeometry::rename(*_section, *table, *name);
  if (outcome == FloorPlanGeometry::RenameOutcome::duplicate) {
    spawn(FailedAlert::showOnTopLevel(QStringLiteral("Duplicate the name of the table")), nullptr);
    co_return;
  }
  if (outcome == FloorPlanGeometry::RenameOutcome::renamed) {
    _rebuild();
    openPopover(table);
  }
}

QCoro::Task<> EditFloorPlanPage::selectTableType(FloorSectionTable::Ptr table) {
  QPointer<EditFloorPlanPage> self(this);
  if (!table) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  const QList<FloorSectionTableType> types = data ? data->floorSectionTableTypes : QList<FloorSectionTableType>{};
  const std::optional<QString> chosen = co_await TableTypesView::show(this, FloorPlanGeometry::tableTypeNames(types));
  if (!self || !chosen || chosen->isEmpty()) co_return;
  const std::optional<QString> id = FloorPlanGeometry::tableTypeIdByName(types, *chosen);
  if (!id) co_return;
  table->tableTypeId = *id;
  openPopover(table);
}

void EditFloorPlanPage::closePopover() {
  if (_popover) {
    _popover->hide();
    _popover->setParent(nullptr);
    _popover->deleteLater();
  }
  _popover = nullptr;
  _popoverTable = nullptr;
}

void EditFloorPlanPage::openPopover(FloorSectionTable::Ptr table) {
  closePopover();
  if (!table) return;
  _popoverTable = table;
  _buildPopover();
}

void EditFloorPlanPage::_buildPopover() {
  const FloorSectionTable::Ptr table = _popoverTable;
  auto* pop = new QFrame(this);
  pop->setObjectName("EditTablePopover");
  pop->setAttribute(Qt::WA_StyledBackground, true);
  KitStyle::frame(pop, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .radius = 8});
  auto* column = new QVBoxLayout(pop);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(8);
  auto* first = new QHBoxLayout;
  auto* flip = _popoverButton(pop, "EditTableFlipButton", i18n("editFloor.flip"));
  connect(flip, &QPushButton::clicked, this, [this, table] { flipTable(table); openPopover(table); });
  auto* dup = _popoverButton(pop, "EditTableDuplicateButton", i18n("editFloor.duplicate"));
  connect(dup, &QPushButton::clicked, this, [this, table] { duplicateTable(table); });
  first->addWidget(flip);
  first->addWidget(dup);
  column->addLayout(first);
  if (table->displayStatus() == QStringLiteral("available")) {
    auto* name = _popoverButton(pop, "EditTableNameButton",
                                i18n("editFloor.tableName") + QStringLiteral(": ") + table->name.value_or(QString()));
    connect(name, &QPushButton::clicked, this, [this, table] { spawn(enterTableName(table), this); });
    column->addWidget(name);
    auto* type = _popoverButton(pop, "EditTableTypeButton",
                                i18n("editFloor.tableType") + QStringLiteral(": ") +
                                    FloorSectionTable::getTypeName(table->tableTypeId.value_or(QString())));
    connect(type, &QPushButton::clicked, this, [this, table] { spawn(selectTableType(table), this); });
    column->addWidget(type);
    auto* remove = _popoverButton(pop, "EditTableDeleteButton", QString(), true);
    KitStyle::themedGlyph(remove, AppIcons::close, 22, [](const AppTheme& theme) { return KitStyle::ink(theme, KitStyle::Ink::onDanger); });
    const QString id = table->id.value_or(QString());
    connect(remove, &QPushButton::clicked, this, [this, id] { deleteTable(id); });
    column->addWidget(remove);
  }
  pop->adjustSize();
  const QRect box = FloorPlanGeometry::snappedRect(*table, _s).toRect();
  QPoint at(box.right() + 8, box.top());
  if (at.x() + pop->width() > width()) at.setX(std::max(0, box.left() - 8 - pop->width()));
  if (at.y() + pop->height() > height()) at.setY(std::max(0, height() - pop->height()));
  pop->move(at);
  pop->show();
  pop->raise();
  _popover = pop;
}

}  // namespace landscape
