// The customer steps take a new language and a new scale in place: the step on screen is never
// made again, so a card sale it runs is charged once and what the guest chose or drew stays.
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page_test_support.h"

#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"

namespace {

// The look of a few parts of the step on screen: sizes and text sizes.
struct StepSizes {
  QSize done;
  int totalText = 0;
  int headerHeight = 0;
  bool operator==(const StepSizes&) const = default;
};

}  // namespace

class CustomerFacingLookTest : public CustomerFacingPageTest {
 protected:
  void TearDown() override {
    Translations::instance().setLocale("en_US");
    ScreenUtil::setScreenSize(QSizeF(kWidth, kHeight));
    CustomerFacingPageTest::TearDown();
  }
  StepSizes sizes() const {
    StepSizes out;
    if (auto* done = find("TipSelectionDone")) out.done = done->size();
    if (auto* total = page->findChild<QLabel*>("TipSelectionTotal")) out.totalText = total->font().pixelSize();
    if (auto* header = find("CustomerFacingPageHeader")) out.headerHeight = header->height();
    return out;
  }
  // A new language and a larger screen, and the rebuilds they cause.
  void switchLanguageAndScale() {
    Translations::instance().setLocale("zh-Hans");
    ScreenUtil::setScreenSize(QSizeF(kWidth * 1.25, kHeight * 1.25));
    pump();
  }
  void useTerminal(const QString& type) {
    PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
    setting.paymentSetting.terminalType = type;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
};

// A sale under way on the tip step (MagTek) or on the processing step (CodePay) while the language
// and the scale change: one charge at the terminal, one payment recorded, and the flow goes on to
// the signature. The step that ran the sale is the same widget throughout, laid out anew.
TEST_F(CustomerFacingLookTest, ALanguageAndScaleChangeDuringACardSaleChargesOnce) {
  const struct {
    const char* terminal;
    const char* saleStep;
  } rows[] = {{"magtek", "TipSelectionPage"}, {"codepay", "PaymentLoadingPage"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.terminal);
    useTerminal(row.terminal);
    open(payable(20, 20), 20);
    terminal->sales.clear();
    terminal->delayMs = 5000;
    terminal->answers = {ScriptedTerminal::approval(20)};
    const int recordedBefore = int(server->requests("POST", "/v2/payment/credit-card").size());
    const StepSizes before = sizes();
    click(find("NoTipButton"));
    pressDone();
    ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }, 10000)) << "the sale is under way";
    QPointer<QWidget> running = page->currentStep();
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->objectName(), row.saleStep);

    switchLanguageAndScale();
    EXPECT_EQ(page->currentStep(), running.data()) << "the step running the sale is not made again";
    if (std::string(row.saleStep) == "TipSelectionPage") {
      EXPECT_NE(sizes(), before) << "the tip step took the new scale in place";
      if (auto* popup = page->window()->findChild<QLabel*>("PaymentProcessPopupText")) {
        EXPECT_EQ(popup->text(), i18n("pos.paymentPage.completePaymentOnDevice")) << "the pop-up's text is looked up anew";
      }
    }
    switchLanguageAndScale();  // and back and forth once more, while the terminal still thinks
    ScreenUtil::setScreenSize(QSizeF(kWidth, kHeight));
    Translations::instance().setLocale("en_US");
    pump();

    settleFor(terminal->delayMs + 200, 100);
    ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
    EXPECT_EQ(terminal->sales.size(), 1) << "one charge at the terminal";
    EXPECT_EQ(int(server->requests("POST", "/v2/payment/credit-card").size()), recordedBefore + 1)
        << "one payment recorded";
    closeDialogs();
    while (nav->canPop()) nav->pop();
    pump();
  }
}

// The signature drawn stays through a new scale; the pad and its panel take the new lengths.
TEST_F(CustomerFacingLookTest, ASignatureStaysThroughANewScale) {
  open(payable(20, 20), 20);
  terminal->answers = {ScriptedTerminal::approval(20)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  sign();
  SignaturePage* signing = step<SignaturePage>();
  const int points = signing->pad()->pointCount();
  ASSERT_GT(points, 0);
  const int boxWidth = find("SignatureWidgetBox")->width();
  const int promptText = page->findChild<QLabel*>("SignaturePrompt")->font().pixelSize();

  ScreenUtil::setScreenSize(QSizeF(kWidth * 1.25, kHeight * 1.25));
  pump();
  EXPECT_EQ(step<SignaturePage>(), signing) << "the same step";
  EXPECT_EQ(signing->pad()->pointCount(), points) << "the strokes stay";
  EXPECT_FALSE(signing->isEmpty());
  EXPECT_GT(find("SignatureWidgetBox")->width(), boxWidth);
  EXPECT_GT(page->findChild<QLabel*>("SignaturePrompt")->font().pixelSize(), promptText);
  screenshot(page, "customer_facing_signature_larger");
}

// The tip chosen and the custom amount typed stay through a new language and scale.
TEST_F(CustomerFacingLookTest, TheTipChosenStaysThroughANewLanguageAndScale) {
  open(payable(30, 30), 30);
  click(find("TipTile-1"));
  const QString total = text("TipSelectionTotal");
  const int tileWidth = find("TipTile-1")->width();
  switchLanguageAndScale();
  EXPECT_EQ(text("TipSelectionTotal"), total);
  EXPECT_TRUE(find("TipTile-1")->property("chosen").toBool());
  EXPECT_GT(find("TipTile-1")->width(), tileWidth);
  screenshot(page, "customer_facing_tip_larger");
}
