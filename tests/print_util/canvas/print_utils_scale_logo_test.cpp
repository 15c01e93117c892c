// Canvas receipts on other papers and scales: the kitchen ticket, the card receipt's scale and
// blocks, drawings that never share their scale, and the logo (loaded once, over HTTP).
#include "print_util/canvas/print_utils_test_support.h"

TEST_F(CanvasReceiptTest, KitchenTicketOnItsOwnPaper) {
  // The stored paper does not set the ticket's width: 80mm gives 576 pixels on a sales receipt,
  // but the ticket below comes out 370 wide.
  EXPECT_TRUE(LocalStorage::setReceiptPaperSize(QStringLiteral("80mm")));
  Order order = *openOrder();
  order.orderType = QStringLiteral("to go");
  order.tableName.reset();
  const CanvasDrawing ticket = PrintUtils::drawKitchenReceipt(order, *data->printers.first());
  const QStringList texts = textsOf(ticket);
  // The heading keeps this wording although the order type is now "to go" and the table name is
  // gone.
  EXPECT_TRUE(texts.contains(QStringLiteral("dineIn : (3)")));
  EXPECT_FALSE(texts.contains(QStringLiteral("$12.00")));  // no line prices
  // Only the line prices are left out; an extra with a price of its own still shows its quantity
  // and amount.
  EXPECT_TRUE(texts.contains(QStringLiteral("Extra Egg x2 $1.50")));
  const QImage png = decodePng(finish(PrintUtils::generateKitchenReceipt(order, *data->printers.first())));
  EXPECT_EQ(png.width(), 370);

  // The ticket needs the time of the last change. This drawing is a plain call and not a task, so
  // the error comes straight out of it without finish.
  order.lastModified.reset();
  EXPECT_THROW(PrintUtils::drawKitchenReceipt(order, *data->printers.first()), CanvasReceiptError);
}
TEST_F(CanvasReceiptTest, CardReceiptScalesAndBlocks) {
  CcTransactionResponse sale;
  sale.invoiceNumber = QStringLiteral("1042");
  sale.cardNum = QStringLiteral("4111111111114242");  // a server that sends the whole number
  sale.status = QStringLiteral("Approved");
  sale.saleAmount = 20;
  sale.totalAmount = 20;
  sale.transactionTime = DateTime::fromFields(2024, 5, 14, 9, 5);
  data = storeData(false);
  const std::optional<CanvasDrawing> desk = finish(PrintUtils::drawCCTransactionReceipt(sale, context("80mm")));
  // The drawing is optional, because a store may have no layout for it, so it is checked before it
  // is read.
  ASSERT_TRUE(desk);
  const QStringList texts = textsOf(*desk);
  EXPECT_TRUE(texts.contains(QStringLiteral("5/14/24 09:05 AM")));
  EXPECT_TRUE(texts.contains(QStringLiteral("XXXX4242")));
  // Looks for the leading digits in every text drawn, so the full number cannot slip through in
  // some other row than the masked one.
  for (const QString& text : texts) EXPECT_FALSE(text.contains(QLatin1String("411111"))) << text.toStdString();
  EXPECT_EQ(texts.count(QStringLiteral("________________")), 2);  // unadjusted, not batch-closed
  EXPECT_TRUE(texts.contains(QStringLiteral("(Merchant Copy)")));
  EXPECT_EQ(find(*desk, QStringLiteral("Amount"))->pixelSize, 27);  // 9 × 3

  const std::optional<CanvasDrawing> hand = finish(PrintUtils::drawCCTransactionReceipt(sale, context("sunmiHandPos")));
  ASSERT_TRUE(hand);
  // The product is 6.3, drawn as 6 whole pixels. The scale changes the text only by size; the
  // picture keeps the hand-held's 420 pixels.
  EXPECT_EQ(find(*hand, QStringLiteral("Amount"))->pixelSize, 6);  // 9 × 0.7
  EXPECT_EQ(decodePng(finish(PrintUtils::generateCCTransactionReceipt(sale, context("sunmiHandPos")))).width(), 420);

  // Closing the batch turns the two blank lines for handwriting into printed amounts: the same
  // sale now shows $20.00 and no underscores.
  sale.isBatchClosed = true;
  const std::optional<CanvasDrawing> closed = finish(PrintUtils::drawCCTransactionReceipt(sale, context("80mm")));
  EXPECT_TRUE(textsOf(*closed).contains(QStringLiteral("$20.00")));
  EXPECT_FALSE(textsOf(*closed).contains(QStringLiteral("________________")));

  // Copied after the batch was closed, so this sale is closed as well as being an EBT one. The
  // balance of 12 is printed as $12.00.
  CcTransactionResponse ebt = sale;
  ebt.transactionType = QStringLiteral("ebt");
  ebt.cardType = QStringLiteral("food");
  ebt.ebtFoodBalance = 12;
  const QStringList ebtTexts = textsOf(*finish(PrintUtils::drawCCTransactionReceipt(ebt, context("80mm"))));
  EXPECT_TRUE(ebtTexts.contains(QStringLiteral("EBT Food Stamp Balance: $12.00")));
  EXPECT_FALSE(ebtTexts.contains(QStringLiteral("(Merchant Copy)")));

  // A signature that is no picture fails; a store without a sales layout of type 1 gives no receipt.
  CcTransactionResponse signedSale = sale;
  // Set on a copy, so that the last check below can still use the sale without a signature.
  signedSale.signature = QStringLiteral("bm90IGEgcGljdHVyZQ==");
  EXPECT_THROW(finish(PrintUtils::drawCCTransactionReceipt(signedSale, context("80mm"))), CanvasReceiptError);
  // Emptied last, as the drawings above need the layout. The missing layout is told by an empty
  // string, where the bad signature throws.
  data->virtualReceipts = {};
  EXPECT_TRUE(finish(PrintUtils::generateCCTransactionReceipt(sale, context("80mm"))).isEmpty());
}
// Each drawing has its own scale and centring: drawings in a row or interleaved
// never change each other's picture.
TEST_F(CanvasReceiptTest, DrawingsNeverShareTheirScale) {
  CcTransactionResponse sale;
  sale.status = QStringLiteral("Approved");
  sale.saleAmount = 20;
  sale.totalAmount = 20;
  data = storeData(false);
  data->salesReceipt[0].showOrderTime = false;
  const Order order = *openOrder();
  const Printer printer = *data->printers.first();

  // Both pictures are taken before this test draws at any other scale and serve as the reference.
  // QImage compares size and pixels, so a single pixel moved by a leftover scale or offset fails
  // the checks below.
  const QImage ticketAlone = decodePng(finish(PrintUtils::generateKitchenReceipt(order, printer)));
  const QImage deskAlone = decodePng(finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("80mm"))));
  // A card receipt at 3× and a hand-held receipt at 0.7× first.
  finish(PrintUtils::generateCCTransactionReceipt(sale, context("80mm")));
  EXPECT_EQ(decodePng(finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("80mm")))), deskAlone);
  finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("sunmiHandPos")));
  EXPECT_EQ(decodePng(finish(PrintUtils::generateSunmiReceipt(order, std::nullopt, context("80mm")))), deskAlone);
  EXPECT_EQ(decodePng(finish(PrintUtils::generateKitchenReceipt(order, printer))), ticketAlone);

  // Two drawings at once with different scales.
  CanvasDrawing big(300, 3.0, 1.0);
  CanvasDrawing small(300, 0.7, 0.9);
  big.drawCenterText(QStringLiteral("Total"), 0, 20);
  small.drawCenterText(QStringLiteral("Total"), 0, 20);
  big.drawCenterText(QStringLiteral("Paid"), 0, 20);
  small.drawCenterText(QStringLiteral("Paid"), 0, 20);
  EXPECT_EQ(find(big, QStringLiteral("Paid"))->pixelSize, 60);
  EXPECT_EQ(find(small, QStringLiteral("Paid"))->pixelSize, 14);
  // Repeats the small drawing's calls with no other drawing in between; cursor and picture must
  // come out the same.
  CanvasDrawing smallAlone(300, 0.7, 0.9);
  smallAlone.drawCenterText(QStringLiteral("Total"), 0, 20);
  smallAlone.drawCenterText(QStringLiteral("Paid"), 0, 20);
  // The cursor is compared before finishPng, because finishing sets it back to 0, as the last line
  // checks.
  EXPECT_DOUBLE_EQ(small.cursorY, smallAlone.cursorY);
  EXPECT_EQ(small.finishPng(), smallAlone.finishPng());
  EXPECT_DOUBLE_EQ(small.cursorY, 0);
}
TEST_F(CanvasReceiptTest, LogoIsLoadedOnceAndHalvesTheWidth) {
  // The company names its logo by image id, and the entry with id 5 in the image list gives the
  // address.
  data->company = Company::fromJson(Json::parse(R"({"id": "c1", "imageID": 5})"));
  data->images = {Image::fromJson(Json::parse(R"({"id": 5, "imageUrl": "http://127.0.0.1:1/logo.png"})"))};
  data->salesReceipt[0].showLogo = true;
  QImage logo(800, 200, QImage::Format_RGB32);
  logo.fill(Qt::black);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  int loads = 0;
  // Stands in for the download, so nothing has to listen at that address. The loader is a
  // coroutine: it takes the address by value, so its frame owns the text, while the captured
  // counter and picture must live until finish returns.
  PrintUtils::setLogoLoader([&](QString url) -> QCoro::Task<std::optional<QByteArray>> {
    ++loads;
    EXPECT_EQ(url, QStringLiteral("http://127.0.0.1:1/logo.png"));
    co_return png;
  });
  const QImage first = decodePng(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))));
  finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  EXPECT_EQ(loads, 1);
  // 576 wide paper: a logo of 288 × 72 at the top, centred.
  EXPECT_LT(qGray(first.pixel(288, 36)), 64);
  // The 800 × 200 logo shrinks by 0.36 to 288 × 72 and covers x from 144 to 432. The pixel at
  // (288, 36) is its middle, and x = 100 lies on the white paper to its left.
  EXPECT_GT(qGray(first.pixel(100, 36)), 192);
  // Without this the kept picture would be used again, the new loader would not be asked, and the
  // count would stay at 1.
  PrintUtils::clearCachedLogo();
  PrintUtils::setLogoLoader([&](QString) -> QCoro::Task<std::optional<QByteArray>> {
    ++loads;
    co_return std::nullopt;  // not status 200: no logo, nothing kept
  });
  finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm")));
  // One load from before and two now: a load that gave no picture is not remembered, so each
  // receipt asks again.
  EXPECT_EQ(loads, 3);
}
// The logo from a real web server: status 200 gives the picture, another status no logo
// (the receipt still prints), a server that cannot be reached fails the drawing.
TEST_F(CanvasReceiptTest, LogoIsDownloadedOverHttp) {
  QImage logo(100, 40, QImage::Format_RGB32);
  logo.fill(Qt::black);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  httplib::Server server;
  int requests = 0;
  server.Get("/logo.png", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.set_content(png.toStdString(), "image/png");
  });
  server.Get("/gone.png", [&](const httplib::Request&, httplib::Response& res) {
    ++requests;
    res.status = 404;
  });
  // Binding comes before the thread starts, so the port is already known when the addresses are
  // built. Listening blocks until stop is called, which is why it needs a thread of its own.
  const int port = server.bind_to_any_port("127.0.0.134");
  ASSERT_GT(port, 0);
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  data->company = Company::fromJson(Json::parse(R"({"id": "c1", "imageID": 5})"));
  data->salesReceipt[0].showLogo = true;
  // Points image 5 at another path and drops the kept logo. Without the drop, /gone.png would show
  // the picture from the first receipt and the server would count one request instead of two.
  auto withLogoAt = [&](const QString& path) {
    data->images = {Image::fromJson(Json{{"id", 5}, {"imageUrl", QStringLiteral("http://127.0.0.134:%1%2")
                                                                      .arg(port)
                                                                      .arg(path)
                                                                      .toStdString()}})};
    PrintUtils::clearCachedLogo();
  };

  withLogoAt(QStringLiteral("/logo.png"));
  const QImage drawn = decodePng(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))));
  // A logo narrower than half the paper keeps its size: it covers x from 238 to 338 and y from 0
  // to 40, so this pixel is its middle.
  EXPECT_LT(qGray(drawn.pixel(288, 20)), 64);  // 100 × 40, centred on the 576 paper

  withLogoAt(QStringLiteral("/gone.png"));
  const QImage plain = decodePng(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))));
  // The receipt is 60 pixels shorter: 40 for the logo and 20 for the gap.
  EXPECT_EQ(plain.height(), drawn.height() - 40 - 20);  // no logo, no gap under it
  EXPECT_EQ(requests, 2);

  // stop makes the listening call return, so the join can end. From then on nothing answers at the
  // port, which the last check needs.
  server.stop();
  thread.join();
  withLogoAt(QStringLiteral("/logo.png"));
  EXPECT_THROW(finish(PrintUtils::generateSunmiReceipt(*openOrder(), std::nullopt, context("80mm"))),
               CanvasReceiptError);
}
