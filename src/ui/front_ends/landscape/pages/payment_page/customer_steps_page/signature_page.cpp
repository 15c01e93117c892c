/*
 * Builds the step where the guest signs after a card charge, and sends the drawing on. The pad's
 * changed signal updates _empty, which colours Done and decides whether a press counts. A press
 * that counts waits out a debounce; then _onDone turns the strokes into a PNG, starts the upload
 * and moves the flow on without waiting for the answer. Lengths registered with the step's look
 * are worked out again for a new scale, so the widgets and the strokes stay.
 */
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/signature_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "services/store/payment/signature_uploads.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_flow.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The line the guest signs on, under the pad.
class SignatureLine : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  // The strip is painted along the bottom edge. The lower bound of 2 pixels keeps it from
  // shrinking away at a small scale.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - std::max(2, hi(2)), width(), std::max(2, hi(2))),
                     KitStyle::ink(KitStyle::Ink::strongText));
  }
};

}  // namespace

// Takes over the pad it is given: once the pad is a child of the box, Qt deletes it with the
// panel. The caller's plain pointer to the pad is valid for as long as the panel lives.
SignatureWidget::SignatureWidget(SignaturePad* pad, StepLook& look, QWidget* parent) : QWidget(parent) {
  setObjectName("SignatureWidget");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* box = new QWidget(this);
  box->setObjectName("SignatureWidgetBox");
  pad->setParent(box);
  // Made after the pad has joined the box, so it stacks above the pad where the two overlap.
  auto* clear = new IconButton({.key = "SignatureClear",
                                .glyph = AppIcons::close,
                                .size = std::max(spi(40), 16),
                                .ink = KitStyle::Ink::cardGlyph,
                                .onPressed = [pad] { pad->clear(); }},
                               box);
  auto* line = new SignatureLine(box);
  line->setObjectName("SignatureLine");
  // The lower bounds keep the panel usable on a small screen. Where wi and hi return their
  // argument, the box is 824 by 215, the pad is 724 by 180 starting at x 50, and the line lies at
  // y 210 with a height of 5.
  look.add([box, pad, clear, line] {
    const int boxWidth = std::max(wi(kWidth), 240);
    const int boxHeight = std::max(hi(kHeight), 80);
    box->setFixedSize(boxWidth, boxHeight + std::max(hi(5), 2));
    const int inset = std::max(wi(50), 10);
    // A new size keeps the strokes drawn.
    pad->setGeometry(inset, 0, boxWidth - 2 * inset, std::max(hi(180), 60));
    // Flush with the right edge, its bottom hi(20) above the line: with a boxHeight of 210 and a
    // glyph 40 high, y is 210 - 20 - 40 = 150.
    clear->move(boxWidth - clear->width(), boxHeight - hi(20) - clear->height());
    line->setGeometry(0, boxHeight, boxWidth, std::max(hi(5), 2));
  });
  column->addWidget(box, 0, Qt::AlignHCenter);
  look.gap(column, [] { return hi(12); });
  auto* agreement = new QLabel(i18n("pos.customerSteps.agreement"), this);
  agreement->setObjectName("SignatureAgreement");
  agreement->setAlignment(Qt::AlignCenter);
  look.font(agreement, 18);
  KitStyle::inkText(agreement, KitStyle::Ink::secondaryText);
  column->addWidget(agreement);

  // The pad grows into view; strokes are taken from the start.
  pad->growIn(kGrowDelayMs, kGrowMs);
}

