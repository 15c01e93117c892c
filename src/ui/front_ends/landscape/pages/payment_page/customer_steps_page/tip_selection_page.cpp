/*
 * Lets the guest choose a tip and charges the card with it. The picker reports a choice through
 * its callback; the page adds the tips already on the order, shows the new total and keeps it in
 * _tipTotal, from which Done works out the tip to charge. Done runs as a coroutine that may
 * outlive the page, so it copies guarded pointers first and tests them after its waits. A reader
 * that is not ready leads back into the same coroutine through _scheduleRetry, with _readerRetry
 * marking the second entry and _retries bounding the loop. The shared cancelling flag is what
 * stops that loop from outside.
 */
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/tip_selection_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "models/pos_terminal_setting.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/magtek_service/magtek_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_flow.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {


// Writes the app-wide cancelling flag. A provider that throws is passed over, so the charge goes
// on without the flag.
void _tipCancelling(bool value) {
  try {
    Providers::read<IsCancellingCCPayment>(AppWideProviders::isCancellingCCPayment)->setIsCancellingCCPayment(value);
  } catch (const std::exception&) {
  }
}

// A flag that can't be read counts as not cancelled.
bool _tipIsCancelling() {
  try {
    return Providers::read<IsCancellingCCPayment>(AppWideProviders::isCancellingCCPayment)->state();
  } catch (const std::exception&) {
    return false;
  }
}

// A failure here costs the guest the suggested tiles but not the step: with an empty list the
// picker still offers the custom field and "No Tip".
QList<TipSelection> _tipSuggestions() {
  try {
    return TipSelect::read()->state();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tips: no suggestions:" << e.what();
    return {};
  }
}

QWidget* _tipDialogContext(QWidget* widget) {
  // The root navigator is preferred because it doesn't belong to the step: a dialog can then still
  // be shown after the flow has left the page.
  if (Navigator* root = Navigator::rootOf(widget)) return root;
  return widget;
}

}  // namespace

// --- the picker ----------------------------------------------------------------------------

TipSelectionWidget::TipSelectionWidget(std::function<void(double)> onChange, QList<TipSelection> suggestions,
                                       double initialTip, QWidget* parent)
    : QWidget(parent), _onChange(std::move(onChange)), _suggestions(std::move(suggestions)), _chosen(initialTip) {
  setObjectName("TipSelectionWidget");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  _tileRow = new QHBoxLayout();
  const qsizetype n = _suggestions.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A copy, because the tile's press handler keeps it beyond this loop.
    const TipSelection suggestion = _suggestions[i];
    auto* face = new QWidget;
    auto* faceColumn = new QVBoxLayout(face);
    faceColumn->setContentsMargins(0, 0, 0, 0);
    faceColumn->setSpacing(0);
    // Size and weight are stored on the label as unscaled values. relayout() reads them back to
    // build the font for the current scale, so a label without these properties would get a font
    // of size 0.
    const auto addLabel = [&](const QString& text, int size, bool bold, const QString& key) {
      auto* label = new QLabel(text, face);
      label->setObjectName(key);
      label->setAlignment(Qt::AlignCenter);
      label->setProperty("tipTextSize", size);
      label->setProperty("tipTextBold", bold);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      faceColumn->addWidget(label);
    };
    // A percentage tile shows the rounded percentage over the amount, so 17.5 reads as "18%" while
    // the amount below stays exact. A fixed suggestion shows its amount alone, in the large size.
    if (suggestion.percentage) {
      addLabel(QString::number(qint64(std::llround(*suggestion.percentage))) + "%", 36, true, "TipTilePercent");
      addLabel(MathUtils::currencyFormat(suggestion.tip), 24, false, "TipTileAmount");
    } else {
      addLabel(MathUtils::currencyFormat(suggestion.tip), 36, false, "TipTileAmount");
    }
    // The face covers the button, so it lets the mouse through; otherwise presses would land on
    // the face and not on the tile.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The width given here is that of the whole row. relayout(), called at the end of the
    // constructor, gives the tile its share.
    auto* tile = new Button({.key = "TipTile-" + QString::number(i),
                             .height = std::max(hi(120), 40),
                             .width = std::max(wi(kWidth), 200),
                             .child = face,
                             .onPressed = [this, suggestion] { onTipSelect(suggestion); },
                             .radius = 8,
                             .noBorder = true,
                             .elevation = 0,
                             .backgroundInk = KitStyle::Ink::quietFill,
                             .textInk = KitStyle::Ink::quietText},
                            this);
    _tiles.append(tile);
    _tileRow->addWidget(tile);
  }
  if (n > 0) {
    column->addLayout(_tileRow);
  } else {
    delete _tileRow;  // no suggestions: the empty row is not laid out
    // relayout() tests this pointer before it sets the spacing, so it must not be left pointing at
    // the deleted row.
    _tileRow = nullptr;
  }

  auto* second = new QHBoxLayout();
  _field = new QLineEdit(this);
  _field->setObjectName("CustomTipField");
  _field->setAlignment(Qt::AlignCenter);
  _field->setPlaceholderText(i18n("pos.customerSteps.customTip"));
  _field->installEventFilter(this);
  // textEdited is sent for typing but not for setText() or clear(). The handler can therefore
  // write the masked text back without calling itself, and clearing the field from code starts no
  // new custom tip.
  connect(_field, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typed digits come in from the right as cents.
    if (_mask.setText(text)) _field->setText(_mask.text());
    else _field->setText(_mask.text());
    // The text is masked at once, but the tip is taken over after a pause of kDebounceMs, so
    // half-typed amounts don't run through the totals. Typing 1, 2, 5 passes 0.01 and 0.12 on the
    // way to 1.25.
    Debouncer::debounce(kDebounceTag, kDebounceMs, this, [this] { customTipOnChanged(); });
  });
  second->addWidget(_field);
  second->addStretch();
  _noTipTile = new Button({.key = "NoTipButton",
                           .height = std::max(hi(68), 26),
                           .width = std::max(wi(404), 100),
                           .onPressed = [this] { noTipOnSelect(); },
                           .radius = 8,
                           .noBorder = true,
                           .elevation = 0,
                           .text = i18n("pos.customerSteps.noTip"),
                           .fontSize = spi(24),
                           .backgroundInk = KitStyle::Ink::quietFill,
                           .textInk = KitStyle::Ink::quietText},
                          this);
  second->addWidget(_noTipTile);
  column->addLayout(second);
  relayout();
  _restyle();
}

