/*
 * Runs the card payment on the customer's display as a small state machine: choosing a tip,
 * signing, then an empty waiting page. The state lives in the page's fields, and each change goes
 * through _changed(), which queues one build() that throws the old content away and makes it anew
 * from those fields. pay() takes the chosen tip through the terminal, or through a local approval
 * when there is none, and leaves the result in _response, _saleReference and _unrecorded.
 * _record() sends that result to the payment service, called by pay() when no signature is wanted
 * and by onDone() when one is. The coroutines check a QPointer to the page after waiting, because
 * the page can be destroyed meanwhile.
 */
#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_credit_card_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "extensions/double_extension.h"
#include "services/secondary_screen_service/secondary_screen_log_service.h"
#include "ui/shared_widgets/secondary_screen_credit_card_error_alert.h"
#include "ui/shared_widgets/secondary_screen_header.h"
#include "services/secondary_screen_service/secondary_screen_payment_service.h"
#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_number_input_popup.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace presentation {

namespace {

using Service = SecondaryScreenPaymentService;

// A box that runs its action on a tap.
class TapBox : public QFrame {
 public:
  TapBox(QString key, std::function<void()> onTap, QWidget* parent) : QFrame(parent), _onTap(std::move(onTap)) {
    setObjectName(std::move(key));
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QFrame::mouseReleaseEvent(event);
    // A release outside the box does nothing, so a customer can slide off a box to take the tap
    // back.
    if (rect().contains(event->position().toPoint()) && _onTap) _onTap();
  }

 private:
  std::function<void()> _onTap;
};

// The grey line the customer signs on.
class SignatureLine : public QWidget {
 public:
  SignatureLine(QColor color, QWidget* parent) : QWidget(parent), _color(color) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), _color);
  }

 private:
  QColor _color;
};

QLabel* _label(const QString& key, const QString& text, const QFont& font, const QColor& ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(font);
  KitStyle::inkText(label, ink);
  return label;
}

// Amounts less than half a cent apart count as equal, which absorbs floating-point noise: 3.60 and
// 3.6000001 match, while 3.60 and 3.61 differ by 0.01 and do not.
bool _same(double a, double b) { return std::abs(a - b) < 0.005; }

// A step's view (tips or signature) with its heading: the amount to pay over the step's caption.
QVBoxLayout* _cardPageStepView(QWidget* view, int spacing, const QString& totalKey, double total,
                               const QString& captionKey, const QString& caption, const AppTheme& theme) {
  // The layout is returned still open, so that the caller adds its own rows below the two heading
  // lines.
  auto* rows = new QVBoxLayout(view);
  rows->setContentsMargins(wi(40), hi(20), wi(40), 0);
  rows->setSpacing(spacing);
  // The std::max floors here and in the builders below keep text and boxes usable on a small
  // display: if spi(40) scales down to 9, the font still gets 14.
  rows->addWidget(_label(totalKey,
                         i18n(QStringLiteral("kiosk.creditCard.total"),
                              {{QStringLiteral("args"), MathUtils::currencyFormat(total)}}),
                         KitStyle::boldFont(theme, std::max(spi(40), 14)), AppTheme::color(theme.textColor), view));
  rows->addWidget(_label(captionKey, caption, KitStyle::font(theme, std::max(spi(24), 10)),
                         AppTheme::color(theme.secondaryTextColor), view));
  return rows;
}

}  // namespace

SecondaryScreenCreditCardPage::SecondaryScreenCreditCardPage(SecondaryScreenPaymentData data, AppTheme theme,
                                                             QWidget* parent)
    : PageBase(parent), _data(std::move(data)), _theme(std::move(theme)) {
  setAttribute(Qt::WA_StyledBackground);
  setObjectName("SecondaryScreenCreditCardPage");
  // The default is read from the first route data only. setData() leaves _tip alone, so a tip the
  // customer has already picked survives new data.
  _tip = defaultTip(_data);
  // The pad is made once and belongs to the page, not to the content that build() deletes. That is
  // how a drawn signature outlives a rebuild.
  _pad = new SignaturePad(this);
  _pad->setObjectName("SecondaryScreenSignaturePad");
  _pad->setPen(Qt::black, kPenWidth);
  _pad->hide();
  // build() casts layout() to QVBoxLayout without a check, so the page's own layout has to stay of
  // that type.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  shows({});
}

