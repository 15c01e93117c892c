/*
 * Leads the customer through a card payment on the second screen. CustomerDisplayPayment holds the
 * order, tip, step and card response, and its signals make the page's `_draw()` replace the header
 * title and the whole body for the current step. The step widgets hold no payment state and report
 * presses through callbacks, most of them debounced, which start the page's coroutines. Those
 * charge the card, then ask for a signature or record the payment directly, with `_busy` keeping a
 * second run out. Each coroutine checks a QPointer to the page after waiting, because the page can
 * be deleted meanwhile.
 */
#include "ui/front_ends/customer_display/pages/customer_facing_display_secondary_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_swipe_card_page.h"
#include "ui/shared_widgets/secondary_screen_credit_card_error_alert.h"
#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace {

// A share of the screen height in whole pixels, rounded to the nearest and never below 4. On a
// height of 1080, 0.185 gives 199.8, plus 0.5 is 200.3, cut to 200; on a height of 10 it gives 2,
// raised to 4.
int _screenHeightPart(double part) { return std::max(int(ScreenUtil::screenHeight() * part + 0.5), 4); }

// The key becomes the label's object name. Long texts wrap instead of widening the step.
QLabel* _text(const QString& text, const QFont& font, const QColor& color, QWidget* parent, const QString& key) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(font);
  KitStyle::inkText(label, color);
  return label;
}

// The steps' bottom buttons: Cancel on the card fill with the primary outline and text, the action filled.
Button* _cancelButton(const QString& key, const QString& text, std::function<void()> onPressed, const AppTheme& theme,
                      QWidget* parent) {
  // The scaled size has a floor so that the button stays usable in a small window: if `hi(80)`
  // comes to 20, the height is 30.
  return new Button({.key = key,
                     .height = std::max(hi(80), 30),
                     .width = std::max(wi(300), 100),
                     .onPressed = std::move(onPressed),
                     .backgroundColor = KitStyle::ink(theme, KitStyle::Ink::cardFill),
                     .radius = 8,
                     .borderColor = AppTheme::color(theme.primaryColor),
                     .elevation = 0,
                     .text = text,
                     .fontSize = spi(30),
                     .textColor = AppTheme::color(theme.primaryColor)},
                    parent);
}

Button* _actionButton(const QString& key, const QString& text, std::function<void()> onPressed, const AppTheme& theme,
                      QWidget* parent) {
  // Same measures as the Cancel button, so the two match when they share a row.
  return new Button({.key = key,
                     .height = std::max(hi(80), 30),
                     .width = std::max(wi(300), 100),
                     .onPressed = std::move(onPressed),
                     .backgroundColor = AppTheme::color(theme.primaryColor),
                     .radius = 8,
                     .noBorder = true,
                     .elevation = 0,
                     .text = text,
                     .fontSize = spi(30),
                     .textColor = KitStyle::ink(theme, KitStyle::Ink::onPrimary)},
                    parent);
}

QString _totalText(double amount) { return QStringLiteral("Total: ") + MathUtils::currencyFormat(amount); }

}  // namespace

// --- a suggestion --------------------------------------------------------------------------

CFDTipSuggestionButton::CFDTipSuggestionButton(std::function<void()> onPressed, bool selected,
                                               std::optional<double> percentage, double amount, const AppTheme& theme,
                                               QWidget* parent)
    : QWidget(parent), _onPressed(std::move(onPressed)), _selected(selected), _theme(theme) {
  setObjectName("CFDTipSuggestionButton");
  setProperty("selected", selected);
  // The side follows the screen height alone, which keeps the button square and lets the Custom
  // button work out the width of a row from the same constant.
  const int side = _screenHeightPart(kSide);
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  // Has to agree with the fill chosen in `paintEvent`: the on-primary ink belongs to the selected
  // fill, the strong text ink to the plain one.
  const QColor ink = KitStyle::ink(theme, selected ? KitStyle::Ink::onPrimary : KitStyle::Ink::strongText);
  if (percentage) {
    // Shown as a whole number with halves rounded away from zero, so 17.5 reads "18%". The tip
    // itself is the amount and is not affected.
    auto* percent = _text(QString::number(qint64(std::llround(*percentage))) + "%", KitStyle::boldFont(theme, spi(40)),
                          ink, this, "CFDTipSuggestionPercent");
    // Lets presses on the text fall through to the button, whose own handler decides on the
    // release.
    percent->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(percent);
  }
  // Without a percentage the amount stands alone and takes the larger size, 36 instead of 26.
  auto* money = _text(MathUtils::currencyFormat(amount), KitStyle::font(theme, spi(percentage ? 26 : 36)), ink, this,
                      "CFDTipSuggestionAmount");
  money->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(money);
  column->addStretch(1);
}

void CFDTipSuggestionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(_selected ? AppTheme::color(_theme.primaryColor) : AppTheme::color(_theme.customerChoiceFillColor));
  painter.drawRoundedRect(rect(), ri(10), ri(10));
}

void CFDTipSuggestionButton::mouseReleaseEvent(QMouseEvent* event) {
  // A release counts only inside the button, so sliding off before letting go chooses nothing.
  if (rect().contains(event->position().toPoint()) && _onPressed) _onPressed();
}

// --- the tip step --------------------------------------------------------------------------

QString CustomerFacingDisplayTipSelectionContent::customText(double tip, const QList<CustomerDisplayTip>& suggestions) {
  // Gives the label of the Custom button. With suggestions of 2 and 3, a tip of 5 shows as its
  // amount, while a tip of 3 or of 0 leaves "Custom", since a suggestion button or no tip accounts
  // for it. The exact comparison of doubles works because a suggestion button hands back the
  // suggestion's own amount, not a recalculated one.
  bool chosen = false;
  for (const CustomerDisplayTip& suggestion : suggestions) chosen = chosen || suggestion.amount == tip;
  return tip > 0 && !chosen ? MathUtils::currencyFormat(tip) : QStringLiteral("Custom");
}

CustomerFacingDisplayTipSelectionContent::CustomerFacingDisplayTipSelectionContent(
    double tip, double total, double, double, QList<CustomerDisplayTip> suggestions, Actions actions,
    const AppTheme& theme, QWidget* parent)
    : QWidget(parent) {
  setObjectName("CustomerFacingDisplayTipSelectionContent");
  const QColor text = AppTheme::color(theme.textColor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(60), hi(24), wi(60), hi(40));
  column->setSpacing(hi(24));
  // The heading includes the tip: a total of 20 with a tip of 3 shows 23. It stays right because
  // the page builds this whole step again when the tip changes.
  column->addWidget(_text(_totalText(total + tip), KitStyle::boldFont(theme, _screenHeightPart(0.074)), text, this,
                          "CFDTipTotal"));
  column->addWidget(_text(QStringLiteral("Tips Selection"), KitStyle::font(theme, spi(32)), text, this, "CFDTipsSelection"));
  auto* row = new QHBoxLayout();
  row->setSpacing(wi(32));
  row->addStretch(1);
  int index = 0;
  for (const CustomerDisplayTip& suggestion : suggestions) {
    // Copied for the lambda, which runs long after the loop and the list are gone. Only the one
    // callback is captured, not the whole set of actions.
    const double amount = suggestion.amount;
    auto* button = new CFDTipSuggestionButton([onTip = actions.onTip, amount] { if (onTip) onTip(amount); },
                                              amount == tip, suggestion.percentage, amount, theme, this);
    // Replaces the name set in the button's constructor, so that the buttons can be told apart by
    // position: 0 is the first in the row.
    button->setObjectName(QStringLiteral("CFDTipSuggestion-%1").arg(index++));
    row->addWidget(button);
  }
  row->addStretch(1);
  column->addLayout(row);
  // As wide as four suggestion squares with their three gaps: with squares of 200 and gaps of 32
  // that is 800 + 96 = 896. The width does not follow the number of suggestions, so it is the same
  // when there are none.
  auto* custom = new Button({.key = "CFDCustomTip",
                             .height = std::max(hi(90), 30),
                             .width = std::max(_screenHeightPart(CFDTipSuggestionButton::kSide) * 4 + wi(32) * 3, 200),
                             .onPressed = actions.onCustom,
                             .backgroundColor = AppTheme::color(theme.customerChoiceFillColor),
                             .radius = 10,
                             .noBorder = true,
                             .elevation = 0,
                             .text = customText(tip, suggestions),
                             .fontSize = spi(32),
                             .textColor = KitStyle::ink(theme, KitStyle::Ink::strongText)},
                            this);
  column->addWidget(custom, 0, Qt::AlignHCenter);
  // Reports a tip of 0, the same path as a suggestion, which clears an earlier choice and turns
  // the Custom button's label back to "Custom".
  auto* noTip = new Button({.key = "CFDNoTip",
                            .height = std::max(hi(60), 24),
                            .width = std::max(wi(300), 100),
                            .onPressed = [onTip = actions.onTip] { if (onTip) onTip(0); },
                            .backgroundColor = KitStyle::ink(theme, KitStyle::Ink::cardFill),
                            .noBorder = true,
                            .elevation = 0,
                            .text = QStringLiteral("No Tip"),
                            .fontSize = spi(30),
                            .textColor = AppTheme::color(theme.primaryColor)},
                           this);
  column->addWidget(noTip, 0, Qt::AlignHCenter);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(_cancelButton("CFDTipCancel", QStringLiteral("Cancel"), actions.onCancel, theme, this));
  buttons->addStretch(1);
  buttons->addWidget(_actionButton("CFDTipPay", QStringLiteral("Pay"), actions.onPay, theme, this));
  column->addLayout(buttons);
}

