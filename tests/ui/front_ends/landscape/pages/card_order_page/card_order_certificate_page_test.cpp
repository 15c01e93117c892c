// The gift-certificate sale page: the quantity rules and a sale by taps.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_pages_test_support.h"

#include "services/theme_service/theme_utils.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/stacked_button.h"

TEST(CertificateQuantityRules, TypedAndSteppedQuantitiesAndTheSelectionAfterAnAnswer) {
  const struct {
    qint64 entered;
    std::optional<qint64> set;
  } typed[] = {{1500, 999}, {999, 999}, {3, 3}, {0, std::nullopt}, {-2, std::nullopt}};
  for (const auto& row : typed) {
    SCOPED_TRACE(row.entered);
    EXPECT_EQ(CertificateQuantity::typed(row.entered), row.set);
  }
  EXPECT_EQ(CertificateQuantity::stepped(999, 1), 999);
  EXPECT_EQ(CertificateQuantity::stepped(1, -1), 0) << "no lower bound: 0 removes the line";
  EXPECT_EQ(CertificateQuantity::stepped(4, 1), 5);

  const auto order = [](QStringList ids) {
    Json lines = Json::array();
    for (const QString& id : ids) lines.push_back(Json{{"id", id.toStdString()}, {"cardNumber", "C"}, {"quantity", 1}});
    return *CardOrder::fromJson(Json{{"id", "co"}, {"cardOrderType", "certificate"}, {"detailsList", lines}});
  };
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({"a", "b"}), QString("a")), QString("a"));
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({"a", "b"}), QString("gone")), QString("b"));
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({"a", "b"}), std::nullopt), QString("b"));
  EXPECT_EQ(CertificateQuantity::selectionAfter(order({}), QString("a")), std::nullopt);
}