// The loop keeps the last marked amount but also counts the marks, and the count decides. With
// 2.00 and 3.00 both marked, found is 3.00 and marked is 2, so the result is none. A single marked
// choice that has no amount gives none as well.
std::optional<double> SecondaryScreenCreditCardPage::defaultTip(const SecondaryScreenPaymentData& data) {
  std::optional<double> found;
  int marked = 0;
  for (const PaymentDataTipSelection& choice : data.tipsSetting) {
    if (!choice.isDefaultTip) continue;
    ++marked;
    found = choice.amount;
  }
  return marked == 1 ? found : std::nullopt;
}

void SecondaryScreenCreditCardPage::setTheme(const AppTheme& theme) {
  _theme = theme;
  _changed();
}

// The step, the tip and any kept approval stay as they are. If the new choices no longer hold the
// chosen amount, no tile is highlighted, yet the tip still counts in the totals.
void SecondaryScreenCreditCardPage::setData(SecondaryScreenPaymentData data) {
  _data = std::move(data);
  _changed();
}

QString SecondaryScreenCreditCardPage::title() const {
  if (_step == 0) return QStringLiteral("Select Tip");
  if (_step == 1) return QStringLiteral("Signature");
  return {};
}

// Without an order the base is 0. With an order of 20.00, a surcharge of 0.60 from surchargeOf()
// and a tip of 3.00 the heading shows 23.60; an unset tip adds nothing.
double SecondaryScreenCreditCardPage::tipViewTotal() const {
  const double total = _data.order ? _data.order->totalAmount : 0;
  return total + Service::surchargeOf(_data) + _tip.value_or(0);
}

// Reads the ccSurcharge field directly instead of asking surchargeOf(), so the two views can show
// different totals for the same data.
double SecondaryScreenCreditCardPage::signatureViewTotal() const {
  const double total = _data.order ? _data.order->totalAmount : 0;
  return total + _data.ccSurcharge.value_or(0) + _tip.value_or(0);
}

void SecondaryScreenCreditCardPage::_log(const QString& text) const { SecondaryScreenLogService::info(_data, text); }

// A change of the state: the page is built again on the next turn of the event loop, so that
// the press that changed it finishes before its button is replaced.
void SecondaryScreenCreditCardPage::_changed() {
  // A build that is already waiting will read this change too, since build() looks at the fields
  // only when it runs. A new theme and new data in the same turn therefore cost one rebuild.
  if (_buildQueued) return;
  _buildQueued = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before build(), so that a change made during the build queues another one
        // instead of being lost. The call is bound to the page as its context object, and Qt drops
        // it if the page is destroyed first.
        _buildQueued = false;
        build();
      },
      Qt::QueuedConnection);
}

// The step is not range-checked. pay() moves from 0 to 1 or 2 and onDone() from 1 to 2.
void SecondaryScreenCreditCardPage::_setStep(int step) {
  _step = step;
  _changed();
}

// --- building ------------------------------------------------------------------------

