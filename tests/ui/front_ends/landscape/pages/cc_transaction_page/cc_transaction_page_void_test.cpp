// The card transaction page's keyboard tips, invoice search, voids and refunds.
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page_test_support.h"

#include <QScopeGuard>

#include "providers/order_provider/order_payments_reversal.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_options.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/runtime/translations.h"

// A staff member without the right to adjust tips gets no keypad, and the keyboard changes no
// tip for them either.
TEST_F(CcTransactionPageTest, TheKeyboardTakesTheTipRightAsTheKeypadDoes) {
  Json store = payload();
  for (Json& type : store["staffTypes"])
    if (type["name"] == "Cashier") type["tipAdjust"] = false;
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") entry["staffType"]["tipAdjust"] = false;
  rows = Json::array({_cardRow("R1", "1", 0, "Casey")});
  openPage("3456", store);
  EXPECT_EQ(body()->action()->findChild<QWidget*>("CcTransactionKeypad"), nullptr);
  tapRow("R1");
  key(Qt::Key_5);
  EXPECT_EQ(tipShown("R1"), "$0.00");

  // The manager gets the keypad: "00" and backspace on the selected tip.
  signIn(staffWithPin("1234"));
  pump();
  ASSERT_NE(body()->action()->findChild<QWidget*>("CcTransactionKeypad"), nullptr);
  auto* keypad = body()->action()->findChild<QWidget*>("CcTransactionKeypad");
  const QList<QPushButton*> keys = keypad->findChildren<QPushButton*>();
  auto keyNamed = [&](const QString& text) -> QPushButton* {
    for (QPushButton* b : keys)
      if (b->text() == text) return b;
    return nullptr;
  };
  ASSERT_NE(keyNamed("7"), nullptr);
  QTest::mouseClick(keyNamed("7"), Qt::LeftButton);
  QTest::mouseClick(keyNamed("00"), Qt::LeftButton);
  pump();
  EXPECT_EQ(tipShown("R1"), "$7.00");
  key(Qt::Key_3);
  EXPECT_EQ(tipShown("R1"), "$70.03") << "now the keyboard types too";
}

// A search keeps the loaded rows whose invoice holds the text; cancelling it fetches anew.
TEST_F(CcTransactionPageTest, TheInvoiceSearchFiltersAndACancelFetchesAgain) {
  rows = Json::array({_cardRow("A", "1123"), _cardRow("B", "212"), _cardRow("C", "300")});
  openPage("1234");
  tap(body(), "CcTransactionSearch");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<NumberInputPopup>() != nullptr;
  }));
  for (QChar c : QString("12")) tap(top(), QString("NumberInputButton_") + c);
  tap(top(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return shownInvoices() == QStringList({"1123", "212"});
  }));
  EXPECT_EQ(body()->findChild<QPushButton*>("CcTransactionSearch")->text(), "12");
  const int fetched = int(server->requests("GET", kUnbatchedPath).size());
  body()->searchFinished(std::nullopt);
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return shownInvoices().size() == 3;
  }));
  EXPECT_EQ(int(server->requests("GET", kUnbatchedPath).size()), fetched + 1);
  EXPECT_EQ(body()->findChild<QPushButton*>("CcTransactionSearch")->text(), i18n("ccTransactionPage.searchInvoice"));
}