// Sets sizes and fonts on the existing widgets and leaves _chosen, _custom, _noTip and the typed
// text alone, so it can run at a change of scale in the middle of a choice.
void TipSelectionWidget::relayout() {
  const AppTheme theme = ThemeScope::current();
  const int width = std::max(wi(kWidth), 200);
  setFixedWidth(width);
  layout()->setSpacing(hi(16));
  const qsizetype n = _tiles.size();
  if (_tileRow) _tileRow->setSpacing(wi(16));
  // The tiles share what the gaps leave: a width of 824 with three tiles and gaps of 16 gives (824
  // - 32) / 3 = 264. The test of n avoids a division by zero when there are no suggestions.
  const int tileWidth = n > 0 ? int((width - wi(16) * (n - 1)) / n) : width;
  for (Button* tile : _tiles) {
    // The text size is 0 because a tile has no text of its own; its labels get their fonts below.
    tile->setMetrics(tileWidth, std::max(hi(120), 40), 0);
    for (QLabel* label : tile->findChildren<QLabel*>()) {
      const int size = label->property("tipTextSize").toInt();
      label->setFont(label->property("tipTextBold").toBool() ? KitStyle::boldFont(theme, spi(size))
                                                             : KitStyle::font(theme, spi(size)));
    }
  }
  _field->setFixedSize(std::max(wi(404), 100), std::max(hi(68), 26));
  _field->setFont(KitStyle::font(theme, spi(24)));
  _noTipTile->setMetrics(std::max(wi(404), 100), std::max(hi(68), 26), spi(24));
}

bool TipSelectionWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    _field->setPlaceholderText(event->type() == QEvent::FocusIn ? QString() : i18n("pos.customerSteps.customTip"));
    // The filter sees the event before the field does. Queuing the restyle lets the field finish
    // its focus change first, so that _restyle() reads a settled hasFocus().
    QMetaObject::invokeMethod(this, [this] { _restyle(); }, Qt::QueuedConnection);
  }
  // Passes the event on, since the field still needs it for its cursor and input handling.
  return QWidget::eventFilter(watched, event);
}

// Mask and field are emptied together; a mask that kept its cents would mix them into the next
// amount typed.
void TipSelectionWidget::_setCustom(bool custom) {
  const bool was = _custom;
  _custom = custom;
  // A tile or "No Tip" chosen: the custom entry goes.
  if (was && !custom && _field) {
    _mask.setCents(0);
    _field->clear();
  }
  // Catches text whose debounce has not run yet, when _custom is still false. Example: the guest
  // types 1.25 and presses a tile within 300 ms. The field is emptied here, and the late
  // customTipOnChanged() finds no text and leaves the tile chosen.
  if (!custom && _field && !_field->text().isEmpty()) {
    _mask.setCents(0);
    _field->clear();
  }
}

