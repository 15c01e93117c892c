#include "ui/front_ends/landscape/pages/main_page/main_page_content.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_page.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/round_key.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/async/throttle.h"
#include "utils/log_categories.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

constexpr int kCell = 150;
constexpr int kGap = 30;

}  // namespace

// ---- grid ----

MainPageContent::ButtonType MainPageContent::buttonType(std::optional<qint64> typeId) {
  switch (typeId.value_or(0)) {
    case 1: return {"clockin", 0xF307};
    case 2: return {"delivery", 0xF35E};
    case 3: return {"dinein", 0xF309};
    case 4: return {"nosale", 0xF304};
    case 5: return {"pickup", 0xF35B};
    case 6: return {"stay", 0xF35A};
    case 7: return {"togo", 0xF316};
    case 8: return {"onlineOrder", 0xF3A9};
    case 9: return {"startOrder", 0xF3F0};
    case 10: return {"bar", 0xF3F9};
    default: return {"unknown", 0xF30C};
  }
}

QList<QList<std::optional<PosHomeSetting>>> MainPageContent::getHomeIcons(QList<PosHomeSetting> entries) {
  QList<QList<std::optional<PosHomeSetting>>> rows;
  // Rows after 2 are never shown, so the grid ends with the last button it shows.
  entries.removeIf([](const PosHomeSetting& e) { return e.y > 2; });
  if (entries.isEmpty()) return rows;
  std::stable_sort(entries.begin(), entries.end(), [](const PosHomeSetting& a, const PosHomeSetting& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  qint64 first = entries.first().x, last = entries.first().x;
  for (const PosHomeSetting& e : entries) {
    first = std::min(first, e.x);
    last = std::max(last, e.x);
  }
  qsizetype at = 0;
  for (qint64 y = entries.first().y; y <= 2 && at < entries.size(); ++y) {
    QList<std::optional<PosHomeSetting>> row;
    for (qint64 x = first; x <= last && at < entries.size(); ++x) {
      if (entries[at].y == y && entries[at].x == x) {
        row.append(entries[at]);
        ++at;
        // Later entries at the same place are not shown.
        while (at < entries.size() && entries[at].y == y && entries[at].x == x) ++at;
      } else {
        row.append(std::nullopt);
      }
    }
    rows.append(row);
  }
  return rows;
}

std::optional<QColor> MainPageContent::buttonColor(const PosHomeSetting& entry, const AppTheme& theme) {
  if (entry.followsThemeColor()) return AppTheme::color(theme.primaryColor);
  static const QRegularExpression hex("^#[0-9A-Fa-f]{6}$");
  if (!entry.color || !hex.match(*entry.color).hasMatch()) return std::nullopt;
  bool ok = false;
  // The store's own colour of the tile, opaque.
  const QColor colour = QColor::fromRgb(QRgb(entry.color->mid(1).toUInt(&ok, 16)));
  if (!ok) return std::nullopt;
  return colour;
}

MainPageContent::MainPageContent(QWidget* parent) : PageBase(parent) {
  setObjectName("MainPageContent");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addStretch();
  auto* holder = new QWidget(this);
  holder->setObjectName("MainPageGrid");
  _grid = new QGridLayout(holder);
  _grid->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(holder, 0, Qt::AlignHCenter);
  outer->addStretch();
  shows({DataService::providerName});
}

void MainPageContent::build() {
  LayoutUtils::emptyLater(_grid);
  _grid->setHorizontalSpacing(wi(kGap));
  _grid->setVerticalSpacing(wi(kGap));
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || data->posHomeSetting.isEmpty()) return;
  const AppTheme theme = ThemeScope::current();
  const int cell = wi(kCell);
  const int textSize = ResponsiveUtils::_doResponsive() ? 18 : 20;
  const auto rows = getHomeIcons(data->posHomeSetting);
  for (qsizetype r = 0; r < rows.size(); ++r) {
    for (qsizetype c = 0; c < rows[r].size(); ++c) {
      if (!rows[r][c]) {
        auto* empty = new QWidget;
        empty->setFixedSize(cell, cell);
        _grid->addWidget(empty, int(r), int(c));
        continue;
      }
      const PosHomeSetting entry = *rows[r][c];
      const ButtonType type = buttonType(entry.typeId);
      const QColor fill = buttonColor(entry, theme).value_or(AppTheme::color(theme.mutedTextColor));
      const std::optional<qint64> typeId = entry.typeId;
      auto* button = new BrelmIconTextButton({.key = "homeButton_" + type.keyWord,
                                              .icon = type.icon,
                                              .onPressed = [this, typeId] { onClicked(typeId); },
                                              .isSVGIcon = false,
                                              .iconFontSize = std::max(24, ri(84)),
                                              .text = i18n(type.keyWord),
                                              .textFontSize = std::max(10, spi(textSize)),
                                              .spacing = std::max(2, hi(8)),
                                              .backgroundColor = fill,
                                              .hoverColor = fill.lighter(110),
                                              .isEnabled = true,
                                              .width = cell,
                                              .height = cell,
                                              .borderRadius = 10,
                                              .borderWidth = 0,
                                              .iconInk = KitStyle::Ink::onPrimary,
                                              .textInk = KitStyle::Ink::onPrimary,
                                              .foregroundInk = KitStyle::Ink::onPrimary});
      _grid->addWidget(button, int(r), int(c));
    }
  }
}

}  // namespace landscape