void SecondaryScreenCreditCardPage::build() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  // The pad may be sitting inside the old content. It has to move back to the page before the
  // delete below, or it would be destroyed together with its parent.
  if (_pad) {
    _pad->hide();
    _pad->setParent(this);
  }
  // Deleting the widget also takes it out of the column and clears the QPointer, so old and new
  // content are never laid out side by side.
  if (_content) delete _content.data();
  _content = new QWidget(this);
  _content->setObjectName("SecondaryScreenCreditCardContent");
  column->addWidget(_content);
  auto* inner = new QVBoxLayout(_content);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);

  const AppTheme& theme = _theme;
  KitStyle::frame(this, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::scaffold)});
  // The display's page header with the step's title.
  inner->addWidget(new SecondaryScreenSecondaryHeader(theme, title(), _content));

  if (!_data.order) {
    // Nothing to pay without the order: the page waits for the next route message.
    inner->addWidget(_label("SecondaryScreenCreditCardNoOrder", QString(), KitStyle::font(theme, spi(24)),
                            AppTheme::color(theme.secondaryTextColor), _content));
    inner->addStretch();
    _content->show();
    return;
  }
  if (_step == 0) {
    _buildTips(inner);
    inner->addStretch();
    _buildPayFooter(inner);
  } else if (_step == 1) {
    _buildSignature(inner);
    inner->addStretch();
    _buildSignatureFooter(inner);
  } else {
    // Step 2 has only the header, with an empty title, and blank space below it.
    inner->addStretch();
  }
  // A child added to a parent that is already visible starts out hidden, so the new content is
  // shown explicitly.
  _content->show();
}

// Highlights and texts are worked out from _tip, _customSelected and _customAmount during each
// build. No tile is updated in place, so the tap handlers only change the fields and call
// _changed().
void SecondaryScreenCreditCardPage::_buildTips(QVBoxLayout* column) {
  const AppTheme& theme = _theme;
  auto* view = new QWidget(_content);
  view->setObjectName("SecondaryScreenCreditCardTips");
  QVBoxLayout* rows = _cardPageStepView(view, std::max(hi(18), 4), QStringLiteral("SecondaryScreenCreditCardTotal"),
                                        tipViewTotal(), QStringLiteral("SecondaryScreenCreditCardTipCaption"),
                                        i18n(QStringLiteral("kiosk.creditCard.tipSelection")), theme);

  // One tile per tip choice, in list order.
  auto* tiles = new QWidget(view);
  tiles->setObjectName("SecondaryScreenCreditCardTipSelection");
  auto* tileRow = new QHBoxLayout(tiles);
  tileRow->setContentsMargins(0, 0, 0, 0);
  tileRow->setSpacing(std::max(wi(20), 6));
  tileRow->addStretch();
  // A chosen tile is filled in the primary colour with its text on it; the others are light grey.
  const auto face = [&theme](QWidget* box, bool chosen) {
    const KitStyle::Ink fill = chosen ? KitStyle::Ink::primary : KitStyle::Ink::disabledFill;
    KitStyle::frame(box, {.fill = std::nullopt,
                          .radius = std::max(ri(10), 3),
                          .borderColour = KitStyle::inkOf(theme, fill),
                          .fillColour = KitStyle::inkOf(theme, fill)});
  };
  const auto tileInk = [&theme](bool chosen) {
    return KitStyle::ink(theme, chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::secondaryText);
  };
  int index = 0;
  for (const PaymentDataTipSelection& choice : _data.tipsSetting) {
    const std::optional<double> amount = choice.amount;
    // Tiles are matched by amount, not by position, so two choices of 3.00 both light up. A custom
    // tip of 3.00 lights neither of them, because _customSelected rules the tiles out.
    const bool highlighted = !_customSelected && amount && _tip && _same(*_tip, *amount);
    // The amount is captured by value, so the handler does not depend on the entry in _data, which
    // setData() can replace before the tile is rebuilt. Tile names count from 0.
    auto* tile = new TapBox(QStringLiteral("SecondaryScreenCreditCardTipTile-%1").arg(index++),
                            [this, amount] {
                              // A choice without an amount is shown but cannot be picked.
                              if (amount) onTipSelect(*amount);
                            },
                            tiles);
    tile->setFixedSize(std::max(wi(170), 50), std::max(hi(120), 36));
    face(tile, highlighted);
    auto* stack = new QVBoxLayout(tile);
    stack->setContentsMargins(0, hi(8), 0, hi(8));
    stack->setSpacing(0);
    const QColor ink = tileInk(highlighted);
    // The value is already in percent and is rounded to a whole number: 18.0 shows as 18% and 17.5
    // also as 18%. A choice without a percentage shows its amount alone.
    if (choice.percentage) {
      auto* percent = new QLabel(QString::number(std::llround(*choice.percentage)) + u'%', tile);
      percent->setObjectName("SecondaryScreenCreditCardTipPercent");
      percent->setAlignment(Qt::AlignCenter);
      percent->setFont(KitStyle::boldFont(theme, std::max(spi(32), 12)));
      KitStyle::inkText(percent, ink);
      stack->addWidget(percent);
    }
    auto* money = new QLabel(amount ? MathUtils::currencyFormat(*amount) : QStringLiteral("-"), tile);
    money->setObjectName("SecondaryScreenCreditCardTipAmount");
    money->setAlignment(Qt::AlignCenter);
    money->setFont(KitStyle::font(theme, std::max(spi(22), 10)));
    KitStyle::inkText(money, ink);
    stack->addWidget(money);
    tileRow->addWidget(tile);
  }
  tileRow->addStretch();
  rows->addWidget(tiles);

  // The custom amount box.
  auto* custom = new TapBox(
      "SecondaryScreenCreditCardCustomTip",
      [this] {
        // The debounced call runs later and the page may be gone by then, so the inner function
        // captures a guarded pointer instead of this. The tiles need no debounce, as picking the
        // same tip twice gives the same state, whereas this box opens a dialog.
        QPointer<SecondaryScreenCreditCardPage> self(this);
        Debouncer::debounce(kCustomTipTag, kButtonDebounceMs, this, [self] {
          if (self) spawn(self->onCustomTips(), self);
        });
      },
      view);
  custom->setFixedSize(std::max(wi(560), 120), std::max(hi(70), 24));
  // The box shows the entered amount only while the custom tip is the active one. Picking a tile
  // or "No Tip" resets both fields and brings the word "Custom" back.
  const bool customOn = _customSelected && _customAmount;
  face(custom, customOn);
  auto* customRow = new QHBoxLayout(custom);
  customRow->setContentsMargins(0, 0, 0, 0);
  auto* customText = new QLabel(customOn ? MathUtils::currencyFormat(*_customAmount) : QStringLiteral("Custom"), custom);
  customText->setObjectName("SecondaryScreenCreditCardCustomTipText");
  customText->setAlignment(Qt::AlignCenter);
  customText->setFont(KitStyle::font(theme, std::max(spi(26), 10), QFont::Medium));
  KitStyle::inkText(customText, tileInk(customOn));
  customRow->addWidget(customText);
  rows->addWidget(custom, 0, Qt::AlignHCenter);

  // This box has no fixed size and no chosen look: it is as large as its label and margins, and
  // choosing it shows only through the total and the unlit tiles.
  auto* noTip = new TapBox("SecondaryScreenCreditCardNoTip", [this] { onNoTip(); }, view);
  auto* noTipRow = new QHBoxLayout(noTip);
  noTipRow->setContentsMargins(wi(20), hi(6), wi(20), hi(6));
  noTipRow->addWidget(_label("SecondaryScreenCreditCardNoTipText", QStringLiteral("No Tip"),
                             KitStyle::font(theme, std::max(spi(26), 10), QFont::Medium), AppTheme::color(theme.primaryColor), noTip));
  rows->addWidget(noTip, 0, Qt::AlignHCenter);
  column->addWidget(view);
}

