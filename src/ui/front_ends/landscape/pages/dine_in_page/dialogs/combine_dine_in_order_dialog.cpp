#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/combine_dine_in_order_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/store/party/party_service.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

constexpr int kCombineRowHeight = 50;

// The five columns: tables, number, server (30 %), guests and the check mark (5 %).
void _combineColumns(QHBoxLayout* row, const QList<QWidget*>& cells) {
  const int stretches[] = {22, 22, 30, 21, 5};
  for (int i = 0; i < cells.size() && i < 5; ++i) row->addWidget(cells[i], stretches[i]);
}

QLabel* _combineCell(QWidget* parent, const QString& text, int size, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setFont(bold ? KitStyle::boldFont(parent, size) : KitStyle::font(ThemeScope::current(), size));
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  return label;
}

bool _sameRow(const SimplePartyOrder& a, const SimplePartyOrder& b) { return a.orderID == b.orderID; }

}  // namespace

QList<SimplePartyOrder> CombineDineInOrderDialog::rowsOf(const QList<Party>& parties, const QString& currentOrderId) {
  QList<SimplePartyOrder> rows;
  for (const Party& party : parties) {
    QStringList tables;
    for (const std::optional<QString>& t : party.tables)
      if (t) tables.append(*t);
    for (const PartyOrder& order : party.orders) {
      if (order.orderID.value_or(QString()) == currentOrderId) continue;
      if (order.orderStatus == QStringLiteral("paid")) continue;
      rows.append({.orderID = order.orderID.value_or(QString()),
                   .tables = tables.join(QLatin1Char(',')),
                   .orderNum = order.orderNum.value_or(QString()),
                   .staffName = order.staffName.value_or(QString()),
                   .partySize = order.partySize.value_or(0)});
    }
  }
  return rows;
}

CombineDineInOrderDialog::CombineDineInOrderDialog(Order order, QWidget* parent)
    : DialogCard(DialogParts::bandCard("CombineDineInOrderDialog", i18n("combineOrder"), kWidth, {}, 10,
                                       QMargins(20, 16, 20, 20)),
                 parent),
      _order(std::move(order)) {
  setTitleMetrics(40, 16);
  body()->addWidget(DialogParts::label(this, "CombineDineInOrderPrompt", i18n("selectCombineOrder"), 16, QFont::Normal,
                                       KitStyle::Ink::text));
  body()->addWidget(DialogParts::label(this, "CombineDineInOrderCurrent",
                                       i18n("table&Order", {{"tableName", _order.tableName.value_or(QString())},
                                                            {"seqNum", _order.orderNumber}}),
                                       16, QFont::DemiBold, KitStyle::Ink::primaryDark));
  auto* heading = new QHBoxLayout;
  heading->setContentsMargins(0, 0, 0, 0);
  QList<QWidget*> cells;
  for (const char* key : {"combinedView.table", "combinedView.orderNum", "combinedView.server", "combinedView.guest"}) {
    auto* cell = _combineCell(this, i18n(key), 15, true);
    KitStyle::inkText(cell, KitStyle::Ink::primaryDark);
    cells.append(cell);
  }
  cells.append(new QWidget(this));
  _combineColumns(heading, cells);
  body()->addLayout(heading);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("CombineDineInOrderList");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFixedHeight(250);
  auto* column = new QWidget(scroll);
  _list = new QVBoxLayout(column);
  _list->setContentsMargins(0, 0, 0, 0);
  _list->setSpacing(10);
  scroll->setWidget(column);
  body()->addWidget(scroll);
  body()->addWidget(DialogParts::button(this, "CombineDineInOrderDone", i18n("done"), 18, QFont::DemiBold,
                                        DialogParts::filled(8), [this] { closeDialog(this, QVariant::fromValue(_chosen)); },
                                        56));
  _showRows();
  spawn(_loadOrders(), this);
}

QCoro::Task<> CombineDineInOrderDialog::_loadOrders() {
  QPointer<CombineDineInOrderDialog> self(this);
  QList<Party> parties;
  try {
    parties = co_await PartyService::read()->getParties();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "combine: the parties were not loaded:" << e.what();
    co_return;
  }
  if (!self) co_return;
  for (const Party& party : parties) {
    QList<Party> one;
    one.append(party);
    _rows.append(rowsOf(one, _order.id));
  }
  _showRows();
}

void CombineDineInOrderDialog::toggle(const SimplePartyOrder& row) {
  const auto it = std::find_if(_chosen.begin(), _chosen.end(), [&](const SimplePartyOrder& c) { return _sameRow(c, row); });
  if (it != _chosen.end()) _chosen.erase(it);
  else _chosen.append(row);
  _showRows();
}

void CombineDineInOrderDialog::_showRows() {
  LayoutUtils::emptyLater(_list);
  int index = 0;
  for (const SimplePartyOrder& row : _rows) {
    const bool chosen =
        std::any_of(_chosen.begin(), _chosen.end(), [&](const SimplePartyOrder& c) { return _sameRow(c, row); });
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("CombineDineInOrderRow_") + QString::number(index++));
    button->setFixedHeight(kCombineRowHeight);
    DialogParts::setFace(button, chosen ? DialogParts::filled(6)
                                        : DialogParts::Face{.fill = std::nullopt,
                                                            .text = KitStyle::Ink::selection,
                                                            .border = KitStyle::Ink::primaryLight,
                                                            .radius = 6});
    auto* cells = new QHBoxLayout(button);
    cells->setContentsMargins(4, 0, 4, 0);
    QList<QWidget*> parts;
    for (const QString& text : {row.tables, row.orderNum, row.staffName, QString::number(row.partySize)}) {
      auto* cell = _combineCell(button, text, 15, false);
      KitStyle::inkText(cell, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection);
      parts.append(cell);
    }
    auto* mark = new QLabel(button);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (chosen) mark->setPixmap(IconProvider::instance().glyph(AppIcons::check, 20, KitStyle::ink(KitStyle::Ink::onPrimary)));
    parts.append(mark);
    _combineColumns(cells, parts);
    connect(button, &QPushButton::clicked, this, [this, row] { toggle(row); });
    _list->addWidget(button);
  }
  _list->addStretch(1);
}

QCoro::Task<std::optional<QList<SimplePartyOrder>>> CombineDineInOrderDialog::ask(QWidget* context, Order order) {
  Navigator* nav = context ? Navigator::rootOf(context) : nullptr;
  if (!nav) co_return std::nullopt;
  const QVariant answer = co_await nav->showDialog(new CombineDineInOrderDialog(std::move(order)),
                                                   DialogOptions().dismissible(true).named("CombineDineInOrderDialog"));
  if (answer.metaType() != QMetaType::fromType<QList<SimplePartyOrder>>()) co_return std::nullopt;
  co_return answer.value<QList<SimplePartyOrder>>();
}

}  // namespace landscape
