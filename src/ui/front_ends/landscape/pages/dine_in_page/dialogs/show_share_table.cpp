#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/show_share_table.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "extensions/double_extension.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/screen_watch.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

QString _shareTime(const std::optional<DateTime>& time) {
  return time ? DateTimeExtension::format(time->toLocal(), QStringLiteral("h:mm a")) : QString();
}

// A tile of the share views: a square button in the status colour with its lines, bold, dark
// on a seated tile and white otherwise.
QPushButton* _shareTile(QWidget* parent, const QString& key, const QString& status, const QStringList& lines, int side,
                        std::function<void()> onTap) {
  auto* tile = new QPushButton(lines.join(QLatin1Char('\n')), parent);
  tile->setObjectName(key);
  tile->setFixedSize(side, side);
  const QColor fill = shareTileColor(status);
  const bool seated = status == QStringLiteral("seated");
  KitStyle::applyThemedFace(tile, [fill, seated](const AppTheme& theme) -> KitStyle::FaceStyle {
    return {.background = fill,
            .text = KitStyle::ink(theme, seated ? KitStyle::Ink::selection : KitStyle::Ink::onPrimary),
            .border = QColor(),
            .radius = 8,
            .padding = 4};
  });
  tile->setFont(KitStyle::boldFont(parent, 13));
  QObject::connect(tile, &QPushButton::clicked, parent, std::move(onTap));
  return tile;
}

QWidget* _shareHeader(QWidget* parent, const QString& key, const QString& title, int height, std::function<void()> onClose) {
  auto* bar = new QFrame(parent);
  bar->setObjectName(key);
  bar->setFixedHeight(height);
  KitStyle::fill(bar, KitStyle::Ink::primary);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 0, 8, 0);
  auto* label = DialogParts::label(bar, key + "Title", title, 20, QFont::Normal, KitStyle::Ink::onPrimary);
  row->addWidget(label, 1);
  auto* close = new QPushButton(bar);
  close->setObjectName(key + "Close");
  close->setFlat(true);
  close->setFixedSize(40, 40);
  KitStyle::themedGlyph(close, AppIcons::brelmClose, 30, [](const AppTheme& theme) { return KitStyle::ink(theme, KitStyle::Ink::onPrimary); });
  QObject::connect(close, &QPushButton::clicked, parent, std::move(onClose));
  row->addWidget(close);
  return bar;
}

DialogCard::Options _shareCard(const QString& key) {
  DialogCard::Options o;
  o.key = key;
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = 6;
  return o;
}

}  // namespace

QString nameOf(ActionButton action) {
  switch (action) {
    case ActionButton::clearParty: return QStringLiteral("clearParty");
    case ActionButton::combineParty: return QStringLiteral("combineParty");
    case ActionButton::undoSplit: return QStringLiteral("undoSplit");
    case ActionButton::switchTable: return QStringLiteral("switchTable");
    case ActionButton::check: return QStringLiteral("check");
  }
  return {};
}

char32_t glyphOf(ActionButton action) {
  switch (action) {
    case ActionButton::clearParty: return 0xf373;
    case ActionButton::combineParty: return 0xf374;
    case ActionButton::undoSplit: return 0xf376;
    case ActionButton::switchTable: return 0xf3ac;
    case ActionButton::check: return 0xf2d5;
  }
  return 0;
}

QColor shareTileColor(const QString& status) {
  QColor c = KitStyle::tableStatusColor(status, KitStyle::ink(KitStyle::Ink::mutedText));
  c.setAlpha(255);
  return c;
}

QString sharePartyTitle(const Party& party) {
  const QString number = party.orders.isEmpty() ? QString() : party.orders.first().orderNum.value_or(QString());
  return QStringLiteral("# ") + (number.isEmpty() ? QStringLiteral("0000") : number) + QStringLiteral(" (") +
         QString::number(party.partySize.value_or(0)) + QLatin1Char(')');
}

// ---- the parties of a table ----

int ShowShareTable::minimumWrapWidth(int parties) { return parties < 5 ? 150 * parties + 150 : 600; }