void SecondaryScreenCreditCardPage::_buildPayFooter(QVBoxLayout* column) {
  auto* footer = new QWidget(_content);
  footer->setObjectName("SecondaryScreenCreditCardPayFooter");
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(wi(40), hi(10), wi(40), hi(30));
  row->setSpacing(std::max(wi(40), 10));
  row->addStretch();
  QPointer<SecondaryScreenCreditCardPage> self(this);
  // The options are C++20 designated initialisers, which must follow the order in which the fields
  // are declared; a new option has to be slotted in at its place.
  auto* cancelButton = new Button({.key = "SecondaryScreenCreditCardCancel",
                                   .height = std::max(hi(70), 24),
                                   .width = std::max(wi(260), 80),
                                   .onPressed =
                                       [self] {
                                         if (!self) return;
                                         Debouncer::debounce(kCancelTag, kButtonDebounceMs, self, [self] {
                                           if (self) self->cancel();
                                         });
                                       },
                                   .backgroundColor = KitStyle::ink(_theme, KitStyle::Ink::cardFill),
                                   .radius = std::max(ri(10), 3),
                                   .borderColor = AppTheme::color(_theme.primaryColor),
                                   .elevation = 0,
                                   .text = i18n(QStringLiteral("kiosk.creditCard.cancel")),
                                   .fontSize = std::max(spi(26), 10),
                                   .fontWeight = QFont::Bold,
                                   .textColor = AppTheme::color(_theme.primaryColor)},
                                  footer);
  row->addWidget(cancelButton);
  auto* payButton = new Button({.key = "SecondaryScreenCreditCardPay",
                                .height = std::max(hi(70), 24),
                                .width = std::max(wi(260), 80),
                                .onPressed =
                                    [self] {
                                      if (!self) return;
                                      Debouncer::debounce(kPayTag, kButtonDebounceMs, self, [self] {
                                        // pay() is a coroutine that can wait a long time for the
                                        // terminal. It is spawned, so the handler returns at once,
                                        // and _busy inside pay() turns away presses that come in
                                        // while it runs.
                                        if (self) spawn(self->pay(), self);
                                      });
                                    },
                                .backgroundColor = AppTheme::color(_theme.primaryColor),
                                .radius = std::max(ri(10), 3),
                                .noBorder = true,
                                .elevation = 0,
                                .text = i18n(QStringLiteral("kiosk.creditCard.pay")),
                                .fontSize = std::max(spi(26), 10),
                                .fontWeight = QFont::Bold},
                               footer);
  row->addWidget(payButton);
  row->addStretch();
  column->addWidget(footer);
}