// --- the signature step --------------------------------------------------------------------

namespace {

// The light-grey panel of the pad with the theme's black line along its bottom.
class SignaturePanel : public QWidget {
 public:
  // The colours are read once, when the panel is made. That fits the page, which leaves the
  // signature step as it is when the theme changes.
  SignaturePanel(const AppTheme& theme, QWidget* parent)
      : QWidget(parent),
        _fill(AppTheme::color(theme.customerChoiceFillColor)),
        _line(KitStyle::ink(theme, KitStyle::Ink::strongText)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), _fill);
    // The same measure as in the signature step's constructor, which makes the panel taller than
    // the pad by just this line. The two have to change together, or the pad covers part of the
    // line or leaves a gap above it.
    const int line = std::max(hi(2), 2);
    painter.fillRect(QRect(0, height() - line, width(), line), _line);
  }

 private:
  QColor _fill;
  QColor _line;
};

}  // namespace

CustomerFacingDisplaySignatureContent::CustomerFacingDisplaySignatureContent(double amount,
                                                                             std::function<void(QString)> onSignature,
                                                                             const AppTheme& theme, QWidget* parent)
    : QWidget(parent), _onSignature(std::move(onSignature)) {
  setObjectName("CustomerFacingDisplaySignatureContent");
  const QColor text = AppTheme::color(theme.textColor);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(60), hi(24), wi(60), hi(40));
  column->setSpacing(hi(20));
  column->addWidget(_text(_totalText(amount), KitStyle::boldFont(theme, _screenHeightPart(0.074)), text, this,
                          "CFDSignatureTotal"));
  column->addWidget(_text(QStringLiteral("SIGN HERE"), KitStyle::font(theme, spi(32)), text, this, "CFDSignHere"));
  auto* panel = new SignaturePanel(theme, this);
  panel->setObjectName("CFDSignaturePanel");
  const int padWidth = _screenHeightPart(0.9);
  const int padHeight = _screenHeightPart(0.185);
  const int line = std::max(hi(2), 2);
  // The pad fills the panel down to the black line, which stays uncovered. On a screen height of
  // 1080 the pad is 972 by 200, and with a line of 2 the panel is 972 by 202.
  panel->setFixedSize(padWidth, padHeight + line);
  _pad = new SignaturePad(panel);
  _pad->setObjectName("CFDSignaturePad");
  // The signature is recorded in black whatever the theme: it is a picture kept with the payment.
  _pad->setPen(Qt::black, 5);
  _pad->setGeometry(0, 0, padWidth, padHeight);
  // Captures the pad's pointer by value. Pad and button are both children of the panel, so they
  // are deleted together and the button does not outlive the pad.
  auto* clear = new IconButton({.key = "CFDSignatureClear",
                                .glyph = AppIcons::close,
                                .size = std::max(spi(40), 16),
                                .color = AppTheme::color(theme.signatureClearColor),
                                .onPressed = [pad = _pad] { pad->clear(); }},
                               panel);
  // Bottom left of the pad, measured from the pad's height and not the panel's, so the button
  // keeps clear of the line. Raised because it lies over the pad and has to get its presses before
  // the pad takes them as strokes.
  clear->move(wi(8), padHeight - clear->height() - hi(8));
  clear->raise();
  column->addWidget(panel, 0, Qt::AlignHCenter);
  column->addWidget(_text(kAgreement, KitStyle::font(theme, spi(22)), AppTheme::color(theme.mutedTextColor), this,
                          "CFDSignatureAgreement"));
  column->addStretch(1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  // Capturing `this` is fine here because the button is a child of this widget and goes with it.
  buttons->addWidget(_actionButton("CFDSignatureDone", QStringLiteral("Done"), [this] { done(); }, theme, this));
  column->addLayout(buttons);
  // The pad grows in from nothing.
  _pad->growIn(0, kGrowMs);
}