// A cashier voids another server's transaction with the manager's passcode: both rights are
// asked, the terminal voids it, and the store server's record names the manager who approved.
TEST_F(CcTransactionPageTest, AVoidIsRecordedUnderTheStaffMemberWhoApprovedIt) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinters();
  Json mine = _cardRow("V1", "501", 0, "Sam");
  mine["terminalIP"] = pax.host().toStdString();
  Json cardOrder = _cardRow("V2", "Card Order", 0, "Sam");
  Json returned = _cardRow("V3", "503", 0, "Sam");
  returned["isReturned"] = true;
  rows = Json::array({mine, cardOrder, returned});
  Json voided = mine;
  voided["status"] = "Void";
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(voided));
  Json store = payload();
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") entry["staffType"]["viewAllTransactions"] = true;
  openPage("3456", store);

  tapRow("V3");
  press("delete");
  settle(100);
  EXPECT_EQ(dialogOf<PosStaffPasscode>(), nullptr) << "a returned transaction is not voided";

  tapRow("V2");
  press("delete");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("InfoAlert").contains(CcTransactionAction::cardOrderFirstText());
  }));
  EXPECT_EQ(dialogOf<ConfirmDialog>(), nullptr);

  tapRow("V1");
  press("delete");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<ConfirmDialog>() != nullptr;
  }));
  EXPECT_EQ(confirmMessage(), i18n("ccTransactionPage.deleteTransaction"));
  ASSERT_TRUE(answer(true));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/void"));
  const Json told = server->requests("POST", "/v2/creditcard/void").first().json();
  EXPECT_EQ(told["staff"], "Manager") << "the approver, not the cashier signed in";
  EXPECT_EQ(told["transactionID"], "V1");
  EXPECT_EQ(signedIn()->nickName, "Casey");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.voidSuccess") + " : $20.00");
  }));
  ASSERT_TRUE(printed(front));
  EXPECT_TRUE(waitFor([&] {
    pump(1);
    return list()->rows()[0].status == "Void";
  }));
}

// A refund without a transaction chosen asks for a manager, is logged with the approver and
// recorded under them; with a MagTek reader a transaction must be chosen first.
TEST_F(CcTransactionPageTest, ARefundWithoutATransactionTakesAManagersApproval) {
  usePrinters("magtek");
  openPage("1234");
  press("refund");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("InfoAlert").contains(CcTransactionAction::selectToRefundText());
  }));
  EXPECT_EQ(dialogOf<PosStaffPasscode>(), nullptr) << "asked before any passcode";

  // A cashier (no refund right, no manager right) is refused; the manager's passcode is taken.
  usePrinters("scripted");
  signIn(staffWithPin("3456"));
  pump();
  PaymentTerminalApi::setDriverOverrideForTesting([](const QString& type) -> std::shared_ptr<CardTerminalClient> {
    if (type != QLatin1String("scripted")) return nullptr;
    struct Refunds : CardTerminalClient {
      QCoro::Task<PaymentResult> pay(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest r) override {
        auto response = std::make_shared<PaymentResponse>();
        response->ecrRefNum = r.ecrRefNum;
        co_return PaymentResult::success(response);
      }
      QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
      QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
    };
    return std::make_shared<Refunds>();
  });
  Json refunded = _cardRow("F1", "F1");
  refunded["status"] = "Refund";
  refunded["totalAmount"] = 12.5;
  server->reply("POST", "/api/creditcard/refund", FakeReply::json(refunded));
  press("refund");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<NumberInputPopup>() != nullptr;
  }));
  for (QChar c : QString("1250")) tap(top(), QString("NumberInputButton_") + c);
  tap(top(), "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/creditcard/refund"));
  EXPECT_EQ(server->requests("POST", "/api/creditcard/refund").first().query("staff").value_or(""), "Manager");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.refundSuccess") + " : $12.50");
  }));
  // The log line goes to the store server on its own, after the refund's answer.
  auto logged = [&] {
    for (const FakeRequest& r : server->requests("POST", "/api/log/info"))
      if (r.body.contains("Refund without a transaction") && r.body.contains("Manager") && r.body.contains("Casey"))
        return true;
    return false;
  };
  EXPECT_TRUE(waitFor(logged, 8000)) << "the approver and the staff signed in are logged";
  ASSERT_TRUE(printed(front));
  PaymentTerminalApi::setDriverOverrideForTesting({});
}

// The terminal refuses the void: the manager reads that the void did not happen, for which card
// and amount; nothing goes to the store server and the row still reads Approved.
TEST_F(CcTransactionPageTest, AVoidTheTerminalRefusesIsShownAsAFailure) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  usePrinters();
  Json row = _cardRow("V1", "501");
  row["terminalIP"] = pax.host().toStdString();
  rows = Json::array({row});
  openPage("1234");
  tapRow("V1");
  press("delete");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<ConfirmDialog>() != nullptr;
  }));
  ASSERT_TRUE(answer(true));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return !alerts("FailedAlert").isEmpty() || !alerts("SuccessfulAlert").isEmpty();
  }));
  EXPECT_TRUE(alerts("SuccessfulAlert").isEmpty()) << alerts("SuccessfulAlert").join('|').toStdString();
  const QString shown = alerts("FailedAlert").value(0);
  EXPECT_TRUE(shown.contains("VISA") && shown.contains("4242") && shown.contains("$20.00")) << shown.toStdString();
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/void").isEmpty());
  EXPECT_EQ(list()->rows()[0].status, "Approved");
}

