#include "ui/shared_widgets/dialogs/combine_order_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "services/store/order/order_service.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace {
// The four columns of the header and of each row: number, server (half), amount, a narrow end.
QHBoxLayout* _combineColumns(QWidget* parent, const QString& key, const QStringList& texts, int size, int weight,
                             KitStyle::Ink ink, bool bold) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(10, 0, 10, 0);
  const int stretches[] = {20, 50, 20, 10};
  const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignCenter};
  const char* names[] = {"Number", "Server", "Amount", "Check"};
  for (int i = 0; i < 4; ++i) {
    auto* label = DialogParts::label(parent, key + names[i], texts.value(i), i == 3 ? 15 : size,
                                     bold ? QFont::Bold : weight, ink, aligns[i] | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    row->addWidget(label, stretches[i]);
  }
  return row;
}
}  // namespace

QCoro::Task<QList<SimpleOrder>> CombineOrderDialog::loadCandidates(Order order, DateTime now) {
  const QList<SimpleOrder> listed = co_await OrderService().getOrdersSinceLastCloseout(now.addSeconds(24 * 3600));
  QList<SimpleOrder> kept;
  for (const SimpleOrder& o : listed)
    if (o.id != order.id && o.orderType == order.orderType && o.orderStatus == "open") kept.append(o);
  co_return kept;
}

CombineOrderDialog::CombineOrderDialog(Order order, QWidget* parent)
    : DialogCard({.key = "CombineOrderDialog",
                  .titleLook = TitleLook::band,
                  .title = i18n("combineOrder"),
                  .titleHeight = DialogParts::bandHeight(20),
                  .titleFontSize = 20,
                  .titleWeight = QFont::Bold,
                  .radius = 4,
                  .width = 500,
                  .padding = QMargins(10, 10, 10, 10),
                  .spacing = 10},
                 parent),
      _order(std::move(order)) {
  body()->addWidget(DialogParts::label(this, "CombineOrderPrompt",
                                       i18n("selectCombineOrder") + " #" + _order.orderNumber, 16, QFont::Bold,
                                       KitStyle::Ink::text, Qt::AlignLeft | Qt::AlignVCenter));
  body()->addLayout(_combineColumns(this, "CombineOrderHeader",
                                    {i18n("combinedView.orderNum"), i18n("combinedView.server"),
                                     i18n("combinedView.amount"), QString()},
                                    16, QFont::Normal, KitStyle::Ink::text, true));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("CombineOrderList");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(250);
  auto* column = new QWidget(scroll);
  column->setObjectName("CombineOrderColumn");
  KitStyle::frame(column, {.fill = KitStyle::Ink::cardFill});
  _rows = new QVBoxLayout(column);
  _rows->setContentsMargins(0, 0, 0, 0);
  _rows->setSpacing(10);
  _rows->addStretch(1);
  scroll->setWidget(column);
  body()->addWidget(scroll);

  auto* done = DialogParts::button(this, "CombineOrderDone", i18n("done"), 20, QFont::Normal, DialogParts::filled(8),
                                   [this] { closeDialog(this, QVariant::fromValue(_selected)); }, 70);
  done->setFixedWidth(200);
  auto* doneRow = new QHBoxLayout;
  doneRow->setContentsMargins(10, 10, 10, 10);
  doneRow->addStretch(1);
  doneRow->addWidget(done);
  doneRow->addStretch(1);
  body()->addLayout(doneRow);

  // The candidates arrive once; a failed load leaves the list empty.
  spawn(loadCandidates(_order, Clock::instance().now()), this, [this](QList<SimpleOrder>&& found) {
    _orders += found;
    _showRows();
  });
}

void CombineOrderDialog::_toggle(const SimpleOrder& order) {
  const auto chosen = std::find_if(_selected.begin(), _selected.end(), [&](const SimpleOrder& o) { return o.id == order.id; });
  if (chosen == _selected.end()) _selected.append(order);
  else _selected.erase(chosen);
  _showRows();
}

void CombineOrderDialog::_showRows() {
  while (_rows->count() > 1) {
    QLayoutItem* item = _rows->takeAt(0);
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  int index = 0;
  for (const SimpleOrder& o : _orders) {
    const bool chosen =
        std::any_of(_selected.begin(), _selected.end(), [&](const SimpleOrder& s) { return s.id == o.id; });
    const QString key = QString("CombineOrderRow%1").arg(index);
    auto* row = new QPushButton(_rows->parentWidget());
    row->setObjectName(key);
    row->setFocusPolicy(Qt::NoFocus);
    row->setFixedHeight(50);
    DialogParts::setFace(row, chosen ? DialogParts::filled(3)
                                     : DialogParts::Face{.fill = std::nullopt,
                                                         .text = KitStyle::Ink::selection,
                                                         .border = KitStyle::Ink::hintText,
                                                         .radius = 3});
    auto* columns = _combineColumns(row, key, {o.orderNumber, o.serverName, MathUtils::currencyFormat(o.totalAmount),
                                               QString::fromUtf8("\u2713")},
                                    16, QFont::Normal, KitStyle::Ink::selection, false);
    // A chosen row's texts on its primary face; an unchosen row's check in its own fill, unseen.
    for (QLabel* label : row->findChildren<QLabel*>()) {
      if (chosen) KitStyle::inkText(label, KitStyle::Ink::onPrimary);
      else if (label->objectName().endsWith("Check")) KitStyle::inkText(label, KitStyle::Ink::cardFill);
    }
    row->setLayout(columns);
    connect(row, &QPushButton::clicked, this, [this, o] { _toggle(o); });
    _rows->insertWidget(index++, row);
  }
}

