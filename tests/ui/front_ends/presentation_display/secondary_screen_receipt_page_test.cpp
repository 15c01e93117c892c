/*
 * Sends an order message and then receipt messages through the shell and checks the thank-you page
 * that results. The order message supplies the theme, the receipt message the order number, and
 * the page must show both. Texts are compared by label name, and the theme colours are counted in
 * a screenshot.
 */
#include "ui/front_ends/presentation_display/receipt_page/secondary_screen_receipt_page.h"

#include <QLabel>

#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/presentation_display/secondary_screen_page/secondary_screen_page.h"
#include "ui/front_ends/presentation_display/secondary_screen_test_support.h"
#include "ui/shared_widgets/kit_test_support.h"

using namespace presentation;

namespace {

// The sample order under another number, so two messages can be told apart by the label they
// produce.
Json receiptMessage(const QString& orderNumber) {
  Json order = sampleOrder();
  order["orderNumber"] = orderNumber.toStdString();
  return Json{{"routeName", "receipt"},
              {"data",
               {{"order", order}, {"terminalName", "Front"}, {"posId", "pos-1"}, {"serverIp", "127.0.0.1"},
                {"companyId", "c-1"}, {"branchId", "b-1"}, {"branchName", "Dock"}, {"salesPrinterId", "p-1"}}}};
}

}  // namespace

TEST_F(SecondaryScreenTest, TheReceiptPageThanksTheCustomerWithTheOrderNumber) {
  QWidget window;
  window.resize(1280, 720);
  auto* shell = new SecondaryScreenPage(&window);
  shell->setGeometry(window.rect());
  window.show();
  // Must come first: a receipt message carries no theme colour, so the page relies on the theme
  // the shell holds from this order.
  shell->receive(orderMessage(sampleOrder(), "#E592A8"));
  shell->receive(receiptMessage("A-107"));
  pump();
  auto* page = qobject_cast<SecondaryScreenReceiptPage*>(shell->currentPage());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(texts(page, "SecondaryScreenSecondaryHeaderTitle"), QStringList{"Order Complete"});
  EXPECT_EQ(texts(page, "SecondaryScreenThankYouPrint"), QStringList{"Your order is complete. Please take your receipt."});
  EXPECT_EQ(texts(page, "SecondaryScreenThankYouOrderNumber"), QStringList{"Order #A-107"});
  EXPECT_EQ(texts(page, "SecondaryScreenThankYouThanks"), QStringList{"THANK YOU!"});
  const AppTheme theme = ThemeUtils::getPosTheme(QStringLiteral("#E592A8"));
  const QImage shot = screenshot(shell, "secondary_screen_receipt");
  // The number and the smile in the held theme's primary colour, the thanks in its dark one.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(theme.primaryColor), 10), 1500);
  EXPECT_GT(pixelsNear(shot, AppTheme::color(theme.primaryColorDark), 10), 300);

  // A further receipt message shows the new order's number.
  shell->receive(receiptMessage("A-108"));
  pump();
  // Asks the shell for the page again, so the check holds whether the page was updated or
  // replaced.
  EXPECT_EQ(texts(shell->currentPage(), "SecondaryScreenThankYouOrderNumber"), QStringList{"Order #A-108"});
}
