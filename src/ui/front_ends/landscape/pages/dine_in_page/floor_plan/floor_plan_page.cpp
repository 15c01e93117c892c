#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_plan_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/store/floor_plan/floor_plan_service.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_footer.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/edit_floor_plan_page.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_plan_geometry.h"
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_table.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "local_storage/local_storage.h"

namespace landscape {

namespace {

constexpr int kFloorAreaRadius = 10;
constexpr int kFloorFooterGap = 8;

QColor _floorSectionColor(const FloorSection* section, const AppTheme& theme) {
  QColor c(section ? section->color.value_or(QString()) : QString());
  if (!c.isValid()) c = KitStyle::ink(theme, KitStyle::Ink::pageBackground);
  c.setAlpha(255);
  return c;
}
QColor _floorSectionColor(const FloorSection* section) { return _floorSectionColor(section, ThemeScope::current()); }

// The window's size in logical units, as the scale of the plan reads it.
QSizeF _floorScreen(const QWidget* context) {
  QSizeF screen = ScreenUtil::screenSize();
  if (screen.isEmpty() && context && context->window()) screen = context->window()->size();
  return screen;
}

}  // namespace

// ---- the plan area ----

FloorPlanArea::FloorPlanArea(std::shared_ptr<FloorEditFlag> editFlag, std::function<void(FloorSectionTable::Ptr)> onTable,
                             QWidget* parent)
    : QWidget(parent), _editFlag(std::move(editFlag)), _onTable(std::move(onTable)) {
  setObjectName("FloorPlanArea");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ScreenWatch::onTheme(this, [this] { update(); });
}

void FloorPlanArea::setSection(FloorSection::Ptr section) {
  _section = std::move(section);
  _rebuild();
}

void FloorPlanArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _rebuild();
}

void FloorPlanArea::paintEvent(QPaintEvent*) {
  if (!_section) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), kFloorAreaRadius, kFloorAreaRadius);
  p.fillPath(path, _floorSectionColor(_section.get()));
}

void FloorPlanArea::_rebuild() {
  if (_content) {
    // Off the screen at once; deleted once the event that led here is over.
    _content->hide();
    _content->setParent(nullptr);
    _content->deleteLater();
    _content = nullptr;
  }
  _editor = nullptr;
  if (!_section) {
    update();
    return;
  }
  const QSizeF screen = _floorScreen(this);
  _scale = FloorPlanGeometry::scale(screen.width(), screen.height(), _section->width.value_or(0),
                                    _section->height.value_or(0));
  const double H = FloorPlanGeometry::availableHeight(screen.height());
  const double W = _section->width.value_or(0) * _scale;
  _plan = QRectF((width() - W) / 2, (height() - H) / 2, W, H);
  _content = new QWidget(this);
  _content->setObjectName("FloorPlanContent");
  _content->setGeometry(_plan.toRect());
  // The centred rectangle in the section's colour; the rounded box around it clips it.
  KitStyle::swatch(_content, [section = _section](const AppTheme& now) { return _floorSectionColor(section.get(), now); }, 0);
  if (_editFlag && _editFlag->state()) {
    _editor = new EditFloorPlanPage(_scale, _section, H, W, _content);
    _editor->setGeometry(0, 0, int(W), int(H));
    _editor->show();
  } else {
    for (const FloorSectionDecoration& decoration : _section->decorationList) {
      auto* item = new FloorDecoration(decoration, _content);
      item->setGeometry(FloorPlanGeometry::snappedRect(decoration, _scale).toRect());
    }
    for (const FloorSectionTable::Ptr& table : _section->tableList) {
      if (!table) continue;
      auto* item = new FloorTable(table, false, _onTable, _content);
      const QRect box = FloorPlanGeometry::snappedRect(*table, _scale).toRect();
      item->setGeometry(box);
      if (table->showsQRBadge()) {
        auto* badge = new FloorTableQRBadge(table->name.value_or(QString()), _content);
        badge->move(box.right() + 1 - FloorTableQRBadge::kSide / 2, box.top() - 1 - FloorTableQRBadge::kSide / 2);
        badge->raise();
      }
    }
  }
  // Contents outside the rounded box are not drawn.
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), kFloorAreaRadius, kFloorAreaRadius);
  setMask(QRegion(clip.toFillPolygon().toPolygon()));
  _content->show();
  update();
}

// ---- the page ----

FloorPlanPage::FloorPlanPage(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  setObjectName("FloorPlanPage");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _bar = new QWidget(this);
  _bar->setObjectName("FloorSectionRadio");
  _barRow = new QHBoxLayout(_bar);
  _barRow->setContentsMargins(8, 4, 8, 8);
  _barRow->setSpacing(8);
  column->addWidget(_bar);
  _area = new FloorPlanArea(_o.editFlag, _o.onTable, this);
  column->addWidget(_area, 1);
  column->addSpacing(kFloorFooterGap);
  QPointer<FloorPlanPage> self(this);
  _publish = new GuardedAction(this, {.name = QStringLiteral("FloorPlanPublish"),
                                      .work = [self](GuardedRun&) { return self->_publishEdits(); },
                                      .onAccepted = [self]() -> QCoro::Task<> {
                                        if (self) self->_endEditing(false);
                                        co_return;
                                      },
                                      .loadingText = QStringLiteral("Publishing to server")});
  _footer = new DineInPageFooter(_o.mode, _o.editFlag,
                                 [self](bool publish) {
                                   if (self) spawn(self->saveFloorPlan(publish), self.data());
                                 },
                                 this);
  column->addWidget(_footer);

  auto redraw = [self] {
    if (!self) return;
    self->_buildSectionBar();
    self->_area->setSection(self->_o.shown ? self->_o.shown->state() : nullptr);
  };
  if (_o.shown) connect(_o.shown.get(), &StateHolder::changed, this, redraw);
  if (_o.editFlag)
    connect(_o.editFlag.get(), &StateHolder::changed, this, [self, redraw] {
      if (self) self->_editFlagChanged();
      redraw();
    });
  ScreenWatch::follow(this, ScreenFollows{}, [self] {
    if (self) self->_buildSectionBar();
  });
  redraw();
}