ShowShareTable::ShowShareTable(QList<Party> parties, QString tableName, QWidget* parent)
    : DialogCard(_shareCard("ShowShareTable"), parent) {
  body()->setSpacing(0);
  body()->addWidget(_shareHeader(this, "ShowShareTableHeader", tableName, 50, [this] { closeDialog(this); }));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("ShowShareTableTiles");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(400);
  const int width = minimumWrapWidth(int(parties.size()));
  scroll->setMinimumWidth(width);
  auto* tiles = new QWidget(scroll);
  tiles->setObjectName("ShowShareTableWrap");
  auto* grid = new QGridLayout(tiles);
  grid->setContentsMargins(kGap, kGap, kGap, kGap);
  grid->setSpacing(kGap);
  const int perRow = std::max(1, (width - kGap) / (kTile + kGap));
  int index = 0;
  for (const Party& party : parties) {
    const QStringList lines{sharePartyTitle(party), DoubleExtension::toTimeString(party.seatDuration.value_or(0)),
                            _shareTime(party.seatTime), party.createdBy.value_or(QString()),
                            MathUtils::currencyFormat(party.amountDue.value_or(0))};
    auto* tile = _shareTile(tiles, QStringLiteral("ShareTableParty_") + QString::number(index), party.getStatus(), lines,
                            kTile, [this, party] { closeDialog(this, QVariant::fromValue(party)); });
    if (party.orders.size() >= 2) {
      auto* badge = new QLabel(QString::number(party.orders.size()), tile);
      badge->setObjectName("ShareTablePartyBadge");
      badge->setAlignment(Qt::AlignCenter);
      badge->setFixedSize(24, 24);
      badge->setFont(KitStyle::boldFont(this, 13));
      KitStyle::frame(badge, {.fill = KitStyle::Ink::alert, .radius = 12, .text = KitStyle::Ink::onDanger});
      badge->move(kTile - 26, 2);
    }
    grid->addWidget(tile, index / perRow, index % perRow);
    ++index;
  }
  auto* add = new QPushButton(QStringLiteral("+\n") + i18n("addParty"), tiles);
  add->setObjectName("ShareTableAddParty");
  add->setFixedSize(kTile, kTile);
  add->setFont(KitStyle::boldFont(this, 15));
  KitStyle::applyThemedFace(add, [](const AppTheme& theme) -> KitStyle::FaceStyle {
    const QColor primary = AppTheme::color(theme.primaryColor);
    return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill), .text = primary, .border = primary, .radius = 8,
            .padding = 4};
  });
  connect(add, &QPushButton::clicked, this, [this] { closeDialog(this, QStringLiteral("addParty")); });
  grid->addWidget(add, index / perRow, index % perRow);
  scroll->setWidget(tiles);
  body()->addWidget(scroll);
}

QCoro::Task<QVariant> ShowShareTable::ask(QWidget* context, QList<Party> parties, QString tableName) {
  Navigator* nav = context ? Navigator::rootOf(context) : nullptr;
  if (!nav) co_return QVariant();
  co_return co_await nav->showDialog(new ShowShareTable(std::move(parties), std::move(tableName)),
                                     DialogOptions().dismissible(true).named("ShowShareTable"));
}

// ---- the orders of a party ----

ShowShareOrder::ShowShareOrder(Party party, QWidget* parent) : DialogCard(_shareCard("ShowShareOrder"), parent) {
  setFixedWidth(kWidth);
  body()->setSpacing(0);
  body()->addWidget(_shareHeader(this, "ShowShareOrderHeader", party.getOrderNumber(), 60, [this] { closeDialog(this); }));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("ShowShareOrderTiles");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setMaximumHeight(400);
  auto* tiles = new QWidget(scroll);
  auto* grid = new QGridLayout(tiles);
  constexpr int kOrderGap = 10;
  const int side = (kWidth - 5 * kOrderGap) / 4;
  grid->setContentsMargins(kOrderGap, kOrderGap, kOrderGap, kOrderGap);
  grid->setSpacing(kOrderGap);
  int index = 0;
  for (const PartyOrder& order : party.orders) {
    const QStringList lines{QStringLiteral("# ") + order.orderNum.value_or(QString()), order.getDuration(),
                            _shareTime(order.seatTime), order.staffName.value_or(QString()),
                            MathUtils::currencyFormat(order.amountDue.value_or(0))};
    grid->addWidget(_shareTile(tiles, QStringLiteral("ShareOrder_") + QString::number(index),
                               order.orderStatus.value_or(QString()), lines, side,
                               [this, order] { closeDialog(this, QVariant::fromValue(order)); }),
                    index / 4, index % 4);
    ++index;
  }
  scroll->setWidget(tiles);
  body()->addWidget(scroll);
  auto* line = new QFrame(this);
  line->setFixedHeight(1);
  KitStyle::fill(line, KitStyle::Ink::primary);
  body()->addWidget(line);
  auto* actions = new QWidget(this);
  actions->setObjectName("ShowShareOrderActions");
  actions->setFixedHeight(50);
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  const QList<ActionButton> all{ActionButton::clearParty, ActionButton::combineParty, ActionButton::undoSplit,
                                ActionButton::switchTable, ActionButton::check};
  for (int i = 0; i < all.size(); ++i) {
    const ActionButton action = all[i];
    auto* button = new QPushButton(i18n(nameOf(action)), actions);
    button->setObjectName(QStringLiteral("ShareOrderAction_") + nameOf(action));
    button->setFont(KitStyle::boldFont(this, 10));
    button->setFixedHeight(50);
    KitStyle::applyThemedFace(button, [](const AppTheme& theme) -> KitStyle::FaceStyle {
      return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill), .text = AppTheme::color(theme.primaryColorDark),
              .border = QColor(),
              .radius = 0};
    });
    KitStyle::themedGlyph(button, glyphOf(action), 18, [](const AppTheme& theme) { return AppTheme::color(theme.primaryColor); });
    connect(button, &QPushButton::clicked, this, [this, action] { closeDialog(this, QVariant::fromValue(action)); });
    row->addWidget(button, 1);
    if (i + 1 < all.size()) {
      auto* divider = new QFrame(actions);
      divider->setFixedWidth(1);
      KitStyle::fill(divider, KitStyle::Ink::primary);
      row->addWidget(divider);
    }
  }
  body()->addWidget(actions);
}

QCoro::Task<QVariant> ShowShareOrder::ask(QWidget* context, Party party) {
  Navigator* nav = context ? Navigator::rootOf(context) : nullptr;
  if (!nav) co_return QVariant();
  co_return co_await nav->showDialog(new ShowShareOrder(std::move(party)),
                                     DialogOptions().dismissible(true).named("ShowShareOrder"));
}

}  // namespace landscape
