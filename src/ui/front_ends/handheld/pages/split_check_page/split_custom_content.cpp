/*
 * Draws the split by amounts and passes its keys and buttons to a SplitCustomModel, which holds
 * all the figures. Each handler changes the model and then calls _show, which writes the labels
 * again and builds the check cards anew, so the widgets keep no amounts of their own. Sending
 * turns the cents into dollar amounts, and only after the order's items are sent and the amounts
 * match the total.
 */
#include "ui/front_ends/handheld/pages/split_check_page/split_custom_content.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/store/split_order/split_order_service.h"
#include "services/store/payment/card_sale.h"
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// Takes negative cents too, since _show passes the remainder as it is when the checks come to more
// than the total.
QString _money(qint64 cents) { return MathUtils::currencyFormat(CardSale::dollarsOf(cents)); }

}  // namespace

SplitCustomContent::SplitCustomContent(const Order& order, QWidget* parent)
    : SplitModeContent(order, parent), _model(CardSale::centsOf(order.totalAmount)) {
  setObjectName("SplitCustomContent");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(8));

  auto* left = new QWidget(this);
  left->setObjectName("SplitCustomLeft");
  KitStyle::cardFill(left);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(wi(8), hi(8), wi(8), hi(8));
  leftColumn->setSpacing(hi(6));
  auto* band = new QWidget(left);
  KitStyle::fill(band, KitStyle::Ink::primary);
  auto* bandRow = new QHBoxLayout(band);
  bandRow->setContentsMargins(wi(6), hi(4), wi(6), hi(4));
  _total = PayKit::label(QString(), "SplitCustomTotal", 14, true, KitStyle::Ink::onPrimary, band);
  bandRow->addWidget(_total);
  leftColumn->addWidget(band);
  leftColumn->addWidget(PayKit::label(i18n("amountRemaining"), "SplitCustomRemainingLabel", 12, false,
                                      KitStyle::Ink::secondaryText, left));
  _remaining = PayKit::label(QString(), "SplitCustomRemaining", 18, true, KitStyle::Ink::primary, left);
  leftColumn->addWidget(_remaining);
  _entry = new QLineEdit(left);
  _entry->setObjectName("SplitCustomEntry");
  _entry->setAlignment(Qt::AlignRight);
  _entry->setFont(PayKit::font(16, true));
  // The field only displays the model's entry; input comes through the keypad, so the model's
  // limits cannot be bypassed by typing here.
  KitStyle::readOnlyField(_entry);
  leftColumn->addWidget(_entry);
  leftColumn->addLayout(PayKit::keypad(PayKit::kAmountKeys, "SplitCustomKey-", 15, 36, 4, left,
                                       [this](const QString& key) { press(key); }));
  auto* actions = new QHBoxLayout;
  _remainder = PayKit::button(QStringLiteral("Remainder"), "SplitCustomRemainder", PayKit::Look::outlined, 13, 36, left);
  _add = PayKit::button(QString(QChar(0x2714)), "SplitCustomAdd", PayKit::Look::filled, 15, 36, left);
  actions->addWidget(_remainder, 2);
  actions->addWidget(_add, 1);
  connect(_remainder, &QPushButton::clicked, this, [this] { onRemainder(); });
  connect(_add, &QPushButton::clicked, this, [this] { onAdd(); });
  leftColumn->addLayout(actions);
  leftColumn->addStretch(1);
  row->addWidget(left, 1);

  auto* area = new QScrollArea(this);
  area->setObjectName("SplitCustomRight");
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  KitStyle::filledScroll(area, KitStyle::Ink::pageBackground);
  _checks = new QWidget;
  // The grid is installed on _checks now because _show fetches it back through layout() and casts
  // it without a test.
  new QGridLayout(_checks);
  area->setWidget(_checks);
  row->addWidget(area, 1);
  // Must come last: _show writes to every label, button and container created above.
  _show();
}

void SplitCustomContent::orderChanged(const Order& order) {
  SplitModeContent::orderChanged(order);
  // The amounts already entered stay as they are and only the remainder moves. With checks of 600
  // and 400 cents and a total falling from 1000 to 800, the remainder becomes -200 and the buttons
  // stay disabled until a check is deleted.
  _model.setTotal(CardSale::centsOf(order.totalAmount));
  _show();
}

void SplitCustomContent::press(const QString& key) {
  _model.key(key);
  _show();
}

void SplitCustomContent::onAdd() {
  // With nothing left, add() would answer a typed amount with the exceeds message; returning here
  // keeps a finished split quiet.
  if (_model.remaining() == 0) return;
  if (const std::optional<QString> message = _model.add()) LoadingWidget::showMessage(*message);
  // Runs after a refusal as well, which changes nothing in the model, so the same figures are
  // simply drawn again.
  _show();
}

void SplitCustomContent::onRemainder() {
  if (_model.remaining() == 0) return;
  if (const std::optional<QString> message = _model.addRemainder()) LoadingWidget::showMessage(*message);
  _show();
}