// A certificate sale by taps: two presses of one certificate and one of another, the last line
// selected each time; the typed quantity stops at 999 and +1 keeps it there; −1 on a quantity
// of 1 removes the line; delete without a selection does nothing; Pay on no lines says the
// order is empty, on lines hands the card order to the payment page.
TEST_F(CardOrderPagesTest, ACertificateSaleByTaps) {
  ASSERT_TRUE(openSignedIn(_staff(508, "Robin", {"certificateSell"})));
  int lines = 0;
  std::mutex m;
  server->handle("POST", "/api/cardorder/detail/certificate", [&](const FakeRequest& r) {
    std::lock_guard lock(m);
    const std::string id = r.query("certificate_id").value_or("").toStdString();
    const double price = id == "1" ? 25.0 : 50.0;
    held["detailsList"].push_back(Json{{"id", "c" + std::to_string(++lines)}, {"cardNumber", "Certificate " + id},
                                       {"quantity", 1}, {"subtotalAmount", price}, {"totalAmount", price}});
    double total = 0;
    for (const Json& l : held["detailsList"]) total += l["subtotalAmount"].get<double>();
    held["subtotalAmount"] = total;
    held["totalAmount"] = total;
    return FakeReply::json(held);
  });
  server->handle("POST", "/api/cardorder/detail/quantity", [&](const FakeRequest& r) {
    std::lock_guard lock(m);
    Json kept = Json::array();
    const qint64 q = r.query("quantity").value_or("0").toLongLong();
    for (Json l : held["detailsList"]) {
      if (QString::fromStdString(l["id"].get<std::string>()) == r.query("detail_id").value_or("")) {
        if (q == 0) continue;
        l["quantity"] = q;
      }
      kept.push_back(l);
    }
    held["detailsList"] = kept;
    return FakeReply::json(held);
  });
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-certificate"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderCertificatePage>() != nullptr; }));
  pump();
  auto* page = top<CardOrderCertificatePage>();
  press(page, "CertificateDelete");
  press(page, "CertificatePay");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains("Empty Order"); }));
  EXPECT_TRUE(server->requests("POST", "/api/cardorder/detail/quantity").isEmpty()) << "delete without a selection";
  if (topDialog()) nav()->pop();
  pump();

  for (const char* key : {"CertificateButton-1", "CertificateButton-1", "CertificateButton-2"}) {
    const int before = server->requests("POST", "/api/cardorder/detail/certificate").size();
    press(page, key);
    ASSERT_TRUE(waitFor([&] { return server->requests("POST", "/api/cardorder/detail/certificate").size() == before + 1; }));
    ASSERT_TRUE(waitFor([&] { return page->selectedLine() == QString("c%1").arg(before + 1); })) << "the last line is selected";
  }
  EXPECT_EQ(server->requests("POST", "/api/cardorder").size(), 1) << "one card order for the sale";
  screenshot(window.get(), "card_order_certificate");

  // The typed quantity on the first line stops at 999; +1 keeps it there.
  press(page->findChild<QWidget*>("CertificateLine-c1"), "CertificateLineQuantity");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  EXPECT_EQ(page->selectedLine(), QString("c1"));
  for (const char* k : {"1", "5", "0", "0"}) press(dialogOf<NumberInputPopup>(), QString("NumberInputButton_") + k);
  press(dialogOf<NumberInputPopup>(), "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/detail/quantity"));
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "999");
  ASSERT_TRUE(waitFor([&] { return page->cardOrder()->detailsList.first()->quantity == 999; }));
  EXPECT_EQ(page->selectedLine(), QString("c1")) << "the selection stays on its line";
  press(page, "CertificateAdd");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/detail/quantity", 2));
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "999");

  // −1 on the last line (quantity 1) removes it; the selection moves to the new last line.
  press(page->findChild<QWidget*>("CardOrderCertificateSidebar"), "CertificateLine-c3");
  EXPECT_EQ(page->selectedLine(), QString("c3"));
  press(page, "CertificateMinus");
  ASSERT_TRUE(waitFor([&] { return page->cardOrder()->detailsList.size() == 2; }));
  EXPECT_EQ(server->last("POST", "/api/cardorder/detail/quantity")->query("quantity"), "0");
  EXPECT_EQ(page->selectedLine(), QString("c2"));

  press(page, "CertificatePay");
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));
  EXPECT_EQ(top<CardPaymentPage>()->cardOrder().detailsList.size(), 2);
}

// A new theme reaches the certificate page already drawn: the sidebar in the new card fill, its
// header in the new grey band, a certificate's button in the new primary colour and the delete
// action in the new danger colour.
TEST_F(CardOrderPagesTest, ANewThemeRedrawsTheCertificatePage) {
  ASSERT_TRUE(openSignedIn(_staff(508, "Robin", {"certificateSell"})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-certificate"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderCertificatePage>() != nullptr; }));
  pump();
  auto* page = top<CardOrderCertificatePage>();
  AppTheme other = ThemeUtils::getPosTheme();
  other.cardFillColor = QColor(0xFC, 0xE4, 0xEC).rgba();
  other.bandFillColor = QColor(0x3E, 0x27, 0x23).rgba();
  other.primaryColor = QColor(0x8E, 0x24, 0xAA).rgba();
  other.dangerColor = QColor(0x1B, 0x5E, 0x20).rgba();
  ThemeScope::set(root, other);
  expectEachRowShows({
      {"sidebar", [&] { return sheetNames(page, "CardOrderCertificateSidebar", {other.cardFillColor}); }},
      {"header band", [&] { return sheetNames(page, "CardOrderCertificateHeader", {other.bandFillColor}); }},
      {"certificate button",
       [&] {
         auto* button = page->findChild<BrelmIconTextButton*>("CertificateButton-1");
         return button && button->faceColor() == QColor::fromRgba(other.primaryColor);
       }},
      {"delete action",
       [&] {
         auto* remove = page->findChild<Button*>("CertificateDelete");
         return remove && remove->faceColor() == QColor::fromRgba(other.dangerColor);
       }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
