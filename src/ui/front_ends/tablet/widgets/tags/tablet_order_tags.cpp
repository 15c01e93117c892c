/*
 * Turns an item's tags into a row of tappable picture badges. TabletOrderTags::of picks the
 * matching entries of one fixed table, tabletOrderTagRow makes a badge for each, and the badge
 * loads its picture once when built and scales it on every paint. An entry with an empty picture
 * path gets a star drawn from shapes instead.
 */
#include "ui/front_ends/tablet/widgets/tags/tablet_order_tags.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

#include "platform/asset_paths.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/tag_utils.h"

namespace tablet {

// Built on the first call and kept for the whole run. The entries hold pointers to string
// literals, so the copy each badge keeps stays valid.
const QList<TabletOrderTag>& TabletOrderTags::table() {
  static const QList<TabletOrderTag> tags{
      {"ac91464b-19cd-4de8-b351-088398985719", "NewTag", "tags.new", "New", "assets/images/tags/new_tag.png", false},
      {"215224d0-9203-42ba-be51-3677e244d436", "VQHotSellingTag", "tags.hotSelling", "Hot selling",
       "assets/images/tags/vq_hot_selling_tag.png", false},
      {"4d98abc4-4a94-4861-bb1d-dfee809dad41", "FeatureTag", "tags.feature", "Featured", "", false},
      {"86bd6545-fdfa-0e79-eb57-0d5f6425ccc5", "GlutenFreeTag", "tags.glutenFree", "Gluten free",
       "assets/images/tags/gluten_free_tag.png", true},
      {"ecf84568-2ffa-4a2e-9f86-1a9e591520c3", "ShellfishTag", "tags.shellfish", "Shellfish",
       "assets/images/tags/shellfish_tag.png", true},
      {"fb6f2f45-3807-4b4b-7b48-f80a448a0aab", "VeganTag", "tags.vegan", "Vegan", "assets/images/tags/vegan_tag.png", true},
      {"e53dd8b1-be63-e616-4380-e2c16a1e8ebf", "RawTag", "tags.raw", "Raw", "assets/images/tags/raw_tag.png", true},
      {"4c577624-7c84-4ad9-bbbe-f839437f7fa5", "SpicyTag", "tags.spicy", "Spicy", "assets/images/tags/spicy_tag.png", false},
      {"8ab4d387-22c0-457e-ac87-e3b9439db559", "PeanutTag", "tags.withPeanut", "With peanut",
       "assets/images/tags/with_peanut_tag.png", true},
  };
  return tags;
}

QList<TabletOrderTag> TabletOrderTags::of(const QList<MenuItemTag>& tags) {
  QList<TabletOrderTag> shown;
  // Walking the table instead of the item's tags fixes the order and gives one badge per entry
  // even when an item repeats a tag.
  for (const TabletOrderTag& tag : table())
    if (TagUtils::containsTag(tags, QString::fromLatin1(tag.id))) shown << tag;
  return shown;
}

TabletOrderTagBadge::TabletOrderTagBadge(const TabletOrderTag& tag, int size, QWidget* parent)
    : QPushButton(parent), _tag(tag) {
  setObjectName(QString::fromLatin1(tag.badge));
  setFixedSize(size, size);
  setFlat(true);
  KitStyle::flatButton(this);
  setFocusPolicy(Qt::NoFocus);
  // Tests the first character, so picture may be empty but not null. A missing file leaves
  // _picture null: the badge then paints nothing, yet a tap still shows its words.
  if (*tag.picture) {
    const QString file = AssetPaths::path(QString::fromLatin1(tag.picture));
    if (QFile::exists(file)) _picture = QImage(file);
  }
  connect(this, &QPushButton::clicked, this, [this] { showTooltip(); });
}

QString TabletOrderTagBadge::tooltipText() const { return say(_tag.key, _tag.english); }

void TabletOrderTagBadge::showTooltip() {
  QToolTip::showText(mapToGlobal(QPoint(width() / 2, 0)), tooltipText(), this, rect(), kTooltipMs);
}

void TabletOrderTagBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = QRectF(rect());
  if (!*_tag.picture) {
    // The feature star: a white rounded star on a primary circle.
    QPainterPath circle;
    circle.addEllipse(box);
    p.fillPath(circle, KitStyle::ink(KitStyle::Ink::primary));
    const QPointF c = box.center();
    const double outer = box.width() * 0.40, inner = outer * 0.45;
    QPainterPath star;
    // Ten corners, 36 degrees apart, alternate between the outer and inner radius, starting at the
    // top because y grows downwards. A 40 wide badge has radii 16 and 7.2.
    for (int i = 0; i < 10; ++i) {
      const double r = i % 2 ? inner : outer;
      const double a = -M_PI / 2 + i * M_PI / 5;
      const QPointF point(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
      if (i == 0) star.moveTo(point);
      else star.lineTo(point);
    }
    star.closeSubpath();
    QPen round(KitStyle::ink(KitStyle::Ink::onPrimary), box.width() * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(round);
    p.setBrush(KitStyle::ink(KitStyle::Ink::onPrimary));
    p.drawPath(star);
    return;
  }
  if (_picture.isNull()) return;
  const qreal dpr = devicePixelRatioF();
  // Scaled to device pixels to stay sharp: a 40 wide badge at ratio 2 asks for 80. A picture twice
  // as wide as high becomes 80 by 40, counts as 40 by 20 once the ratio is set, and is drawn 10
  // down to centre it.
  QImage drawn = _picture.scaled((box.size() * dpr).toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // SourceIn keeps the picture's alpha and replaces its colour, so only the shape of a tinted
  // picture matters.
  if (_tag.tinted) {
    QPainter tint(&drawn);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(drawn.rect(), KitStyle::ink(KitStyle::Ink::primary));
  }
  drawn.setDevicePixelRatio(dpr);
  const QSizeF logical = QSizeF(drawn.size()) / dpr;
  p.drawImage(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), drawn);
}

QWidget* tabletOrderTagRow(const QList<MenuItemTag>& tags, int size, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName("TabletOrderTagRow");
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(4);
  for (const TabletOrderTag& tag : TabletOrderTags::of(tags)) line->addWidget(new TabletOrderTagBadge(tag, size, row));
  // Takes up the spare width, so that the fixed-size badges stay together at the left.
  line->addStretch(1);
  return row;
}

}  // namespace tablet
