/*
 * Draws the store's dine-in floor sections as tabs over scaled floor plans and passes a tapped
 * table to the caller's callback. The constructor reads the sections once; build() then recreates
 * the header, the tabs and a view for every section, using _index for the chosen one. A tab tap
 * and a sideways swipe both end in _selectTab(), which rebuilds first and then loads the table
 * states. loadTablesOrders() keeps the answer in _loaded, and _applyStates() matches it by id to
 * the tiles, so a rebuild can recolour its new tiles from the last answer before the next one
 * arrives.
 */
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

#include "constants/table_status_color.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/store/data/data.h"
#include "platform/asset_paths.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/data/data_service.h"
#include "services/store/floor_plan/floor_plan_service.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// The cache is keyed by asset path and lives as long as the process. A picture that fails to load
// is kept as a null pixmap and not tried again; _drawContained() skips it. QPixmap ties this to
// the GUI thread.
QPixmap _picture(const QString& assetPath) {
  static QHash<QString, QPixmap> cache;
  auto it = cache.find(assetPath);
  if (it == cache.end()) it = cache.insert(assetPath, QPixmap(AssetPaths::path(assetPath)));
  return *it;
}

// The picture contained in the box, centred.
void _drawContained(QPainter& painter, const QPixmap& picture, const QRectF& box) {
  if (picture.isNull() || box.isEmpty()) return;
  // Scaled to fit with its proportions kept, then centred: a 200 by 100 picture in a 100 by 100
  // box is drawn 100 by 50, starting 25 below the top.
  const QSizeF drawn = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
  painter.drawPixmap(QRectF(box.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn), picture,
                     QRectF(picture.rect()));
}

// Turns six hex digits into an opaque colour, "ff8800" giving red 255, green 136, blue 0. Text of
// another length or with other characters gives an invalid QColor, which callers test with
// isValid().
QColor _hex(const QString& sixDigits) {
  bool ok = false;
  const uint rgb = sixDigits.toUInt(&ok, 16);
  if (!ok || sixDigits.size() != 6) return {};
  return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

// A record with a missing, zero or negative side has no area to draw and is left out of the plan.
bool _placeable(const std::optional<double>& width, const std::optional<double>& height) {
  return width && height && *width > 0 && *height > 0;
}

// Position and size take the same factor, so the plan keeps its proportions: with a factor of
// 0.75, x 100 and width 80 become 75 and 60. A missing coordinate counts as 0, and toRect() rounds
// to whole pixels.
QRect _box(const std::optional<double>& x, const std::optional<double>& y, double width, double height, double f) {
  return QRectF(x.value_or(0) * f, y.value_or(0) * f, width * f, height * f).toRect();
}

}  // namespace

// --- TablesThumbnailPageTable ---

TablesThumbnailPageTable::TablesThumbnailPageTable(FloorSectionTable::Ptr table, double factor, bool isCurrent,
                                                   std::function<void(const FloorSectionTable&)> onTap, QWidget* parent)
    : QAbstractButton(parent), _table(std::move(table)), _current(isCurrent) {
  setObjectName(QStringLiteral("TablesThumbnailPageTable_") + _table->name.value_or(QString()));
  setCursor(Qt::PointingHandCursor);
  // Placed by hand, as the plan has no layout. The factor is used here and not stored, so another
  // scale needs a new tile.
  setGeometry(_box(_table->x, _table->y, _table->width.value_or(0), _table->height.value_or(0), factor));
  setFont(KitStyle::font(ThemeScope::current(), spi(24), QFont::Medium));
  connect(this, &QAbstractButton::clicked, this, [this, onTap = std::move(onTap)] {
    if (onTap) onTap(*_table);  // the plan's record, not the loaded copy
  });
}

void TablesThumbnailPageTable::setStatus(const QString& status) {
  // An unchanged status costs no repaint, which matters because _applyStates() calls this for
  // every tile after each load.
  if (status == _status) return;
  _status = status;
  update();
}

// The order of the tests decides: the guest's current table keeps its own colour whatever its
// status. An empty status, as before a load or for a table absent from the answer, looks the same
// as "available". A status with no known colour, or one whose colour text cannot be read, also
// falls back to the primary colour.
QColor TablesThumbnailPageTable::stateColor(const QString& status, bool isCurrent) {
  if (isCurrent) return KitStyle::ink(KitStyle::Ink::primaryDark);
  if (status.isEmpty() || status == QLatin1String("available")) return KitStyle::ink(KitStyle::Ink::primary);
  const std::optional<QString> hex = TableStatusColor::fromValue(status);
  const QColor colour = hex ? _hex(*hex) : QColor();
  return colour.isValid() ? colour : KitStyle::ink(KitStyle::Ink::primary);
}