void SecondaryScreenCreditCardPage::_buildSignature(QVBoxLayout* column) {
  const AppTheme& theme = _theme;
  auto* view = new QWidget(_content);
  view->setObjectName("SecondaryScreenSignature");
  QVBoxLayout* rows = _cardPageStepView(view, std::max(hi(14), 4), QStringLiteral("SecondaryScreenSignatureTotal"),
                                        signatureViewTotal(), QStringLiteral("SecondaryScreenSignatureCaption"),
                                        i18n(QStringLiteral("kiosk.signature.signHere")), theme);

  auto* box = new QWidget(view);
  box->setObjectName("SecondaryScreenSignatureBox");
  const int boxWidth = std::max(wi(900), 200);
  const int padHeight = std::max(hi(260), 60);
  const int lineHeight = 2;
  // The box is the pad with the line directly beneath it. With a pad height of 260 the box is 262
  // high, the pad covers rows 0 to 259 and the line rows 260 and 261.
  box->setFixedSize(boxWidth, padHeight + lineHeight);
  if (_pad) {
    // Qt hides a widget when its parent changes, so show() has to come after setParent(). The
    // strokes belong to the pad and move along with it.
    _pad->setParent(box);
    _pad->setGeometry(0, 0, boxWidth, padHeight);
    _pad->show();
  }
  auto* clear = new IconButton({.key = "SecondaryScreenSignatureClear",
                                .glyph = AppIcons::close,
                                .size = std::max(spi(36), 16),
                                .color = AppTheme::color(theme.mutedTextColor),
                                .onPressed =
                                    [pad = _pad] {
                                      if (pad) pad->clear();
                                    }},
                               box);
  // The button sits at the lower left, just above the line. For a pad of 260, a button 36 high and
  // a gap of 6 its top is at 260 - 36 - 6 = 218.
  clear->move(0, padHeight - clear->height() - hi(6));
  // The button overlaps the pad, so it must lie on top of it to get the tap.
  clear->raise();
  auto* line = new SignatureLine(AppTheme::color(theme.mutedTextColor), box);
  line->setObjectName("SecondaryScreenSignatureLine");
  line->setGeometry(0, padHeight, boxWidth, lineHeight);
  rows->addWidget(box, 0, Qt::AlignHCenter);
  rows->addWidget(_label("SecondaryScreenSignatureAgreement", i18n(QStringLiteral("kiosk.signature.agreement")),
                         KitStyle::font(theme, std::max(spi(18), 8)), AppTheme::color(theme.mutedTextColor), view));
  column->addWidget(view);

  // The pad grows in half a second after the view is first shown.
  if (_pad && _pad->property("grown").isNull()) {
    _pad->setProperty("grown", true);
    _pad->growIn(kGrowDelayMs, kGrowMs);
  }
}

