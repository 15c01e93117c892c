/*
 * Lets a guest sign on a pad and completes the card sale with the drawing. The confirm button and
 * confirm() both start one guarded action, whose work checks the pad, runs the front end's own
 * step, makes the picture and records the sale. The outcome is left in _failed and
 * _kitchenRefused, which _afterRecord() reads to choose the next step. The pad outlives each
 * build(), so strokes are kept while the rows around it are made again.
 */
#include "ui/shared_pages/guest/signature_page.h"

#include "providers/order_provider/order_session.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/signature_image.h"
#include "ui/shared_widgets/signature_pad.h"

namespace guest {

SignaturePage::SignaturePage(Options options, QWidget* parent) : PageBase(parent), _o(std::move(options)) {
  setObjectName(_o.name);
  KitStyle::fill(this, _o.fill);
  _pad = new SignaturePad(this);
  _pad->setObjectName(_o.name + QStringLiteral("Pad"));
  _pad->setPen(_pad->penColor(), _o.penWidth);
  if (_o.growInMs > 0) _pad->growIn(0, _o.growInMs);
  GuardedAction::Options run;
  run.name = _o.actionName;
  run.mask = _o.mask;
  run.maskType = AlertSink::MaskType::black;
  run.work = [this](GuardedRun& guard) -> QCoro::Task<ActionAnswer> {
    if (askIfEmpty()) co_return ActionAnswer::dropped();
    if (_o.beforeRecord) {
      const bool goOn = co_await _o.beforeRecord(*this);
      // The page may have closed during the wait, so this is checked before the pad is touched
      // again.
      if (!goOn || guard.pageGone()) co_return ActionAnswer::dropped();
    }
    const QByteArray png = _o.image == Image::strokes ? _pad->toCroppedPng() : signaturePngTransparent(*_pad);
    if (png.isEmpty()) co_return ActionAnswer::refused(i18n(QStringLiteral("guest.signature.signName")));
    const QString signature = QString::fromLatin1(png.toBase64());
    // With the record, or kept with the approval first and sent on its own after it.
    const std::optional<QString> withRecord = _o.upload == Upload::withRecord ? std::optional<QString>(signature) : std::nullopt;
    // The signature goes into exactly one of the two arguments: with Upload::withRecord this one
    // is empty, with Upload::afterRecord `withRecord` is nullopt.
    const QString afterRecord = _o.upload == Upload::afterRecord ? signature : QString();
    const OrderSession::PaidCardSale sale = co_await OrderSession::read()->completeCardSale(withRecord, afterRecord);
    // The sale is already completed here; only the page's fields and its next step are skipped
    // when the page is gone.
    if (guard.pageGone()) co_return ActionAnswer::dropped();
    _failed = !sale.paid;
    _kitchenRefused = sale.kitchenRefused();
    co_return ActionAnswer::accepted();
  };
  run.onAccepted = [this]() -> QCoro::Task<> { return _afterRecord(); };
  _confirm = new GuardedAction(this, run);
  shows(_o.follows);
}

QCoro::Task<> SignaturePage::_afterRecord() {
  QPointer<SignaturePage> self(this);
  if (_failed) {
    if (_o.notRecorded) co_await _o.notRecorded(*this);
    co_return;
  }
  // The notice comes before the receipt page, and the page is checked again after it because it
  // may close while the notice is awaited.
  if (_kitchenRefused && _o.kitchenRefused) {
    co_await _o.kitchenRefused(*this);
    if (!self) co_return;
  }
  if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/receipt")));
}

Button* SignaturePage::confirmButton(const QString& key, const QString& text, kit::Look look, kit::Shape shape, QWidget* parent) {
  Button::Options o = kit::button(key, text, look, shape);
  o.onPressed = [] {};  // the guarded run starts it
  auto* button = new Button(o, parent);
  _confirm->attach(button);
  return button;
}

void SignaturePage::confirm() {
  // The pad is checked here and again in the guarded work, because the confirm button starts the
  // work without passing through this method.
  if (_confirm->isRunning() || askIfEmpty()) return;
  _confirm->trigger();
}

void SignaturePage::clearPad() {
  if (_pad && !_confirm->isRunning()) _pad->clear();
}

bool SignaturePage::askIfEmpty() {
  if (_pad && !_pad->isEmpty()) return false;
  // Nothing signed yet is no failure: a short word asks for it.
  LoadingWidget::showMessage(i18n(QStringLiteral("guest.signature.signName")), _o.askMs, _o.askAt);
  return true;
}

void SignaturePage::build() {
  // The pad and its strokes stay; everything else is laid out again.
  _pad->setParent(this);
  if (_o.penInk) _pad->setPen(KitStyle::ink(*_o.penInk), _o.penWidth);  // the theme of the moment
  // The pad is named as the widget to keep. It was made a direct child again first, because the
  // rows may have placed it inside a container of their own.
  kit::emptyPage(this, _pad);
  kit::Column column(this);
  if (_o.rows) _o.rows(column, *this);
  // Qt hides a widget when it moves to another parent, so the pad has to be shown again.
  _pad->show();
}

}  // namespace guest