// The terminal voids the card but the store server does not take the record: the manager reads
// that the card is voided and not recorded, and may send the record again; the kept void is
// never sent to the terminal a second time, and goes to the store once it answers.
TEST_F(CcTransactionPageTest, AVoidTheStoreDidNotRecordIsSaidAndSentAgainNeverVoidedTwice) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinters();
  Json row = _cardRow("V1", "501");
  row["terminalIP"] = pax.host().toStdString();
  rows = Json::array({row});
  server->reply("POST", "/v2/creditcard/void", FakeReply::text("Store busy", 500));
  openPage("1234");
  tapRow("V1");
  press("delete");
  ASSERT_TRUE(answer(true));
  const auto notice = [&] {
    return waitFor([&] {
      pump(1);
      return dialogOf<NoticeDialog>() != nullptr;
    });
  };
  ASSERT_TRUE(notice());
  const QString said = dialogOf<NoticeDialog>()->findChild<QLabel*>("NoticeDialogText")
                           ? dialogOf<NoticeDialog>()->findChild<QLabel*>("NoticeDialogText")->text()
                           : QString();
  EXPECT_EQ(said, CcTransactionAction::voidNotRecordedMessage(CcTransactionResponse::fromJson(row)));
  EXPECT_TRUE(said.contains("4242") && said.contains("$20.00")) << said.toStdString();
  EXPECT_TRUE(alerts("FailedAlert").isEmpty()) << "never read as a void that did not happen";
  EXPECT_TRUE(alerts("SuccessfulAlert").isEmpty());
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_TRUE(CcTransaction::voidKept("V1"));

  // Sent again while the store still refuses: asked again; then later.
  tap(top(), "NoticeDialogConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/void", 2));
  ASSERT_TRUE(notice());
  tap(top(), "NoticeDialogCancel");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<NoticeDialog>() == nullptr;
  }));
  EXPECT_EQ(list()->rows()[0].status, "Approved");

  // The store answers again: a second void of the row records the kept one, at the store only.
  Json voided = row;
  voided["status"] = "Void";
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(voided));
  tapRow("V1");
  press("delete");
  ASSERT_TRUE(answer(true));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return !alerts("SuccessfulAlert").isEmpty();
  }));
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/void").size(), 3);
  EXPECT_EQ(pax.frames().size(), 1) << "the card is voided once";
  EXPECT_FALSE(CcTransaction::voidKept("V1"));
  EXPECT_TRUE(waitFor([&] { return list()->rows()[0].status == "Void"; }));
}