// The pad and its signal are set up before Done exists, and _restyleDone runs last so that the
// button starts in the colour of an empty pad.
SignaturePage::SignaturePage(CustomerFacingFlow* flow, QWidget* parent) : CustomerStep(parent), _flow(flow) {
  setObjectName("SignaturePage");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // customerFacingStep fills this in; the page's own content is then laid out inside it.
  QWidget* body = nullptr;
  outer->addWidget(customerFacingStep(this, "SignatureStep", i18n("pos.customerSteps.thanksForPaying"),
                                      &CustomerFacingPageHeader::tertiaryLine, body, &look()));
  auto* column = new QVBoxLayout(body);
  look().add([column] { column->setContentsMargins(wi(40), 0, wi(40), hi(40)); });
  column->setSpacing(0);
  // A quarter of the height left under the header: a screen of 1080 with a header of 80 gives a
  // gap of 250.
  look().gap(column, [] { return int((ScreenUtil::screenHeight() - hi(CustomerFacingPageHeader::kHeight)) * 0.25); });
  auto* prompt = new QLabel(i18n("pos.customerSteps.signHere"), body);
  prompt->setObjectName("SignaturePrompt");
  prompt->setAlignment(Qt::AlignCenter);
  look().font(prompt, 30, true);
  KitStyle::inkText(prompt, KitStyle::Ink::text);
  column->addWidget(prompt);
  look().gap(column, [] { return hi(24); });
  // Made without a parent, because SignatureWidget adopts it below.
  _pad = new SignaturePad;
  // The point count works in both directions: the first points make Done active, and a count back
  // at 0 makes it wait again.
  connect(_pad, &SignaturePad::changed, this, [this] {
    _empty = _pad->pointCount() == 0;
    _restyleDone();
  });
  column->addWidget(new SignatureWidget(_pad, look(), body), 0, Qt::AlignHCenter);
  column->addStretch();
  auto* row = new QHBoxLayout();
  row->addStretch();
  _done = new Button({.key = "SignatureDone",
                      .height = std::max(hi(60), 24),
                      .width = std::max(wi(170), 60),
                      .onPressed =
                          [this] {
                            // Done can still be pressed while it looks inactive, since
                            // _restyleDone changes nothing but its colours. This test is what
                            // turns the press away.
                            if (_empty) return;
                            // The callback runs kDebounceMs after the press, when the page may
                            // already be gone, hence the QPointer.
                            QPointer<SignaturePage> self(this);
                            Debouncer::debounce(kDebounceTag, kDebounceMs, this, [self] {
                              if (self) self->_onDone();
                            });
                          },
                      .radius = 6,
                      .noBorder = true,
                      .elevation = 0,
                      .text = QStringLiteral("Done"),
                      .fontSize = spi(21),
                      .fontWeight = QFont::Bold,
                      .backgroundInk = KitStyle::Ink::waitingFace},
                     body);
  look().add([done = _done] { done->setMetrics(std::max(wi(170), 60), std::max(hi(60), 24), spi(21)); });
  row->addWidget(_done);
  column->addLayout(row);
  _restyleDone();
}

void SignaturePage::_restyleDone() {
  // A change of the pad may arrive before the constructor has made the button.
  if (!_done) return;
  if (_empty) _done->setInks(KitStyle::Ink::waitingFace, std::nullopt, std::nullopt);
  else _done->setInks(KitStyle::Ink::primary, std::nullopt, std::nullopt);
}

// Reached through the debounce, so the flow is checked here again: _flow turns null by itself when
// the flow is deleted.
void SignaturePage::_onDone() {
  if (!_flow || !_pad) return;
  const QByteArray png = _pad->toPng();
  if (png.isEmpty()) return;  // nothing to send: the guest signs again
  // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
  const QString base64 = QString::fromLatin1(png.toBase64());
  // Without a transaction, or without a reference on it, the upload goes out with an empty string.
  const QString transaction = _flow->transaction ? _flow->transaction->ecrRefNum.value_or(QString()) : QString();
  // The terminal reference of the charge names the transaction. The upload runs on after the
  // step is gone; one that fails is kept and sent again.
  spawn(SignatureUploads::read()->upload(transaction, base64), nullptr);
  _flow->jump(_flow->partialPayment ? CustomerFacingFlow::thankYouStep : CustomerFacingFlow::receiptStep);
}

}  // namespace landscape
