/*
 * Collects the code points that several panels draw, asks the icon provider about each one and
 * lays them out on a sheet for a screenshot. The map is keyed by code point and holds the places
 * that use it, so a glyph used twice is checked once and a failure names all its users.
 */
#include <QGridLayout>
#include <QLabel>
#include <QMap>

#include "ui/front_ends/landscape/widgets/more_settings/more_settings_view.h"
#include "ui/front_ends/landscape/widgets/notification/notification_centre.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "ui/runtime/icons.h"
#include "ui/shared_widgets/kit_test_support.h"

using namespace landscape;

namespace {

QImage _panelGlyphImage(char32_t cp) { return IconProvider::instance().glyph(cp, 48, Qt::black).toImage(); }

// Every glyph that the more-settings panel, the notification centre's header and the order
// preview's action columns draw has a drawing of its own, not the fallback; two code points
// never share a drawing. The sheet of them is kept as a screenshot.
TEST(PanelGlyphs, EveryGlyphOfThePanelsHasADrawingOfItsOwn) {
  QMap<uint, QStringList> used;
  for (const MoreSettingEntry& entry : moreSettingEntries()) used[uint(entry.glyph)].append("more settings: " + entry.name);
  // The loop casts plain integers, so it relies on the enum running without gaps from 0; an action
  // placed after customer would not be visited.
  for (int i = 0; i <= int(OrderPreviewAction::customer); ++i) {
    const auto action = OrderPreviewAction(i);
    // Actions whose glyph is 0 are left out here. The floor plan loop has no such exception, so
    // each of its actions must have a drawing.
    if (glyphOf(action) != 0) used[uint(glyphOf(action))].append("preview: " + nameOf(action));
  }
  for (int i = 0; i <= int(OrderPreviewDineinActionButton::orderType); ++i) {
    const auto action = OrderPreviewDineinActionButton(i);
    used[uint(glyphOf(action))].append("floor preview: " + nameOf(action));
  }
  used[uint(NotificationContainer::kCloseGlyph)].append("notifications: close");
  used[uint(NotificationContainer::kMarkReadGlyph)].append("notifications: mark read");
  used[uint(NotificationContainer::kHistoryGlyph)].append("notifications: history");
  used[uint(NotificationContainer::kFiltersGlyph)].append("notifications: filters");
  // Keeps the test from passing on an almost empty map, where the loop below would check next to
  // nothing.
  ASSERT_GE(used.size(), 20);

  // Drawn by the same helper at the same size and colour as the others, so an equal picture means
  // that the provider fell back.
  const QImage fallback = _panelGlyphImage(0xf1234);
  QMap<QString, uint> fileOf;
  KitFrame f({1024, 768});
  auto* sheet = new QWidget;
  sheet->setObjectName("PanelGlyphSheet");
  sheet->setAttribute(Qt::WA_StyledBackground);
  sheet->setStyleSheet("#PanelGlyphSheet { background: white; }");
  auto* grid = new QGridLayout(sheet);
  int at = 0;
  for (auto it = used.cbegin(); it != used.cend(); ++it, ++at) {
    const char32_t cp = char32_t(it.key());
    SCOPED_TRACE((QString::number(it.key()) + " " + it.value().join(", ")).toStdString());
    EXPECT_TRUE(IconProvider::instance().isKnown(cp));
    EXPECT_NE(_panelGlyphImage(cp), fallback);
    const QString file = IconProvider::instance().fileFor(cp);
    // Code points are unique as map keys, so a file already present belongs to a different code
    // point.
    EXPECT_FALSE(fileOf.contains(file)) << "shares its drawing with " << fileOf.value(file);
    fileOf[file] = it.key();
    auto* cell = new QLabel(QString::number(it.key()) + "\n" + it.value().first().section(": ", 1), sheet);
    cell->setAlignment(Qt::AlignCenter);
    auto* glyph = new IconLabel(cp, 40, AppTheme::color(kitTheme().primaryColor), sheet);
    glyph->setAlignment(Qt::AlignCenter);
    // Eight glyphs to a line, each line taking two grid rows: number 9 lands in column 1 with its
    // glyph in row 2 and its label in row 3.
    grid->addWidget(glyph, (at / 8) * 2, at % 8);
    grid->addWidget(cell, (at / 8) * 2 + 1, at % 8);
  }
  f.place(sheet, {0, 0}, {1000, 420});
  screenshot(sheet, "landscape_panel_glyphs");
}

}  // namespace