namespace {
// A terminal that approves every refund of 12.50 to the card ending 4242 under reference F2.
std::shared_ptr<CardTerminalClient> refundingTerminal(const QString& type) {
  if (type != QLatin1String("scripted")) return nullptr;
  struct Refunds : CardTerminalClient {
    QCoro::Task<PaymentResult> pay(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
    QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
    QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override {
      auto response = std::make_shared<PaymentResponse>();
      response->ecrRefNum = QStringLiteral("F2");
      response->transactionNumber = QStringLiteral("T-F2");
      response->cardNum = QStringLiteral("4242");
      response->cardType = QStringLiteral("VISA");
      response->totalAmount = 12.5;
      response->saleAmount = 12.5;
      co_return PaymentResult::success(response);
    }
    QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
    QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
    QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  };
  return std::make_shared<Refunds>();
}
}  // namespace

// The terminal refunds the card but the store's record of the refund comes back empty: the
// manager reads that the money went back on the card and is not recorded yet, the slip prints
// from the terminal's answer, and the refund is kept and sent again when the page opens next
// (once: a refund the store holds by then is not sent a second time).
TEST_F(CcTransactionPageTest, ARefundTheStoreDidNotRecordIsToldPrintedKeptAndSentAgain) {
  usePrinters("scripted");
  PaymentTerminalApi::setDriverOverrideForTesting(refundingTerminal);
  openPage("1234");
  server->reply("POST", "/api/creditcard/refund", FakeReply::json(Json::object()));
  press("refund");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<NumberInputPopup>() != nullptr;
  }));
  for (QChar c : QString("1250")) tap(top(), QString("NumberInputButton_") + c);
  tap(top(), "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/creditcard/refund"));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return !alerts("FailedAlert").isEmpty() || !alerts("SuccessfulAlert").isEmpty();
  })) << "said nothing";
  const QString shown = alerts("FailedAlert").value(0);
  EXPECT_TRUE(shown.contains("not recorded") && shown.contains("4242") && shown.contains("$12.50")) << shown.toStdString();
  ASSERT_TRUE(printed(front)) << "the slip from the terminal's answer";
  EXPECT_TRUE(textAt(front).contains("4242")) << textAt(front).toStdString();

  // The page opens again with the store answering: the kept refund goes again, with its
  // reference, and is then done with.
  Json recorded = _cardRow("F2", "F2");
  recorded["status"] = "Refund";
  server->reply("POST", "/api/creditcard/refund", FakeReply::json(recorded));
  leavePage();
  server->clearRequests();
  nav()->pushRoute(LandscapePosRouter::byPath("/cc-transaction"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/creditcard/refund"));
  const Json again = server->requests("POST", "/api/creditcard/refund").first().json();
  EXPECT_EQ(again["POSReferenceNumber"], "F2");
  EXPECT_EQ(again["RefNum"], "T-F2");
  EXPECT_EQ(server->requests("POST", "/api/creditcard/refund").first().query("staff").value_or(""), "Manager");
  // Left and opened again at once, while that post may still wait for its answer.
  leavePage();
  server->clearRequests();
  nav()->pushRoute(LandscapePosRouter::byPath("/cc-transaction"));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return body() && body()->isLoaded();
  }, 8000));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/api/creditcard/refund").isEmpty()) << "sent once";
  PaymentTerminalApi::setDriverOverrideForTesting({});
}

// The words of a refused or stopped void, of a refund not recorded and of a refused option tap
// follow the language switch (they were English whatever the language on screen).
TEST_F(CcTransactionPageTest, TheVoidRefundAndOptionWordsFollowTheLanguage) {
  Translations& shipped = Translations::instance();
  const QString before = shipped.locale();
  const auto restore = qScopeGuard([&] { shipped.setLocale(before); });
  const CcTransactionResponse row = CcTransactionResponse::fromJson(_cardRow("V1", "501"));
  PaymentsGivenBack stopped;
  stopped.stoppedAt = QStringLiteral("x");
  stopped.stillCharged = {QStringLiteral("y")};
  PaymentResponse refund;
  refund.totalAmount = 12.5;
  refund.cardNum = QStringLiteral("4242");
  const struct {
    const char* locale;
    const char* voidRefused;
    const char* voidStopped;
    const char* refundKept;
    const char* optionFull;
  } rows[] = {
      {"en_US", "The void did not go through", "The void stopped at x.", "It is kept on this terminal", "no more than 2"},
      {"es-MX", "La anulación no se realizó", "La anulación se detuvo en x.", "Se guarda en esta terminal", "no se pueden elegir más de 2"},
      {"zh-Hant", "作廢未成功", "作廢停在x。", "已保存在本終端", "最多只能選擇 2 項"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.locale);
    ASSERT_TRUE(shipped.setLocale(r.locale));
    EXPECT_TRUE(CcTransactionAction::voidRefusedMessage(row).contains(QString::fromUtf8(r.voidRefused)))
        << CcTransactionAction::voidRefusedMessage(row).toStdString();
    EXPECT_TRUE(stopped.summary().startsWith(QString::fromUtf8(r.voidStopped))) << stopped.summary().toStdString();
    EXPECT_TRUE(CcTransactionAction::refundNotRecordedMessage(refund, true).contains(QString::fromUtf8(r.refundKept)))
        << CcTransactionAction::refundNotRecordedMessage(refund, true).toStdString();
    const QString full = landscape::optionRefusalText(options::Refusal::groupFull, QStringLiteral("Sides"), 2);
    EXPECT_TRUE(full.contains(QString::fromUtf8(r.optionFull))) << full.toStdString();
  }
}
