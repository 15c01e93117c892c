/*
 * Paints what stands on a floor plan: tables, the badge for a QR order and decorations. The free
 * functions turn a model object into a picture, a colour and a list of texts, and the paint
 * methods put these together. Only the pictures are cached; theme and information switches are
 * read again at each paint, so a table needs no more than update() to show a change. Nothing here
 * places a widget: each fills the rectangle its host gave it.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/floor_plan/floor_table.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "platform/app_theme.h"
#include "platform/asset_paths.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

namespace {

constexpr int kFloorBoxRadius = 5;
// Kept clear on each side between a table's edge and its picture. A box 10 wide or less leaves no
// area, and the picture is then skipped.
constexpr int kFloorPictureInset = 5;

// Takes the colour with or without its leading "#". Any alpha in the text is overruled, so
// "80FF0000" paints as solid red. Text that is no colour gives an invalid QColor, which the
// callers test for before they choose their grey.
QColor _floorHex(const QString& text) {
  QColor c(text.startsWith(QLatin1Char('#')) ? text : QStringLiteral("#") + text);
  if (c.isValid()) c.setAlpha(255);
  return c;
}

// The picture fitted into `area` with its proportions kept, shrunk only when it is larger,
// and turned clockwise about the area's centre.
void _floorDrawPicture(QPainter& p, const QPixmap& picture, const QRectF& area, qint64 rotation, bool growToFit) {
  if (picture.isNull() || area.width() <= 0 || area.height() <= 0) return;
  // The fit is worked out before the turn. In a 90 by 90 area a 200 by 100 picture becomes 90 by
  // 45; one of 40 by 20 keeps its size, unless growToFit enlarges it to 90 by 45 as well.
  QSizeF size = picture.size();
  if (growToFit || size.width() > area.width() || size.height() > area.height())
    size.scale(area.size(), Qt::KeepAspectRatio);
  // The caller's painter comes back unmoved and unturned; without this a table's texts would be
  // drawn rotated with its picture.
  p.save();
  p.translate(area.center());
  // The remainder keeps its sign: 450 turns by 90, and -90 stays a quarter turn anticlockwise.
  p.rotate(double(rotation % 360));
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawPixmap(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), picture, picture.rect());
  p.restore();
}

// Runs inside painting, so a provider that throws or has no state yet must not stop it: the
// default setting is used instead.
FloorPlanSetting _floorSwitches() {
  try {
    const auto holder = AppWideProviders::tableStatusSettingHolder();
    if (holder && holder->state()) return *holder->state();
  } catch (const std::exception&) {
  }
  return FloorPlanSetting{};
}

}  // namespace

// A picture that fails to load is cached as a null pixmap too, so its file isn't tried again at
// each paint; drawing skips null pictures. The returned copy is cheap because QPixmap shares its
// data.
QPixmap floorPicture(const QString& assetPath) {
  static QHash<QString, QPixmap> cache;
  auto it = cache.find(assetPath);
  if (it == cache.end()) it = cache.insert(assetPath, QPixmap(AssetPaths::path(assetPath)));
  return *it;
}

QColor floorTableColor(const FloorSectionTable& table, const AppTheme& theme, bool editing) {
  // The status is tested first, so an available table ignores any status colour it carries.
  if (table.displayStatus() == QStringLiteral("available")) {
    return editing ? KitStyle::dimmed(KitStyle::ink(theme, KitStyle::Ink::mutedText)) : AppTheme::color(theme.primaryColor);
  }
  const std::optional<QString> hex = table.statusColor();
  // A missing colour and an unreadable one both end up invalid here and share the grey fallback.
  const QColor c = hex ? _floorHex(*hex) : QColor();
  return c.isValid() ? c : AppTheme::color(theme.mutedTextColor);
}

QStringList floorTableLines(const FloorSectionTable& table, const FloorPlanSetting& setting) {
  QStringList lines;
  if (!table.customerName.value_or(QString()).isEmpty()) lines.append(*table.customerName);
  lines.append(table.nameLine());
  if (!table.showsInfoLines()) return lines;
  // Paired by index with infoLineSwitches(): both must keep the same order, and that list may not
  // grow longer than this array. A new switch has to be added in both places.
  const bool on[] = {setting.duration, setting.seqNum, setting.time, setting.waiter, setting.amountDue};
  const QList<QString>& names = FloorSectionTable::infoLineSwitches();
  for (int i = 0; i < names.size(); ++i)
    if (on[i]) lines.append(table.infoLine(names[i]));
  return lines;
}

FloorTable::FloorTable(FloorSectionTable::Ptr table, bool editing, std::function<void(FloorSectionTable::Ptr)> onTap,
                       QWidget* parent)
    : QAbstractButton(parent), _table(std::move(table)), _editing(editing) {
  const QString name = _table ? _table->name.value_or(QString()) : QString();
  setObjectName((editing ? QStringLiteral("EditTableButton_") : QStringLiteral("TableButton_")) + name);
  setCursor(Qt::PointingHandCursor);
  // Without a callback nothing is connected, and the table can be pressed but does nothing.
  if (onTap) {
    connect(this, &QAbstractButton::clicked, this, [this, onTap] {
      if (_table) onTap(_table);
    });
  }
  // The information lines follow the switches, the colours the theme.
  ScreenWatch::follow(this, ScreenFollows{.holders = {AppWideProviders::tableStatusSetting}}, [this] { update(); }, [this] { update(); });
}

// Reads the switches at each call, so the repaint that follows a changed setting already has the
// new lines.
QStringList FloorTable::lines() const { return _table ? floorTableLines(*_table, _floorSwitches()) : QStringList(); }

QColor FloorTable::boxColor() const { return _table ? floorTableColor(*_table, ThemeScope::current(), _editing) : QColor(); }

void FloorTable::paintEvent(QPaintEvent*) {
  if (!_table) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const AppTheme theme = ThemeScope::current();
  const QRectF box = QRectF(rect());
  QColor fill = floorTableColor(*_table, theme, _editing);
  if (isDown()) fill = fill.darker(115);
  QPainterPath path;
  path.addRoundedRect(box, kFloorBoxRadius, kFloorBoxRadius);
  p.fillPath(path, fill);
  // Stays in force for the texts as well, so lines that don't fit are cut at the rounded edge.
  p.setClipPath(path);
  _floorDrawPicture(p, floorPicture(_table->picture()), box.adjusted(kFloorPictureInset, kFloorPictureInset,
                                                                      -kFloorPictureInset, -kFloorPictureInset),
                    _table->rotation.value_or(0), false);
  const QStringList texts = lines();
  if (texts.isEmpty()) return;
  QFont font = KitStyle::boldFont(theme, std::max(9, spi(22)));
  QFontMetricsF metrics(font);
  const double lineHeight = metrics.height();
  const double total = lineHeight * double(texts.size());
  // Centres the lines as one block. Three lines of 20 in a box 100 high total 60, so they start at
  // 20, 40 and 60. A block taller than the box starts above it and loses both ends to the clip.
  double y = box.center().y() - total / 2;
  p.setFont(font);
  p.setPen(KitStyle::ink(theme, _table->hasDarkText() ? KitStyle::Ink::strongText : KitStyle::Ink::onPrimary));
  for (const QString& line : texts) {
    p.drawText(QRectF(box.left() + 2, y, box.width() - 4, lineHeight), Qt::AlignCenter, line);
    y += lineHeight;
  }
}

FloorTableQRBadge::FloorTableQRBadge(const QString& tableName, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TableQRBadge_") + tableName);
  setFixedSize(kSide, kSide);
  // Lets a tap on the badge through to the table beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void FloorTableQRBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  const AppTheme theme = ThemeScope::current();
  p.setBrush(KitStyle::ink(theme, KitStyle::Ink::alert));
  // Half a pixel in on each side, so the smoothed rim isn't cut off by the widget's edge.
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  const QPixmap glyph =
      IconProvider::instance().glyph(AppIcons::check, kSide - 8, KitStyle::ink(theme, KitStyle::Ink::onDanger), devicePixelRatioF());
  // The check mark is 22 - 8 = 14 wide, which leaves 4 around it.
  p.drawPixmap(QRectF(4, 4, kSide - 8, kSide - 8), glyph, glyph.rect());
}

FloorDecoration::FloorDecoration(FloorSectionDecoration decoration, QWidget* parent)
    : QWidget(parent), _decoration(std::move(decoration)) {
  setObjectName(QStringLiteral("FloorDecoration_") + _decoration.id.value_or(QString()));
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void FloorDecoration::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(rect());
  if (_decoration.isColouredArea()) {
    QPainterPath path;
    path.addRoundedRect(box, kFloorBoxRadius, kFloorBoxRadius);
    const QColor c = _floorHex(_decoration.color.value_or(QString()));
    p.fillPath(path, c.isValid() ? c : AppTheme::color(ThemeScope::current().mutedTextColor));
    return;
  }
  // Unlike a table's picture, this one is enlarged to fill its box when it is smaller.
  _floorDrawPicture(p, floorPicture(_decoration.picture()), box, _decoration.rotation.value_or(0), true);
}

}  // namespace landscape