void SecondaryScreenCreditCardPage::_buildSignatureFooter(QVBoxLayout* column) {
  auto* footer = new QWidget(_content);
  footer->setObjectName("SecondaryScreenSignatureFooter");
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(wi(40), hi(10), wi(40), hi(30));
  row->addStretch();
  QPointer<SecondaryScreenCreditCardPage> self(this);
  row->addWidget(new Button({.key = "SecondaryScreenSignatureDone",
                             .height = std::max(hi(70), 24),
                             .width = std::max(wi(260), 80),
                             .onPressed =
                                 [self] {
                                   if (!self) return;
                                   // Shown on the press itself rather than in onDone(), so that
                                   // the debounce time is covered as well as the recording.
                                   // onDone() takes it down, both for an empty pad and once the
                                   // recording has answered.
                                   LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
                                   Debouncer::debounce(kDoneTag, kDoneDebounceMs, self, [self] {
                                     if (self) spawn(self->onDone(), self);
                                   });
                                 },
                             .backgroundColor = AppTheme::color(_theme.primaryColor),
                             .radius = std::max(ri(10), 3),
                             .noBorder = true,
                             .elevation = 0,
                             .text = i18n(QStringLiteral("kiosk.signature.done")),
                             .fontSize = std::max(spi(26), 10),
                             .fontWeight = QFont::Bold},
                            footer));
  row->addStretch();
  column->addWidget(footer);
}

// --- actions -------------------------------------------------------------------------

void SecondaryScreenCreditCardPage::onTipSelect(double amount) {
  // The tile, the custom amount and "No Tip" exclude one another: each handler sets _tip and
  // brings the two custom fields in line with it.
  _tip = amount;
  _customSelected = false;
  _customAmount.reset();
  _changed();
}

void SecondaryScreenCreditCardPage::onNoTip() {
  // An explicit 0.0, not an empty value. The totals treat both as 0, but pay() hands the optional
  // itself to makeCreditCardPayment(), where a declined tip stays distinct from one that was never
  // chosen.
  _tip = 0.0;
  _customSelected = false;
  _customAmount.reset();
  _changed();
}

// Waits for the number popup and takes its amount as the tip. "Confirm" on 4.50 makes both
// _customAmount and _tip 4.5. The popup's close button returns its starting value, here 0.0, which
// the check for value <= 0 turns into no change, so the earlier tip stays.
QCoro::Task<> SecondaryScreenCreditCardPage::onCustomTips() {
  QPointer<SecondaryScreenCreditCardPage> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  auto* popup = new SecondaryScreenNumberInputPopup(QStringLiteral("Tips"), QStringLiteral("money"), 0.0);
  const QVariant result = co_await nav->showDialog(
      popup, DialogOptions().named(QStringLiteral("SecondaryScreenNumberInputPopup")).dismissible(true));
  // The page can be destroyed while the dialog is open; no member may be touched before this
  // check.
  if (!self) co_return;
  bool ok = false;
  const double value = result.toDouble(&ok);
  if (!result.isValid() || !ok || value <= 0) co_return;  // closed, 0 or a tap outside: nothing changes
  _customSelected = true;
  _customAmount = value;
  _tip = value;
  _changed();
}

// Only starts the cancellation and does not wait for it. The page keeps its step and state.
void SecondaryScreenCreditCardPage::cancel() { spawn(Service::cancelPayment(_data), nullptr); }