void TablesThumbnailPageTable::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = QRectF(rect());
  QPainterPath shape;
  // The corner follows the shorter side, so long tables are not over-rounded: a 100 by 60 tile
  // gets a radius of 7.2.
  const double radius = qMin(box.width(), box.height()) * 0.12;
  shape.addRoundedRect(box, radius, radius);
  painter.fillPath(shape, fillColor());
  // The order matters: the state colour is the ground, the picture lies on it, and the name comes
  // last so that the picture cannot cover it.
  _drawContained(painter, _picture(_table->picture()), box);
  painter.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
  painter.setFont(font());
  painter.drawText(box, Qt::AlignCenter, _table->name.value_or(QString()));
}

// --- TablesThumbnailPageDecoration ---

TablesThumbnailPageDecoration::TablesThumbnailPageDecoration(FloorSectionDecoration decoration, double factor,
                                                             QWidget* parent)
    : QWidget(parent), _decoration(std::move(decoration)) {
  setObjectName("TablesThumbnailPageDecoration");
  setAttribute(Qt::WA_TransparentForMouseEvents);  // decorations take no tap
  setGeometry(_box(_decoration.x, _decoration.y, _decoration.width.value_or(0), _decoration.height.value_or(0), factor));
}

QColor TablesThumbnailPageDecoration::fillOf(const FloorSectionDecoration& decoration) {
  // The first character is skipped and the next six are read, so "#ff8800" and "#ff8800cc" both
  // give ff8800. Fewer than seven characters, or a decoration that is not a coloured area, gives
  // an invalid colour.
  if (!decoration.isColouredArea() || !decoration.color || decoration.color->size() < 7) return {};
  return _hex(decoration.color->mid(1, 6));
}

void TablesThumbnailPageDecoration::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (_decoration.isColouredArea()) {
    const QColor fill = fillOf(_decoration);
    if (fill.isValid()) painter.fillRect(rect(), fill);
    // A coloured area ends here even when its colour is invalid: it then draws nothing and does
    // not fall back to a picture.
    return;
  }
  _drawContained(painter, _picture(_decoration.picture()), QRectF(rect()));
}

// --- TablesThumbnailPage ---

QList<FloorSection::Ptr> TablesThumbnailPage::dineInSections(const Data& data) {
  // Keeps the store's order and drops null entries. Positions in this list serve as the tab
  // number, the stack index and _index, so all three depend on it staying unchanged between
  // builds.
  QList<FloorSection::Ptr> sections;
  for (const auto& section : data.floorSections)
    if (section && section->floorType == QStringLiteral("dinein")) sections << section;
  return sections;
}

double TablesThumbnailPage::availableHeight(double screenHeight) {
  // _sectionView() uses this height twice, as the target for shrinkFactor() and as the fixed
  // height of each plan.
  return screenHeight - LandscapeModeSimpleHeader::kHeight - h(100);
}

double TablesThumbnailPage::shrinkFactor(double sectionHeight, double available) {
  if (available <= 0) return 1.0;
  // Equal to 2 minus sectionHeight / available. With 800 available, a section 1000 high gets 0.75
  // and becomes 750 high; one of 400 gets 1.5 and grows to 600. The scaled height does not exceed
  // the available one. At 1600 the rule reaches 0, and the line below gives 800 / 1600 = 0.5
  // instead.
  const double f = 1.0 - (sectionHeight - available) / available;
  // Past twice the height the rule turns the plan over; the plan is fitted to the height instead.
  return f > 0 ? f : available / sectionHeight;
}