void SplitCustomContent::onDelete(int index) {
  // The model ignores an index outside its list, so a stale one does no harm.
  _model.remove(index);
  _show();
}

void SplitCustomContent::_show() {
  _total->setText(i18n("total") + ": " + _money(_model.total()));
  _remaining->setText(_money(_model.remaining()));
  const bool done = _model.remaining() == 0;
  // Checks that come to more than the order's total (it dropped under them) show the excess in
  // the danger colour, and nothing more can be added until a check goes.
  if (done) KitStyle::inkText(_remaining, PayKit::doneColor());
  else if (_model.over()) KitStyle::inkText(_remaining, KitStyle::Ink::danger);
  else KitStyle::inkText(_remaining, KitStyle::Ink::primary);
  // The two states are also set as properties on the label, beside the colour, so they can be read
  // without comparing colours.
  _remaining->setProperty("done", done);
  _remaining->setProperty("over", _model.over());
  // The remainder is negated because overText expects the excess as a positive number; the tooltip
  // is emptied again once the checks fit.
  _remaining->setToolTip(_model.over() ? SplitCustomModel::overText(-_model.remaining()) : QString());
  _entry->setText(SplitCustomModel::entryText(_model.entry()));
  // One test covers both reasons to stop: nothing left, and checks above the total.
  _remainder->setEnabled(_model.remaining() > 0);
  _add->setEnabled(_model.remaining() > 0);

  auto* grid = static_cast<QGridLayout*>(_checks->layout());
  // This can run inside the clicked signal of a delete button that sits on one of these cards, so
  // the cards must outlive that signal.
  LayoutUtils::emptyLater(grid);
  grid->setContentsMargins(wi(4), hi(4), wi(4), hi(4));
  grid->setSpacing(wi(6));
  const QList<qint64>& amounts = _model.amounts();
  if (amounts.isEmpty()) {
    auto* empty = PayKit::label(QString(QChar(0x1F5A9)) + "\n Enter amounts\nto create checks", "SplitCustomEmpty", 13, false,
                                KitStyle::Ink::secondaryText, _checks);
    empty->setAlignment(Qt::AlignCenter);
    // The hint spans both columns of the grid, and the stretch in the row below keeps it at the
    // top.
    grid->addWidget(empty, 0, 0, 1, 2);
    grid->setRowStretch(1, 1);
    return;
  }
  for (int i = 0; i < amounts.size(); ++i) {
    auto* card = new QWidget(_checks);
    card->setObjectName("SplitCustomCheck-" + QString::number(i));
    KitStyle::cardFill(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(wi(6), hi(4), wi(6), hi(6));
    auto* header = new QHBoxLayout;
    header->addWidget(PayKit::label("Check " + QString::number(i + 1), "SplitCustomCheckTitle", 12, true,
                                    KitStyle::Ink::text, card), 1);
    column->addLayout(header);
    auto* remove = PayKit::button(i18n("delete"), "SplitCustomDelete-" + QString::number(i), PayKit::Look::quiet, 11, 26, card);
    // The index is captured by value and holds only until the next change. Deleting check 2 of 3
    // turns the third into check 2, and onDelete rebuilds the cards so that their titles and
    // indices agree with the list again.
    connect(remove, &QPushButton::clicked, this, [this, i] { onDelete(i); });
    column->addWidget(remove);
    column->addWidget(PayKit::label(_money(amounts[i]), "SplitCustomCheckAmount", 14, true, KitStyle::Ink::primary, card));
    // Two cards to a row: the fifth, with i at 4, goes to row 2, column 0.
    grid->addWidget(card, i / 2, i % 2);
  }
  // The first unused row takes the spare height. Five cards fill rows 0 to 2 and give (5 + 1) / 2
  // = 3; four fill rows 0 and 1 and give 2.
  grid->setRowStretch(int(amounts.size() + 1) / 2, 1);
}

QCoro::Task<SplitAttempt> SplitCustomContent::split() {
  if (!_order.areItemsSent()) {
    // Both refusals dismiss the loading display before they answer, since no request follows them.
    LoadingWidget::dismiss();
    co_return SplitAttempt::refuse(kNotSent);
  }
  // Compared in cents: 0.10 and 0.20 make 0.30.
  if (!_model.addsUp()) {
    LoadingWidget::dismiss();
    co_return SplitAttempt::refuse(kInvalidAmount);
  }
  // Converted only after the cents have been compared, so rounding in doubles cannot decide
  // whether the split is accepted. The list is a local of the coroutine and therefore lives until
  // the awaited request ends.
  QList<double> amounts;
  for (const qint64 cents : _model.amounts()) amounts.append(CardSale::dollarsOf(cents));
  co_return SplitAttempt::answer(co_await SplitOrderService::custom(amounts));
}

}  // namespace handpos