// Hands the signature on only when there is one: an empty pad brings a message for three seconds,
// and a picture that could not be made is only logged. In both cases the step stays open and Done
// can be pressed again. Otherwise the callback gets the PNG as Base64 text, which is plain ASCII,
// so the Latin-1 conversion loses nothing.
void CustomerFacingDisplaySignatureContent::done() {
  if (_pad->isEmpty()) {
    LoadingWidget::showMessage(kSignName, 3000, LoadingWidget::Position::top);
    return;
  }
  const QByteArray png = _pad->toPng();
  if (png.isEmpty()) {
    qCWarning(lcUi) << "customer window: the signature could not be drawn";
    return;
  }
  if (_onSignature) _onSignature(QString::fromLatin1(png.toBase64()));
}

// --- the thank-you step --------------------------------------------------------------------

CustomerFacingDisplayThankYouContent::CustomerFacingDisplayThankYouContent(const QString& orderNumber,
                                                                           const AppTheme& theme, QWidget* parent)
    : QWidget(parent) {
  setObjectName("CustomerFacingDisplayThankYouContent");
  auto* column = new QVBoxLayout(this);
  column->setSpacing(hi(24));
  column->addStretch(1);
  column->addWidget(_text(i18n("kiosk.orderComplete.print"), KitStyle::font(theme, spi(32)),
                          AppTheme::color(theme.secondaryTextColor), this, "CFDThankYouPrint"));
  // The order number fills the placeholder named "args" in the translated text.
  column->addWidget(_text(i18n("kiosk.receipt.orderNo", {{"args", orderNumber}}), KitStyle::boldFont(theme, spi(40)),
                          AppTheme::color(theme.primaryColor), this, "CFDThankYouOrderNumber"));
  auto* smile = new QLabel(this);
  smile->setObjectName("CFDThankYouSmile");
  smile->setAlignment(Qt::AlignCenter);
  const int side = _screenHeightPart(0.3);
  // Drawn for the screen's pixel ratio and tinted with the theme's primary colour.
  smile->setPixmap(IconProvider::svg(QStringLiteral("assets/icons/smile.svg"), QSize(side, side),
                                     AppTheme::color(theme.primaryColor), devicePixelRatioF()));
  column->addWidget(smile, 0, Qt::AlignHCenter);
  column->addWidget(_text(i18n("kiosk.orderComplete.thankYou"), KitStyle::boldFont(theme, spi(48)),
                          AppTheme::color(theme.primaryColorDark), this, "CFDThankYouThanks"));
  column->addStretch(1);
}

// --- the page ------------------------------------------------------------------------------