TablesThumbnailPage::TablesThumbnailPage(std::shared_ptr<const FloorSectionTable> currentTable,
                                         std::function<void(const FloorSectionTable&)> onSelect,
                                         std::function<void()> onClose, QWidget* parent)
    : PageBase(parent), _onSelect(std::move(onSelect)), _onClose(std::move(onClose)) {
  setObjectName("TablesThumbnailPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  std::shared_ptr<const FloorSectionTable> current = currentTable;
  // Without a table from the caller, the one the tablet is locked to is used. If that state cannot
  // be read, the exception is swallowed and the page opens with no table marked as current.
  if (!current) {
    try {
      current = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state().lockedTableSection;
    } catch (const std::exception&) {
    }
  }
  _currentId = current ? current->id.value_or(QString()) : QString();
  // Read once: build() works from this list and does not ask the store data again. Both _sections
  // and _currentId must be set before shows(), since the build depends on them.
  if (const std::shared_ptr<const Data> data = DataService::storeData()) _sections = dineInSections(*data);
  shows({});
}

void TablesThumbnailPage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // These pointers refer to buttons that have just been deleted with the old tab bar.
  _tabs.clear();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new LandscapeModeSimpleHeader(QStringLiteral("Please select a table"), [this] {
    if (_onClose) _onClose();
  }, this));

  // Returning here keeps an empty list away from the code below, which takes _sections.first().
  if (_sections.isEmpty()) {
    auto* none = new QLabel(QStringLiteral("This store has no dine-in tables."), this);
    none->setObjectName("TablesThumbnailPageEmpty");
    none->setAlignment(Qt::AlignCenter);
    none->setFont(KitStyle::font(ThemeScope::current(), spi(32)));
    KitStyle::inkText(none, KitStyle::Ink::secondaryText);
    column->addWidget(none, 1);
    return;
  }

  auto* tabBar = new QWidget(this);
  tabBar->setObjectName("TablesThumbnailPageTabs");
  tabBar->setFixedHeight(hi(80));
  KitStyle::cardFill(tabBar);
  auto* tabs = new QHBoxLayout(tabBar);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(0);
  for (int i = 0; i < _sections.size(); ++i) {
    const bool chosen = i == _index;
    auto* tab = new QPushButton(tabBar);
    tab->setObjectName(QStringLiteral("TablesThumbnailPageTab_%1").arg(i));
    KitStyle::flatButton(tab);
    tab->setFixedHeight(hi(80));
    tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* face = new QVBoxLayout(tab);
    face->setContentsMargins(0, 0, 0, 0);
    face->setSpacing(0);
    auto* label = new QLabel(_sections.at(i)->name.value_or(QString()), tab);
    label->setObjectName(QStringLiteral("TablesThumbnailPageTabLabel_%1").arg(i));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(KitStyle::font(ThemeScope::current(), spi(28), chosen ? QFont::Bold : QFont::Normal));
    KitStyle::inkText(label, chosen ? KitStyle::Ink::primaryDark : KitStyle::Ink::selection);
    face->addWidget(label, 1);
    // The indicator under the chosen tab.
    auto* indicator = new QWidget(tab);
    indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every tab gets this strip and only the chosen one is filled, so the labels stay at the same
    // height. The minimum of 2 pixels keeps it visible on a small screen.
    indicator->setFixedHeight(qMax(2, hi(4)));
    if (chosen) KitStyle::fill(indicator, KitStyle::Ink::primaryDark);
    face->addWidget(indicator);
    connect(tab, &QPushButton::clicked, this, [this, i] { _selectTab(i); });
    tabs->addWidget(tab);
    _tabs << tab;
  }
  column->addWidget(tabBar);
  column->addWidget(KitStyle::divider(Qt::Horizontal, this));

  _views = new QStackedWidget(this);
  _views->setObjectName("TablesThumbnailPageSections");
  // All sections are built up front, in list order, so that a stack index equals its tab's number.
  for (const auto& section : _sections) _views->addWidget(_sectionView(*section, _views));
  column->addWidget(_views, 1);
  _views->setCurrentIndex(_index);

  // The new tiles start without a status. Tables found in the last answer get their colour back at
  // once; the others stay in the primary colour until their own section has loaded.
  _applyStates();

  // Only the first build starts a load of its own. Later builds come through _selectTab(), which
  // asks for the chosen section; without the flag each tab change would request the first section
  // as well.
  if (!_started) {
    _started = true;
    spawn(loadTablesOrders(_sections.first()->id.value_or(QString())), this);
  }
}

QWidget* TablesThumbnailPage::_sectionView(const FloorSection& section, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setObjectName(QStringLiteral("TablesThumbnailPageSection_") + section.id.value_or(QString()));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setAlignment(Qt::AlignCenter);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::clearScroll(scroll);
  const double available = availableHeight(ScreenUtil::screenHeight());
  // A section without a height is taken to be exactly as high as the space, which gives a factor
  // of 1.
  const double f = shrinkFactor(section.height.value_or(available), available);
  auto* plan = new QWidget;
  plan->setObjectName("TablesThumbnailPagePlan");
  plan->setProperty("shrinkFactor", f);
  // The width follows the factor, rounded by adding 0.5, so 1200 at 0.75 gives 900. The height is
  // the whole available space, even when the scaled section is lower.
  plan->setFixedSize(int(section.width.value_or(0) * f + 0.5), int(available + 0.5));
  KitStyle::cardFill(plan);
  for (const auto& table : section.tableList) {
    if (!table || !_placeable(table->width, table->height)) continue;  // nothing to draw it by
    // The test for an empty _currentId is needed: without it, a table that has no id would compare
    // equal to "no current table" and be marked.
    const bool current = !_currentId.isEmpty() && table->id.value_or(QString()) == _currentId;
    new TablesThumbnailPageTable(table, f, current, [this](const FloorSectionTable& picked) {
      if (_onSelect) _onSelect(picked);
    }, plan);
  }
  // Added after the tables, decorations are stacked above them. They let the mouse through, so a
  // table partly under one can still be tapped.
  for (const auto& decoration : section.decorationList) {
    if (!_placeable(decoration.width, decoration.height)) continue;
    new TablesThumbnailPageDecoration(decoration, f, plan);
  }
  // The plan sits in the middle of a clear holder (the scroll area's own content is drawn by
  // nobody, so the plan's fill is its own).
  auto* holder = new QWidget;
  auto* centre = new QHBoxLayout(holder);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->addWidget(plan, 0, Qt::AlignCenter);
  // Lets the holder grow to fill the viewport, which gives the layout room to centre a narrow
  // plan. A wider plan keeps its fixed width and scrolls sideways.
  scroll->setWidgetResizable(true);
  scroll->setWidget(holder);
  // A press on the floor (not on a table, which takes its own press) may start a swipe.
  scroll->viewport()->installEventFilter(this);
  return scroll;
}