// The state is complete before _restyle() reads it, and the callback comes last, so a listener
// that asks the picker sees the new choice.
void TipSelectionWidget::onTipSelect(const TipSelection& suggestion) {
  _chosen = suggestion.tip;
  _setCustom(false);
  _noTip = false;
  _restyle();
  if (_onChange) _onChange(_chosen);
}

// _noTip is kept apart from a tip of 0: a picker that starts without a default suggestion also has
// _chosen at 0, but its "No Tip" button is not marked.
void TipSelectionWidget::noTipOnSelect() {
  _chosen = 0;
  _setCustom(false);
  _noTip = true;
  _restyle();
  if (_onChange) _onChange(0);
}

void TipSelectionWidget::customTipOnChanged() {
  // An empty field means that nothing was typed or that another choice has cleared it. Either way
  // the current choice stands.
  if (!_field || _field->text().isEmpty()) return;
  const double value = _mask.value();
  if (std::isnan(value) || value < 0) return;
  _custom = true;
  _noTip = false;
  _chosen = value;
  _restyle();
  if (_onChange) _onChange(value);
}

void TipSelectionWidget::_restyle() {
  for (qsizetype i = 0; i < _tiles.size(); ++i) {
    // The exact comparison of doubles works because _chosen is copied from a suggestion and not
    // calculated. Tiles with equal tips are marked together, and a custom amount marks none, even
    // when it equals a tile's tip.
    const bool chosen = !_custom && _chosen == _suggestions[i].tip;
    _tiles[i]->setProperty("chosen", chosen);
    if (chosen) _tiles[i]->setInks(KitStyle::Ink::primary, std::nullopt, KitStyle::Ink::onPrimary);
    else _tiles[i]->setInks(KitStyle::Ink::quietFill, std::nullopt, KitStyle::Ink::quietText);
    for (QLabel* label : _tiles[i]->findChildren<QLabel*>())
      KitStyle::inkText(label, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::quietText);
  }
  if (_noTipTile) {
    _noTipTile->setProperty("chosen", _noTip);
    if (_noTip) _noTipTile->setInks(KitStyle::Ink::primary, std::nullopt, KitStyle::Ink::onPrimary);
    else _noTipTile->setInks(KitStyle::Ink::quietFill, std::nullopt, KitStyle::Ink::quietText);
  }
  if (_field) {
    using Ink = KitStyle::Ink;
    // Focus wins over the chosen look: while the guest types, the field has a card fill with a
    // border, and it takes the primary fill of a chosen tip after focus has left.
    const bool focused = _field->hasFocus();
    KitStyle::frame(_field, {.fill = focused ? Ink::cardFill : _custom ? Ink::primary : Ink::quietFill,
                             .border = focused ? std::optional(Ink::primary) : std::nullopt,
                             .borderWidth = 2,
                             .radius = 8,
                             .text = !focused && _custom ? Ink::onPrimary : Ink::strongText});
  }
}

// --- the step ------------------------------------------------------------------------------

double TipSelectionPage::chargeBase(const Order& order, double paymentAmount, bool partial) {
  // The tips still due are taken out because the total adds the tips separately. With a balance of
  // 54.00 that includes 4.00 of tips due, the base is 50.00. A part payment is used as it stands.
  return partial ? paymentAmount : order.balanceAmount - order.getTipsRemaining();
}

// The default must be unambiguous. With no suggestion marked, or with two or more, the result is 0
// and the guest starts without a preset tip.
double TipSelectionPage::defaultTip(const QList<TipSelection>& suggestions) {
  const TipSelection* found = nullptr;
  for (const TipSelection& s : suggestions) {
    if (!s.isDefault) continue;
    if (found) return 0;  // more than one: none is the default
    found = &s;
  }
  return found ? found->tip : 0;
}