CustomerFacingDisplaySecondaryPage::CustomerFacingDisplaySecondaryPage(Order order, const AppTheme& theme,
                                                                       QWidget* parent)
    : QWidget(parent), _theme(theme) {
  setObjectName("CustomerFacingDisplaySecondaryPage");
  KitStyle::frame(this, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::cardFill)});
  const std::shared_ptr<const Data> data = DataService::storeData();
  // The payment goes on without tips settings: the tip step then has no suggestion buttons, but
  // Custom and No Tip still work.
  if (!data || !data->tipsSetting) qCWarning(lcUi) << "customer window: no tips settings; no suggestions";
  // A child of the page, so the payment's state lasts as long as the page and is kept when bodies
  // are replaced. Missing terminal settings are replaced by default ones.
  _payment = new CustomerDisplayPayment(std::move(order), data ? data->tipsSetting : std::nullopt,
                                        LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{}),
                                        CardApprovalJournal(), this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // `_getHeader()` asks the payment for its step, so the payment has to exist before the header is
  // made.
  _header = new SecondaryScreenSecondaryHeader(theme, _getHeader(), this);
  column->addWidget(_header);
  connect(_payment, &CustomerDisplayPayment::stepChanged, this, [this] { _draw(); });
  connect(_payment, &CustomerDisplayPayment::tipChanged, this, [this] { _draw(); });
  // The signals report changes only, so the first body has to be drawn by hand.
  _draw();
  // A theme change draws the page in the new theme; the payment, its step and its tip stay. The
  // signature step keeps its pad, and what was signed on it, until the step is left.
  ScreenWatch::onTheme(this, [this] {
    _theme = ThemeScope::current();
    KitStyle::frame(this, {.fillColour = KitStyle::inkOf(_theme, KitStyle::Ink::cardFill)});
    _header->setTheme(_theme);
    if (_payment->step() != CustomerDisplayPayment::Step::signature) _draw();
  });
}

CustomerFacingDisplaySecondaryPage::~CustomerFacingDisplaySecondaryPage() {
  // Drops presses still waiting in the debouncer when the page goes. The callbacks test their
  // pointer to the page as well.
  for (const QString& tag : {kPayTag, kCancelTag, kNoTipTag, kCustomTag, kSignatureTag}) Debouncer::cancel(tag);
}

void CustomerFacingDisplaySecondaryPage::setOrder(Order order) { _payment->setOrder(std::move(order)); }

QString CustomerFacingDisplaySecondaryPage::title() const { return _header->title(); }

QString CustomerFacingDisplaySecondaryPage::_getHeader() const {
  switch (_payment->step()) {
    case CustomerDisplayPayment::Step::tips: return QStringLiteral("Select Tip");
    case CustomerDisplayPayment::Step::signature: return QStringLiteral("Signature");
    case CustomerDisplayPayment::Step::thankyou: return QStringLiteral("Confirmation");
    case CustomerDisplayPayment::Step::swipecard: return QStringLiteral("Credit Card");
  }
  // Reached only for a value outside the enumeration, since each step above returns its own title.
  return {};
}

// Makes the widget for the current step and leaves adding it to the layout to `_draw()`. The
// callbacks hold the page through a QPointer because a debounced press runs later, when the page
// may be gone. Choosing a tip takes effect at once; Custom, Cancel, Pay and the signature wait for
// the debouncer.
QWidget* CustomerFacingDisplaySecondaryPage::_getBody() {
  QPointer<CustomerFacingDisplaySecondaryPage> self(this);
  const Order& order = _payment->order();
  switch (_payment->step()) {
    case CustomerDisplayPayment::Step::tips: {
      const QList<CustomerDisplayTip> suggestions =
          _payment->tipsSetting() ? CustomerDisplayPayment::suggestions(order, *_payment->tipsSetting())
                                  : QList<CustomerDisplayTip>{};
      CustomerFacingDisplayTipSelectionContent::Actions actions{
          .onTip = [self](double tip) {
            if (self) self->_payment->setTip(tip);
          },
          .onCustom = [self] {
            Debouncer::debounce(kCustomTag, kDebounceMs, self.data(), [self] {
              if (self) spawn(self->_customTip(), self.data());
            });
          },
          .onCancel = [self] {
            Debouncer::debounce(kCancelTag, kDebounceMs, self.data(), [self] {
              // Cancel does nothing while a charge or a recording is running, so the payment is
              // not dropped under a card that is being approved.
              if (self && !self->_busy) self->_payment->cancel();
            });
          },
          .onPay = [self] {
            Debouncer::debounce(kPayTag, kDebounceMs, self.data(), [self] {
              // The coroutine tests `_busy` itself, so a press that gets past the debouncer during
              // a charge still starts nothing.
              if (self) spawn(self->_handleTipSelection(), self.data());
            });
          }};
      return new CustomerFacingDisplayTipSelectionContent(_payment->tip(), _payment->total(), order.subtotalAmount,
                                                          order.totalTaxAmount, suggestions, std::move(actions), _theme,
                                                          this);
    }
    case CustomerDisplayPayment::Step::signature: {
      const PaymentResponse::Ptr response = _payment->response();
      return new CustomerFacingDisplaySignatureContent(
          response ? response->totalAmount : 0,
          [self](QString signature) {
            Debouncer::debounce(kSignatureTag, kSignatureDebounceMs, self.data(), [self, signature] {
              // The signature is captured by value because the pad's step may have been replaced
              // by the time this runs.
              if (self) spawn(self->_handleSignature(signature), self.data());
            });
          },
          _theme, this);
    }
    case CustomerDisplayPayment::Step::thankyou:
      return new CustomerFacingDisplayThankYouContent(order.orderNumber, _theme, this);
    case CustomerDisplayPayment::Step::swipecard:
      return new CustomerFacingDisplaySwipeCardContent(_theme, this);
  }
  return new QWidget(this);
}

