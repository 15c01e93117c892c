#pragma once

// The hand-held front end opened on its own as a phone shows it, against the fake store server
// with the demo store; the tests of its pages sign in through its passcode pad.
#include <QPointer>
#include <QVBoxLayout>

#include "platform/network_info.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "providers/udp_event_provider/handheld_event_listener.h"
#include "services/staff_service/staff_service.h"
#include "services/store/order/order_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/handheld/portrait_pos.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "ui/shared_pages/start_pages_test_base.h"

class HandheldTest : public StartPagesTest {
 protected:
  void SetUp() override {
    StartPagesTest::SetUp();
    HandheldEventListener::defaultOptions() = {QHostAddress(QHostAddress::LocalHost), 0, false};
    // The terminal page scans this device's subnet: here the device is 127.0.0.1, so a page
    // opened by any test never tries a host of a real network.
    NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(
        QList<NetworkInterfaceInfo>{{QStringLiteral("lo-test"), {QStringLiteral("127.0.0.1")}}}));
    StaffService::defineProvider();
    OrderService::defineProvider();
    PartyService::defineProvider();
    TakingOrder::defineProviders();
    LanguageCode::defineProvider();
    StaffPasscodeDialog::install();
    HttpClient::setDefaultDeadlineMs(15000);
    server->reply("GET", "/api/data", FakeReply::json(demoPayload()));
  }
  void TearDown() override {
    PasscodeWidget::setLoginStaff(nullptr);
    StaffService::setPasscodePrompt({});
    HandheldEventListener::defaultOptions() = {};
    NetworkInfoSource::install(nullptr);
    StartPagesTest::TearDown();
  }
  void storeDemoBranch() {
    Branch branch;
    branch.id = QString::fromLatin1(DemoStore::branchId);
    branch.name = QStringLiteral("Demo Noodle House");
    ASSERT_TRUE(LocalStorage::setBranch(branch));
    ASSERT_TRUE(LocalStorage::setBranchId(*branch.id));
    ASSERT_TRUE(LocalStorage::setCompanyId(QString::fromLatin1(DemoStore::companyId)));
  }
  // The hand-held at half its design size, as a 360 × 640 phone shows it.
  void openHandheld(QSize size = {360, 640}) {
    ASSERT_TRUE(LocalStorage::setPosMode("handpos"));
    window = std::make_unique<QWidget>();
    window->resize(size);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    handheld = new handpos::PortraitPOS(window.get());
    root = handheld;
    layout->addWidget(handheld);
    window->show();
    QCoreApplication::processEvents();
  }
  void enterPasscode(const QString& code) {
    auto* pad = page<PasscodeWidget>();
    ASSERT_NE(pad, nullptr);
    for (const QChar digit : code) pad->pressDigit(QString(digit));
    spawn(pad->enter(), pad);
  }
  QPointer<handpos::PortraitPOS> handheld;
};