TipSelectionPage::TipSelectionPage(CustomerFacingFlow* flow, QWidget* parent) : CustomerStep(parent), _flow(flow) {
  setObjectName("TipSelectionPage");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* body = nullptr;
  outer->addWidget(customerFacingStep(this, "TipSelectionStep", QStringLiteral("Tips"),
                                      &CustomerFacingPageHeader::tertiaryLine, body, &look()));
  const Order::Ptr order = TakingOrder::read()->state();
  const QList<TipSelection> suggestions = _tipSuggestions();
  const double initial = defaultTip(suggestions);
  // The default tip is added here because the picker's constructor doesn't call its callback;
  // without this the first total would leave out the tile shown as chosen.
  _tipTotal = (order ? order->tipsAmount : 0) + initial;

  const auto gap = [] { return int((ScreenUtil::screenHeight() - hi(CustomerFacingPageHeader::kHeight)) * 0.06); };
  auto* column = new QVBoxLayout(body);
  look().add([column] { column->setContentsMargins(wi(40), 0, wi(40), hi(40)); });
  column->setSpacing(0);
  look().gap(column, gap);
  _total = new QLabel(body);
  _total->setObjectName("TipSelectionTotal");
  _total->setAlignment(Qt::AlignCenter);
  look().font(_total, 36, true);
  KitStyle::inkText(_total, KitStyle::Ink::text);
  column->addWidget(_total);
  _breakdown = new QLabel(body);
  _breakdown->setObjectName("TipSelectionBreakdown");
  _breakdown->setAlignment(Qt::AlignCenter);
  look().font(_breakdown, 18);
  KitStyle::inkText(_breakdown, KitStyle::Ink::secondaryText);
  look().gap(column, [] { return hi(8); });
  column->addWidget(_breakdown);
  look().gap(column, gap);
  // The picker comes after _total and _breakdown because its callback writes to both.
  _picker = new TipSelectionWidget(
      [this](double tip) {
        const Order::Ptr current = TakingOrder::read()->state();
        // Starts again from the order's own tips, so a new choice replaces the last one. With 4.00
        // on the order, choosing 5.00 and then 8.00 gives 9.00 and then 12.00.
        _tipTotal = (current ? current->tipsAmount : 0) + tip;
        _showTotals();
      },
      suggestions, initial, body);
  look().add([picker = _picker] { picker->relayout(); });
  column->addWidget(_picker, 0, Qt::AlignHCenter);
  column->addStretch();
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(
      customerFacingCancelButton("TipSelectionCancel", [this] { spawn(_onCancel(), this); }, body, &look()));
  buttons->addStretch();
  buttons->addWidget(customerFacingDoneButton(
      "TipSelectionDone",
      [this] {
        // The charge starts kDoneMs after the press, and not at all if the page has gone by then.
        QPointer<TipSelectionPage> self(this);
        Debouncer::debounce(kDoneTag, kDoneMs, this, [self] {
          if (self) spawn(self->_doneOnClicked(), self.data());
        });
      },
      body, &look()));
  column->addLayout(buttons);
  _showTotals();
}

void TipSelectionPage::_showTotals() {
  const Order::Ptr order = TakingOrder::read()->state();
  const double base = order && _flow ? chargeBase(*order, _flow->paymentAmount, _flow->partialPayment) : 0;
  _total->setText(i18n("pos.customerSteps.total", {{"amount", MathUtils::currencyFormat(base + _tipTotal)}}));
  _breakdown->setVisible(_tipTotal > 0);
  _breakdown->setText(i18n("pos.customerSteps.plusTip", {{"amount", MathUtils::currencyFormat(base)}, {"tip", MathUtils::currencyFormat(_tipTotal)}}));
}

// Has its own debounce tag, apart from the one Done uses. The second entry sleeps kRetryWaitMs as
// well, so about 1000 + 2000 ms lie between a refusal and the next attempt.
void TipSelectionPage::_scheduleRetry() {
  QPointer<TipSelectionPage> self(this);
  Debouncer::debounce(kRetryTag, kRetryMs, this, [self] {
    if (self) spawn(self->_doneOnClicked(), self.data());
  });
}

