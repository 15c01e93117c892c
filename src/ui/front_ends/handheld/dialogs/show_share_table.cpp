#include "ui/front_ends/handheld/dialogs/show_share_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include <algorithm>

#include "constants/table_status_color.h"
#include "services/store/party/party_service.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/table_dialogs/combine_party_view.h"
#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"
#include "utils/async/spawn.h"
#include "utils/date_pattern.h"
#include "utils/hex_color.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

constexpr double kShareTileRatio = 1.2;  // width to height

QColor _shareTileColour(const std::optional<QString>& status) {
  const std::optional<QString> hex = TableStatusColor::fromValue(status.value_or(QString()));
  if (hex) {
    try {
      QColor c = QColor::fromRgba(HexColor::fromHex(*hex).toArgb32());
      c.setAlpha(255);
      return c;
    } catch (const std::invalid_argument&) {
    }
  }
  // A status without a colour of its own: the theme's muted grey.
  return KitStyle::ink(KitStyle::Ink::mutedText);
}

QString _sharePartyActionKey(int action) {
  static const char* keys[] = {"clearParty", "combineParty", "switchTable"};
  return QString::fromLatin1(keys[action]);
}

}  // namespace

// --- the tile ---

ShareTableOrderTile::ShareTableOrderTile(PartyOrder order, QWidget* parent) : QAbstractButton(parent), _order(std::move(order)) {
  setObjectName(QStringLiteral("ShareTableOrderTile_") + _order.orderID.value_or(QString()));
  setCursor(Qt::PointingHandCursor);
}

QStringList ShareTableOrderTile::linesOf(const PartyOrder& order) {
  const QString number = order.orderNum.value_or(QStringLiteral("0000"));
  const QString guests = order.partySize ? QString::number(*order.partySize) : QString();
  return {QStringLiteral("# ") + number + QStringLiteral(" (") + guests + QStringLiteral(")"),
          order.seatTime ? DatePattern::format(order.seatTime->toLocal(), QStringLiteral("h:mm a")) : QString(),
          order.staffName.value_or(QString()), MathUtils::currencyFormat(order.amountDue.value_or(0))};
}

QColor ShareTableOrderTile::tileColor() const { return _shareTileColour(_order.orderStatus); }

void ShareTableOrderTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const AppTheme& theme = ThemeScope::current();
  QPainterPath path;
  const int radius = ri(ThemeScope::metrics().fieldRadius);
  path.addRoundedRect(QRectF(rect()), radius, radius);
  QColor fill = tileColor();
  if (isDown()) fill = fill.darker(115);
  p.fillPath(path, fill);
  const QStringList lines = linesOf(_order);
  const QFont bold = KitStyle::boldFont(theme, std::max(9, spi(15)));
  const QFont plain = KitStyle::font(theme, std::max(9, spi(13)));
  p.setPen(KitStyle::ink(theme, KitStyle::Ink::onPrimary));
  const double lineHeight = height() / double(lines.size() + 1);
  double y = lineHeight / 2;
  for (int i = 0; i < lines.size(); ++i) {
    p.setFont(i == 0 || i == 3 ? bold : plain);
    p.drawText(QRectF(4, y, width() - 8, lineHeight), Qt::AlignCenter, lines[i]);
    y += lineHeight;
  }
}

// --- the dialog ---