bool TablesThumbnailPage::eventFilter(QObject* watched, QEvent* event) {
  // Only presses and releases matter here; the views are not looked at for any other event
  // (a rebuild's deletes send their own while the views are half gone).
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return PageBase::eventFilter(watched, event);
  // The filter also sees objects that are not part of the section views; a swipe counts only when
  // the event belongs to a widget inside the stack.
  const bool onPlan = _views && qobject_cast<QWidget*>(watched) && _views->isAncestorOf(static_cast<QWidget*>(watched));
  if (onPlan && event->type() == QEvent::MouseButtonPress) {
    // Global coordinates keep the distance right whatever widget reports the release and however
    // the plan has scrolled meanwhile.
    _swipeFrom = static_cast<QMouseEvent*>(event)->globalPosition();
    _swiping = true;
  } else if (onPlan && event->type() == QEvent::MouseButtonRelease && _swiping) {
    _swiping = false;
    const QPointF moved = static_cast<QMouseEvent*>(event)->globalPosition() - _swipeFrom;
    // To the left the next section, to the right the previous one; a short or a mostly upright
    // drag turns nothing.
    if (std::abs(moved.x()) >= wi(kSwipeDistance) && std::abs(moved.x()) > std::abs(moved.y())) {
      // A drag of 300 to the left and 40 down has x = -300 and leads to the next index. The range
      // test that follows stops at both ends: a swipe past the first or last section does nothing
      // and does not wrap round.
      const int next = _index + (moved.x() < 0 ? 1 : -1);
      if (next >= 0 && next < _sections.size()) {
        // Queued: the view the press came through goes with the rebuild.
        QMetaObject::invokeMethod(this, [self = QPointer<TablesThumbnailPage>(this), next] {
          if (self) self->_selectTab(next);
        }, Qt::QueuedConnection);
      }
    }
  }
  // The event is passed on and not consumed here, so the scroll area still receives its presses
  // and releases.
  return PageBase::eventFilter(watched, event);
}

void TablesThumbnailPage::_selectTab(int index) {
  if (index < 0 || index >= _sections.size()) return;
  // Set before build(), which reads it for the highlighted tab and the visible view. The load
  // comes last, so its answer meets the new tiles. Selecting the section already shown rebuilds it
  // and fetches its states afresh.
  _index = index;
  build();
  spawn(loadTablesOrders(_sections.at(index)->id.value_or(QString())), this);
}

// The id is taken by value because the coroutine outlives the caller's temporary string.
QCoro::Task<> TablesThumbnailPage::loadTablesOrders(QString sectionId) {
  QPointer<TablesThumbnailPage> self(this);
  // Each call takes a new number, and only the holder of the newest may store its answer. If
  // section A asks with 1 and B with 2, a late answer for A finds 2 in _loadSerial and is dropped.
  const quint64 serial = ++_loadSerial;
  QList<FloorSectionTable::Ptr> tables;
  try {
    tables = co_await FloorPlanService::getFloorOrdersById(sectionId);
  } catch (const std::exception& e) {
    // A failed load goes on with an empty list. If it is still the newest, it replaces _loaded,
    // and every tile but the current table returns to the primary colour.
    qCWarning(lcUi) << "tablet: the table states could not be loaded:" << e.what();
  }
  // A later tap asked for another section meanwhile: its answer is the one shown.
  if (!self || serial != _loadSerial) co_return;
  _loaded = tables;
  _applyStates();
}

void TablesThumbnailPage::_applyStates() {
  // The search goes through all sections, the hidden ones too. A tile whose table is not in
  // _loaded is given an empty status, which clears what an earlier load had set.
  for (TablesThumbnailPageTable* tile : findChildren<TablesThumbnailPageTable*>()) {
    QString status;
    for (const FloorSectionTable::Ptr& loaded : _loaded)
      if (loaded && loaded->id == tile->table().id) {
        status = loaded->tableStatus.value_or(QString());
        break;
      }
    tile->setStatus(status);
  }
}

}  // namespace tablet