// Builds the body anew each time, so whatever a step widget holds itself is lost. That is why the
// theme handler leaves the signature step out: a redraw would wipe the strokes on the pad.
void CustomerFacingDisplaySecondaryPage::_draw() {
  _header->setTitle(_getHeader());
  if (_body) {
    // The press that led here finishes before its button goes.
    _body->hide();
    _body->setParent(nullptr);
    _body->deleteLater();
  }
  _body = _getBody();
  // The header takes its own height and the stretch of 1 gives the body the rest.
  static_cast<QVBoxLayout*>(layout())->addWidget(_body, 1);
  _body->show();
}

void CustomerFacingDisplaySecondaryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A payment that begins at the card step is charged without a press, as soon as the page is on
  // screen. `_swipeStarted` holds this to one charge, since a window that is hidden and shown
  // again gets another show event.
  if (_payment->step() == CustomerDisplayPayment::Step::swipecard && !_swipeStarted) {
    _swipeStarted = true;
    spawn(_handleSwipeCard(), this);
  }
}

QCoro::Task<> CustomerFacingDisplaySecondaryPage::_customTip() {
  QPointer<CustomerFacingDisplaySecondaryPage> self(this);
  Navigator* nav = Navigator::rootOf(this);
  // No popup opens while a charge or recording runs, so the tip cannot be changed from here once
  // the amount is on its way.
  if (!nav || _busy) co_return;
  landscape::NumberInputPopup::Options asked;
  asked.title = QStringLiteral("Tips");
  asked.inputType = QStringLiteral("money");
  const QVariant answer = co_await nav->showDialog(new landscape::NumberInputPopup(std::move(asked)), DialogOptions().named("cfdCustomTip"));
  // The page may have been replaced while the popup was open, and the payment would have gone with
  // it.
  if (!self) co_return;
  const int type = answer.metaType().id();
  if (type != QMetaType::Double && type != QMetaType::Float) co_return;
  _payment->setTip(answer.toDouble());
}

// Takes the message by value so that the text lives in the coroutine's frame for as long as the
// alert is awaited.
QCoro::Task<> CustomerFacingDisplaySecondaryPage::_showAlert(QString message) {
  co_await SecondaryScreenCreditCardErrorAlert::show(this, _theme, message);
}