// Runs for a press of Done and again for a retry. After a co_await the page may be deleted, so
// members are not touched until self has been tested; flow and context are copies that can be used
// without the page.
QCoro::Task<> TipSelectionPage::_doneOnClicked() {
  QPointer<TipSelectionPage> self(this);
  const QPointer<CustomerFacingFlow> flow = _flow;
  const QPointer<QWidget> context(_tipDialogContext(this));
  if (!flow) co_return;
  const bool retrying = _readerRetry;
  // Taken back at once, so that an early return doesn't make the guest's next press look like a
  // retry.
  _readerRetry = false;

  // An approval the store server does not hold yet is the card journal's to send again: the
  // steps go on, and the card is never charged again for it.
  if (flow->hasUnrecordedApproval()) {
    flow->jump(CustomerFacingFlow::signatureStep);
    co_return;
  }

  // A cancel pressed while the reader was getting ready ends the retries: nothing is charged.
  const auto cancelledWhileWaiting = [&] { return retrying && _tipIsCancelling(); };
  if (cancelledWhileWaiting()) {
    _retries = 0;
    CardTender::showOverlay(nullptr);
    if (context) co_await InfoAlert::show(context, CardTender::kCanceled);
    co_return;
  }
  // A new press drops a cancel left over from an earlier sale. A retry must not do this, or it
  // would wipe out the cancel it is meant to obey.
  if (!retrying) _tipCancelling(false);
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) co_return;
  const PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  const QString type = setting.paymentSetting.terminalType;
  const bool magtek = type == QLatin1String("magtek");
  // Shown on the first attempt; between retries it is left standing, so there is nothing to show
  // again.
  if (magtek && !retrying) CardTender::showOverlay(new PaymentProcessPopup);
  // The tip chosen now (the sale adds the order's tips still due).
  const qint64 tipCents = std::max<qint64>(0, CardSale::centsOf(_tipTotal - order->tipsAmount));
  if (retrying) co_await Clock::instance().sleep(kRetryWaitMs);
  if (!self || !flow) co_return;
  // Tested a second time because the cancel may have been pressed during the sleep above.
  if (cancelledWhileWaiting()) {
    _retries = 0;
    CardTender::showOverlay(nullptr);
    if (context) co_await InfoAlert::show(context, CardTender::kCanceled);
    co_return;
  }

  // For this terminal type nothing is charged here. The reference and the tip are put on the flow
  // before the jump, so they are in place when the processing step starts.
  if (type == QLatin1String("codepay")) {
    // Counts for the life of the process, not of the page, so two charges handed over in one run
    // get different references.
    static quint64 handedOver = 0;
    flow->pendingReference = QString::number(++handedOver);
    flow->pendingTip = CardSale::dollarsOf(tipCents);
    flow->jump(CustomerFacingFlow::processingStep);
    co_return;
  }

  // The sale runs on whatever becomes of this step; a sale the terminal did not confirm keeps
  // the order's card sales closed, so a second Done charges nothing.
  const CardSale::Result result = co_await CustomerFacingFlow::chargeCard(flow, tipCents);
  if (!self) co_return;
  bool retryNext = false;
  const bool declined = result.outcome == CardSale::Outcome::declined;
  // Both approved outcomes lead to the signature. They differ in the notice shown first: a cancel
  // that came too late, or an approval that was not recorded.
  if (result.approved()) {
    CardTender::showOverlay(nullptr);
    if (result.outcome == CardSale::Outcome::approvedRecorded && _tipIsCancelling()) {
      if (context) co_await InfoAlert::show(context, CardTender::kCancelRefused);
    } else if (result.outcome == CardSale::Outcome::approvedNotRecorded) {
      if (context) co_await FailedAlert::show(context, CardTender::outcomeText(result));
    }
    if (flow) flow->jump(CustomerFacingFlow::signatureStep);
    // This branch must stay ahead of the later one for the same message, which handles a reader
    // that has used up its retries. With kReaderRetries at 5, the first attempt is followed by up
    // to five more before the failure is shown.
    co_return;
  } else if (declined && result.terminalMessage == CardTender::kReaderNotReady && _retries < kReaderRetries) {
    // The pop-up stays up while the reader gets ready; one that never does ends the wait with
    // its message below.
    retryNext = true;
  } else if (declined && result.terminalMessage == CardTender::kDisconnected) {
    co_await CardTender::reconnectReader(context);
  } else if (declined && result.terminalMessage == CardTender::kCanceled) {
    CardTender::showOverlay(nullptr);
    if (context) co_await InfoAlert::show(context, CardTender::kCanceled);
  } else if (declined && result.terminalMessage == CardTender::kReaderNotReady) {
    CardTender::showOverlay(nullptr);
    if (context) co_await FailedAlert::show(context, CardTender::kReaderNotReady);
  } else {
    CardTender::showOverlay(nullptr);
    if (context) co_await FailedAlert::show(context, CardTender::outcomeText(result));
  }
  // The alerts and the reconnect above are waits too, and the lines below write to members.
  if (!self) co_return;
  if (retryNext) {
    ++_retries;
    _readerRetry = true;
    _scheduleRetry();
    co_return;
  }
  // The run of retries is over, so the next press gets the full number again. Clearing the overlay
  // here also covers the reconnect branch, which doesn't do it itself.
  _retries = 0;
  CardTender::showOverlay(nullptr);
}

// Leaving the step takes staff permission. After the passcode wait the code uses its own copy of
// the flow and no member, so the page may be gone by then.
QCoro::Task<> TipSelectionPage::_onCancel() {
  const QPointer<CustomerFacingFlow> flow = _flow;
  QList<StaffPermission> rights{StaffPermission::accessPaymentPage};
  const bool allowed = co_await PosStaffPasscode::checkPermission(_tipDialogContext(this), std::move(rights), false);
  if (allowed && flow && flow->close) flow->close(false);
}

}  // namespace landscape