// Sends the kept _response with its _saleReference, so the caller must have set both. pay() passes
// no signature, onDone() passes the drawn one. The return value is valid even if the page has gone
// in the meantime; only the update of _unrecorded is skipped then.
QCoro::Task<bool> SecondaryScreenCreditCardPage::_record(std::optional<QString> signature) {
  QPointer<SecondaryScreenCreditCardPage> self(this);
  // (The call made first: its arguments' temporaries stay out of the co_await.)
  auto recording = Service::completeCreditCardPayment(_data, _response, std::move(signature), _saleReference);
  const bool recorded = co_await std::move(recording);
  if (!self) co_return recorded;
  // A failure leaves the flag set, which is what sends the next pay() into recording instead of
  // charging.
  _unrecorded = !recorded;
  co_return recorded;
}

// Makes at most one charge per call. It first shows the swipe prompt, then settles what an earlier
// call left behind: an unrecorded approval is recorded, an unconfirmed sale ends the call. Only
// after that does it charge, and the outcome leads to the signature step, to recording, to the
// unconfirmed state or to a counted failure. A call during another one, or outside step 0, does
// nothing.
QCoro::Task<> SecondaryScreenCreditCardPage::pay() {
  if (_busy || _step != 0) co_return;
  // Set before the first co_await, since a second "Pay" could come in while this call is
  // suspended. The branches that end the call on a living page have to clear it, or the button
  // would stay dead.
  _busy = true;
  QPointer<SecondaryScreenCreditCardPage> self(this);
  QPointer<Navigator> nav = Navigator::of(this);
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  // The prompt's own route is remembered so that closePrompt() removes exactly that one, wherever
  // it is in the stack. Both pointers are guarded, as the navigator or the route may vanish during
  // a wait.
  QPointer<Route> prompt;
  if (nav) {
    prompt = nav->pushDialog(new CreditCardPageSwipeAlert(AppTheme::color(_theme.primaryColor)),
                             DialogOptions().named(CreditCardPageSwipeAlert::kRouteName).dismissible(false));
  }
  LoadingWidget::dismiss();
  const auto closePrompt = [&nav, &prompt] {
    if (nav && prompt) nav->removeRoute(prompt);
  };
  try {
    _log(QStringLiteral("paying credit card"));
    // Reached when an earlier press was approved but its recording failed, which leaves the page
    // on step 0. This test must come before any charge. _saleReference is still that of the
    // approved sale, because a new one is made only further down.
    if (_unrecorded && _response) {
      // The card was charged already: the approval is recorded again, never charged again.
      const bool recorded = co_await _record(std::nullopt);
      if (!self) co_return;
      closePrompt();
      _busy = false;
      // From step 0 this goes straight to 2, past the signature.
      if (recorded) _setStep(_step + 2);
      else _showErrorAlert(i18n(QStringLiteral("kiosk.creditCard.notRecorded")));
      co_return;
    }

    // Nothing on this page resets the flag, so once a sale is unconfirmed every later press that
    // gets here ends the same way.
    if (_unconfirmed) {
      // The card may have been charged already: nothing more is charged here.
      closePrompt();
      _busy = false;
      _showErrorAlert(i18n(CardSale::kUnconfirmedKey));
      co_return;
    }

    PaymentProcessResult outcome;
    // With no terminal to ask, the approval is put together here and counts as a success, so it
    // takes the same signature and recording branches below as a terminal's answer.
    if (_data.terminalType == u"none") {
      // The one charge formula: the balance and the card fee, the tip beside them.
      const CardCharge charge = Service::chargeOf(_data, _tip.value_or(0));
      auto offline = std::make_shared<PaymentResponse>();
      offline->transactionTime = Clock::instance().now().toIso();
      offline->cardType = QStringLiteral("Offline Payment");
      offline->saleAmount = CardSale::dollarsOf(charge.saleCents());
      offline->tipAmount = CardSale::dollarsOf(charge.tipCents);
      offline->totalAmount = CardSale::dollarsOf(charge.amountCents());
      outcome.isSuccess = true;
      outcome.data = offline;
      // An earlier failed attempt at a terminal may have left its reference here; an offline
      // payment must not be recorded under it.
      _saleReference.clear();
    } else {
      // The sale's reference in the card journal, which its record claims.
      _saleReference = CardApprovalJournal::newReference();
      auto paying = Service::makeCreditCardPayment(_data, _tip, _saleReference);
      outcome = co_await std::move(paying);
      if (!self) co_return;
    }

    // Nothing is recorded yet in this branch. The approval waits in _response until onDone() sends
    // it together with the signature.
    if (outcome.isSuccess && outcome.data && _data.requiredSignature) {
      _response = outcome.data;
      _unrecorded = true;  // until the signature step records it
      closePrompt();
      _busy = false;
      _setStep(_step + 1);
    } else if (outcome.isSuccess && outcome.data) {
      _response = outcome.data;
      // Set before the wait, so that holdsUnrecordedApproval() is already true while the recording
      // is under way; _record() clears it on success.
      _unrecorded = true;
      const bool recorded = co_await _record(std::nullopt);
      if (!self) co_return;
      closePrompt();
      _busy = false;
      if (recorded) _setStep(_step + 2);
      else _showErrorAlert(i18n(QStringLiteral("kiosk.creditCard.notRecorded")));
    } else if (outcome.unconfirmed) {
      // Kept apart from the failures: it does not raise _failures, and it blocks further charges
      // where a failure allows another try.
      _unconfirmed = true;
      closePrompt();
      _busy = false;
      _log(QStringLiteral("Credit card payment not confirmed by the terminal"));
      _showErrorAlert(outcome.message.value_or(i18n(CardSale::kUnconfirmedKey)));
    } else {
      // With kAlertedFailures at 2, the first and second failure show an alert and the third and
      // later ones are only logged. The response is kept for terminalResponse(), but _unrecorded
      // stays false, so it is not taken for an approval and the next press charges anew.
      ++_failures;
      _response = outcome.data;
      closePrompt();
      _busy = false;
      if (_failures <= kAlertedFailures) {
        _log(QStringLiteral("Credit card payment retry %1").arg(_failures));
        _showErrorAlert(outcome.message.value_or(QString()));
      } else {
        _log(QStringLiteral("Credit card payment exceed retry limit"));
      }
    }
  } catch (const std::exception&) {
    if (!self) co_return;
    _busy = false;
    // Only a dialog on top is popped. If a page is on top, the stack is left as it is.
    if (nav && nav->top() && !nav->top()->isPage()) nav->pop();
    // Spawned, because C++ does not allow co_await inside a catch handler.
    spawn(Service::cancelPayment(_data), nullptr);
  }
}