// Charges the card and gives true when it is approved. A failure comes back from `charge()` as a
// text for the customer, so an empty result is the success. `doShowDialog` puts a prompt to swipe
// over the tip step; the card step shows that prompt as its own body and passes false.
QCoro::Task<bool> CustomerFacingDisplaySecondaryPage::_doCCPayment(bool doShowDialog) {
  QPointer<CustomerFacingDisplaySecondaryPage> self(this);
  QPointer<Navigator> nav(Navigator::rootOf(this));
  QPointer<Route> prompt;
  if (doShowDialog && nav) {
    LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
    // Not dismissible, so the prompt stays up while the reader is waiting and is taken down by the
    // code below.
    prompt = nav->pushDialog(new CreditCardPageSwipeAlert(AppTheme::color(_theme.primaryColor)),
                             DialogOptions().dismissible(false).named(CreditCardPageSwipeAlert::kRouteName));
    LoadingWidget::dismiss();
  }
  const std::optional<QString> failure = co_await _payment->charge();
  // Comes before the check on the page, so the prompt is removed even when the page has gone. The
  // route is removed by its pointer rather than popped, so another dialog on top is not closed by
  // mistake.
  if (prompt && nav) nav->removeRoute(prompt);
  // False here only ends the flow; callers test the page first and do not read it as a refused
  // card.
  if (!self) co_return false;
  if (!failure) co_return true;
  // The alert is awaited before the result is returned, so the card step cancels the payment only
  // after the alert has finished.
  co_await _showAlert(*failure);
  co_return false;
}

QCoro::Task<> CustomerFacingDisplaySecondaryPage::_handleTipSelection() {
  QPointer<CustomerFacingDisplaySecondaryPage> self(this);
  if (_busy) co_return;
  // Set before the first wait, so a second press finds it set and cannot start another charge.
  _busy = true;
  // An approval whose recording failed is recorded again; the card is not charged twice.
  const bool approved = _payment->hasUnrecordedApproval() || co_await _doCCPayment(true);
  if (!self) co_return;
  if (approved) {
    // The signature step waits for the customer, so this coroutine ends here and
    // `_handleSignature` goes on later. It refuses to run while `_busy` is set, which is why the
    // flag has to be cleared below on this path too.
    if (_payment->terminalSetting().paymentSetting.requestSignature) _payment->setStep(CustomerDisplayPayment::Step::signature);
    else co_await _finalizePayment();
  }
  // Also reached when the card was refused: the tip step is still up, and Pay can be pressed
  // again.
  if (self) _busy = false;
}

QCoro::Task<> CustomerFacingDisplaySecondaryPage::_handleSwipeCard() {
  QPointer<CustomerFacingDisplaySecondaryPage> self(this);
  // No test for a run in progress is needed, because `showEvent` starts this only once.
  _busy = true;
  const bool approved = co_await _doCCPayment(false);
  if (!self) co_return;
  if (!approved) {
    // A refused card ends the payment here, unlike in the tip step, since this step has no button
    // to try again. The flag is cleared first so that the page is no longer busy when `cancel()`
    // reports a change.
    _busy = false;
    _payment->cancel();
    co_return;
  }
  if (_payment->terminalSetting().paymentSetting.requestSignature) _payment->setStep(CustomerDisplayPayment::Step::signature);
  else co_await _finalizePayment();
  if (self) _busy = false;
}

QCoro::Task<> CustomerFacingDisplaySecondaryPage::_handleSignature(QString signature) {
  // A second Done while the first signature is being recorded is ignored, so the payment is not
  // recorded twice at the same time.
  if (_busy) co_return;
  QPointer<CustomerFacingDisplaySecondaryPage> self(this);
  _busy = true;
  co_await _finalizePayment(signature);
  // When the recording failed the signature step is still up, so Done works again and sends the
  // signature to a new attempt without another charge.
  if (self) _busy = false;
}

// Records an approved payment, with the signature if one was asked for. It tells the customer
// about a failure itself, so callers need not handle the result. Callers set `_busy` before and
// clear it after, which covers the time the alert is up.
QCoro::Task<bool> CustomerFacingDisplaySecondaryPage::_finalizePayment(std::optional<QString> signature) {
  QPointer<CustomerFacingDisplaySecondaryPage> self(this);
  // Without a card response there is no approval to record.
  if (!_payment->response()) co_return false;
  LoadingWidget::showLoading();
  const bool recorded = co_await _payment->record(signature);
  // Dismissed before the page is checked: the loading layer does not belong to the page and would
  // stay on screen if the page went during the recording.
  LoadingWidget::dismiss();
  if (!self) co_return recorded;
  // Not recorded: the step stays and the customer is told; the main window has been told too.
  if (!recorded) co_await _showAlert(i18n(CardSale::kNotRecordedKey));
  co_return recorded;
}