ShowShareTable::ShowShareTable(QList<Party> parties, QString tableName, std::shared_ptr<Result> out, QWidget* parent)
    : DialogCard({.key = QStringLiteral("ShowShareTable"),
                  .titleLook = TitleLook::band,
                  .title = tableName,
                  .titleHeight = hi(ThemeScope::metrics().dialogTitleHeight * 0.6),
                  .titleFontSize = spi(ThemeScope::metrics().dialogTitleFontSize * 0.6),
                  .radius = 4,
                  .width = int(ScreenUtil::screenWidth() * 0.9),
                  .padding = QMargins(wi(12), hi(12), wi(12), hi(12)),
                  .spacing = hi(12)},
                 parent),
      _parties(std::move(parties)), _tableName(std::move(tableName)), _out(std::move(out)) {
  titleLabel()->setObjectName("ShowShareTableTitle");
  const AppTheme& theme = ThemeScope::current();
  const int gap = wi(ThemeScope::metrics().gap);

  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("ShowShareTableParties");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Scrolled by the finger: no bars to take the cards' room.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
  const int tallest = int(ScreenUtil::screenHeight() * 0.65);
  scroll->setMaximumHeight(tallest);
  auto* content = new QWidget(scroll);
  auto* cards = new QVBoxLayout(content);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(gap);
  const int inner = int(ScreenUtil::screenWidth() * 0.9) - 2 * wi(12) - 2 * wi(8);
  const int tileWidth = (inner - gap) / 2;
  for (int i = 0; i < _parties.size(); ++i) {
    const Party& party = _parties[i];
    auto* card = new QFrame(content);
    card->setObjectName(QStringLiteral("ShareTableParty%1").arg(i));
    KitStyle::fill(card, KitStyle::Ink::tagFill);
    card->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(wi(8), hi(8), wi(8), hi(8));
    column->setSpacing(hi(8));
    auto* title = new QLabel(QStringLiteral("Party ") + QString::number(i + 1), card);
    title->setObjectName(QStringLiteral("ShareTablePartyTitle%1").arg(i));
    title->setFont(KitStyle::boldFont(theme, spi(16)));
    KitStyle::inkText(title, KitStyle::Ink::primaryDark);
    column->addWidget(title);
    auto* grid = new QGridLayout;
    grid->setSpacing(gap);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (int k = 0; k < party.orders.size(); ++k) {
      const PartyOrder order = party.orders[k];
      auto* tile = new ShareTableOrderTile(order, card);
      tile->setObjectName(QStringLiteral("ShareTableOrder_") + order.orderID.value_or(QString()));
      tile->setFixedSize(tileWidth, int(tileWidth / kShareTileRatio));
      connect(tile, &QAbstractButton::clicked, this, [this, order, party] {
        _close({.kind = Result::Kind::order, .orderId = order.orderID.value_or(QString()), .party = party});
      });
      grid->addWidget(tile, k / 2, k % 2);
    }
    column->addLayout(grid);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(gap);
    static const char* names[] = {"ShareTableClearParty", "ShareTableCombineParty", "ShareTableSwitchTable"};
    for (int a = 0; a < 3; ++a) {
      auto* button = new Button({.key = QString::fromLatin1(names[a]) + QString::number(i),
                                 .height = hi(56),
                                 .onPressed =
                                     [this, a, i] {
                                       if (a == 0) spawn(_clearParty(i), this);
                                       else if (a == 1) spawn(_combineParty(i), this);
                                       else spawn(_switchTable(i), this);
                                     },
                                 .radius = ri(ThemeScope::metrics().buttonRadius),
                                 .text = i18n(_sharePartyActionKey(a)),
                                 .fontSize = spi(13),
                                 .backgroundInk = KitStyle::Ink::primary,
                                 .textInk = KitStyle::Ink::onPrimary},
                                card);
      actions->addWidget(button, 1);
    }
    column->addLayout(actions);
    cards->addWidget(card);
  }
  cards->addStretch(1);
  scroll->setWidget(content);
  KitStyle::clearScroll(scroll);
  scroll->setMinimumHeight(std::min(content->sizeHint().height(), tallest));
  body()->addWidget(scroll, 1);

  auto* add = new Button({.key = QStringLiteral("ShareTableAddParty"),
                          .height = hi(72),
                          .onPressed = [this] { _close({.kind = Result::Kind::addParty}); },
                          .radius = ri(ThemeScope::metrics().buttonRadius),
                          .text = QStringLiteral("+  ") + i18n("addParty"),
                          .fontSize = spi(16),
                          .backgroundInk = KitStyle::Ink::cardFill,
                          .borderInk = KitStyle::Ink::primary,
                          .textInk = KitStyle::Ink::primary},
                         this);
  body()->addWidget(add);

  _clear = new GuardedAction(this, {.name = QStringLiteral("ShareTableClearParty"),
                                    .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                      if (_clearing < 0 || _clearing >= _parties.size())
                                        co_return ActionAnswer::dropped();
                                      // The party's own clear, on the floor of this table.
                                      const QString partyId = _parties[_clearing].id.value_or(QString());
                                      const QString orderType =
                                          _floorType == PartyService::kBar ? PartyService::kBar : QStringLiteral("stay");
                                      const bool cleared = co_await PartyService::read()->clearPartyTable(partyId, orderType);
                                      co_return ActionAnswer::of(cleared, i18n("handpos.partyNotCleared"));
                                    },
                                    .onAccepted = [this]() -> QCoro::Task<> {
                                      _close({});
                                      co_return;
                                    }});
}

bool ShowShareTable::allPaid(const Party& party) {
  return std::all_of(party.orders.begin(), party.orders.end(),
                     [](const PartyOrder& o) { return o.orderStatus == QStringLiteral("paid"); });
}

void ShowShareTable::_close(Result result) {
  if (_out) *_out = std::move(result);
  closeDialog(this, true);
}

QCoro::Task<> ShowShareTable::_clearParty(int index) {
  QPointer<ShowShareTable> self(this);
  if (index < 0 || index >= _parties.size() || _clear->isRunning()) co_return;
  if (!allPaid(_parties[index])) {
    QPointer<Navigator> nav(Navigator::of(this));
    if (!nav) co_return;
    const QString title = i18n("notice");
    const QString message = i18n("promptClearParty");
    const std::optional<bool> yes = co_await ConfirmDialog::show(nav, title, message, false);
    if (!self || yes != true) co_return;
  }
  _clearing = index;
  co_await _clear->run();
}

QCoro::Task<> ShowShareTable::_combineParty(int index) {
  QPointer<ShowShareTable> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || index < 0 || index >= _parties.size()) co_return;
  const Party party = _parties[index];
  const QString table = party.tables.isEmpty() ? _tableName : party.tables.first().value_or(_tableName);
  const bool combined = co_await CombinePartyView::combine(nav, party, table, _floorType);
  if (self && combined) _close({});
}

QCoro::Task<> ShowShareTable::_switchTable(int index) {
  QPointer<ShowShareTable> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav || index < 0 || index >= _parties.size()) co_return;
  const Party party = _parties[index];
  // The table the party sits at now is not offered as where it goes.
  const QString partyId = party.id.value_or(QString());
  const bool moved = co_await SelectNewTableView::moveParty(nav, _tableName, partyId, _floorType);
  if (self && moved) _close({});
}

QCoro::Task<ShowShareTable::Result> ShowShareTable::ask(Navigator* navigator, QList<Party> parties, QString tableName,
                                                        QString floorType) {
  auto out = std::make_shared<Result>();
  if (!navigator) co_return *out;
  auto* dialog = new ShowShareTable(std::move(parties), std::move(tableName), out, navigator);
  dialog->setFloorType(std::move(floorType));
  co_await navigator->showDialog(dialog, DialogOptions().named("ShowShareTable").dismissible(true));
  co_return *out;
}

}  // namespace handpos