QCoro::Task<> SecondaryScreenCreditCardPage::onDone() {
  QPointer<SecondaryScreenCreditCardPage> self(this);
  // An empty pad ends here, before anything is sent. The loading cover from the button press is
  // taken down first, so that the customer can sign.
  if (!_pad || _pad->isEmpty()) {
    LoadingWidget::dismiss();
    LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.signature.signName")));
    co_return;
  }
  // The drawing travels as text: PNG bytes in base64, which is plain ASCII and so converts from
  // Latin-1 without loss.
  const QString signature = QString::fromLatin1(_pad->toPng().toBase64());
  const bool recorded = co_await _record(signature);
  if (!self) co_return;
  // Only a recorded sale leaves the signature step. The rebuild is queued, so the cover below is
  // dismissed before the new content is built.
  if (recorded) _setStep(_step + 1);
  LoadingWidget::dismiss();
  // Not recorded: the pad stays as drawn and "Done" records again.
  if (!recorded) LoadingWidget::showMessage(i18n(QStringLiteral("kiosk.creditCard.notRecorded")));
}

// The card error alert: a tap outside does not close it, it closes itself after 5 s.
void SecondaryScreenCreditCardPage::_showErrorAlert(const QString& message) {
  // A failure without a message of its own arrives here as an empty string and gets the general
  // text.
  spawn(SecondaryScreenCreditCardErrorAlert::show(this, _theme,
                                                  message.isEmpty() ? QStringLiteral("Something Wrong") : message),
        this);
}

}  // namespace presentation