void FloorPlanPage::setSections(QList<FloorSection::Ptr> sections) {
  _o.sections = std::move(sections);
  _buildSectionBar();
}

void FloorPlanPage::_buildSectionBar() {
  LayoutUtils::emptyLater(_barRow);
  _bar->setVisible(_o.sections.size() > 1);
  if (_o.sections.size() <= 1) return;
  auto* title = new QLabel(i18n("floorPlan.area"), _bar);
  title->setObjectName("FloorSectionRadioTitle");
  title->setFont(KitStyle::boldFont(this, std::max(12, spi(30))));
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  _barRow->addWidget(title);
  const QString shownId = _o.shown && _o.shown->state() ? _o.shown->state()->id.value_or(QString()) : QString();
  QPointer<FloorPlanPage> self(this);
  for (const FloorSection::Ptr& section : _o.sections) {
    if (!section) continue;
    const QString id = section->id.value_or(QString());
    auto* button = new QPushButton(section->name.value_or(QString()), _bar);
    button->setObjectName("FloorSectionButton_" + id);
    button->setCheckable(false);
    button->setMinimumHeight(std::max(28, hi(60)));
    button->setMinimumWidth(std::max(80, wi(180)));
    button->setFont(KitStyle::boldFont(this, std::max(11, spi(24))));
    const bool shown = id == shownId;
    KitStyle::applyThemedFace(button, [shown](const AppTheme& theme) -> KitStyle::FaceStyle {
      const QColor dark = AppTheme::color(theme.primaryColorDark);
      return {.background = shown ? dark : KitStyle::ink(theme, KitStyle::Ink::cardFill),
              .text = shown ? KitStyle::ink(theme, KitStyle::Ink::onPrimary) : dark,
              .border = dark,
              .radius = 6,
              .padding = 8};
    });
    connect(button, &QPushButton::clicked, this, [self, id] {
      if (self) self->_reloadFloor(id);
    });
    _barRow->addWidget(button);
  }
  _barRow->addStretch(1);
}

void FloorPlanPage::_reloadFloor(const QString& sectionId) {
  if (_o.onSwitch) _o.onSwitch(sectionId);
}

FloorSection::Ptr FloorPlanPage::editableCopy(const FloorSection& section) {
  auto copy = std::make_shared<FloorSection>(section);
  for (FloorSectionTable::Ptr& table : copy->tableList)
    if (table) table = std::make_shared<FloorSectionTable>(*table);
  return copy;
}

void FloorPlanPage::_editFlagChanged() {
  const bool editing = _o.editFlag && _o.editFlag->state();
  if (!editing || _original || !_o.shown || !_o.shown->state()) return;
  // The editor works on a copy: the section on screen (which may be the store data's own) stays
  // as it was until a save succeeds, and Cancel shows it again.
  _original = _o.shown->state();
  const QSignalBlocker quiet(_o.shown.get());
  _o.shown->setState(editableCopy(*_original));
}

QCoro::Task<> FloorPlanPage::saveFloorPlan(bool publish) {
  if (publish) {
    co_await _publish->run();
    co_return;
  }
  _endEditing(true);
}

QCoro::Task<ActionAnswer> FloorPlanPage::_publishEdits() {
  QPointer<FloorPlanPage> self(this);
  const FloorSection::Ptr section = _o.shown ? _o.shown->state() : nullptr;
  if (!section) co_return ActionAnswer::dropped();
  if (LocalStorage::isDemoMode()) {
    // The demo store has no cloud and no server: the edits become the demo store's own section.
    if (_original && _original != section) *_original = *editableCopy(*section);
    co_return ActionAnswer::accepted();
  }
  const FloorPlanService::PublishResult result = co_await FloorPlanService::publishFloorPlan(*section);
  if (!self) co_return ActionAnswer::dropped();
  if (!result.savedToCloud || !result.storeInvalidated) {
    qCWarning(lcUi) << "floor plan: publish ended with cloud" << result.savedToCloud << "store" << result.storeInvalidated;
    // The editor stays open with the edits, so the manager can try again or cancel.
    co_return ActionAnswer::refused(i18n(result.savedToCloud ? "floorPlan.storeNotTold" : "floorPlan.publishFailed"));
  }
  co_return ActionAnswer::accepted();
}

void FloorPlanPage::_endEditing(bool dropEdits) {
  const FloorSection::Ptr original = std::exchange(_original, nullptr);
  const FloorSection::Ptr shown = _o.shown ? _o.shown->state() : nullptr;
  if (_o.editFlag && _o.editFlag->state()) _o.editFlag->setState(false);
  if (_o.shown && dropEdits && original) _o.shown->setState(original);
  else if (_o.shown && !dropEdits && original && LocalStorage::isDemoMode()) _o.shown->setState(original);
  const FloorSection::Ptr now = _o.shown ? _o.shown->state() : shown;
  if (now) _reloadFloor(now->id.value_or(QString()));
}

}  // namespace landscape
