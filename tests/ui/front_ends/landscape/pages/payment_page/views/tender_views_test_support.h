#pragma once

// What the tender view tests share: the fixture with an order on the payment page and the customer
// cloud.
#include "ui/front_ends/landscape/pages/payment_page/payment_pane_test_support.h"

#include <QLabel>
#include <QSslCertificate>

#include "models/pos_terminal_setting.h"
#include "services/http/http_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/fake_cloud_server.h"
#include "ui/front_ends/landscape/pages/payment_page/scripted_terminal.h"
#include "ui/front_ends/landscape/pages/payment_page/views/certificate_view.h"
#include "ui/front_ends/landscape/pages/payment_page/views/coupon_view.h"
#include "ui/front_ends/landscape/pages/payment_page/views/ebt_view.h"
#include "ui/front_ends/landscape/pages/payment_page/views/voucher_view.h"
#include "ui/shared_widgets/button.h"
#include "utils/pax_utils/pax_utils.h"

using landscape::CertificateView;
using landscape::CouponEntry;
using landscape::EbtView;
using landscape::PaymentPageRight;
using landscape::VoucherView;

// The tender views in the payment page's right pane, as the page shows them: the pane drawn
// again with every order the store server answers, the store's voucher and EBT tenders turned
// on and the manager allowed to take them; item 1001 is a food-stamp item, 1002 is not.
class TenderViewsTest : public PaymentPaneTest {
 protected:
  void SetUp() override {
    PaymentPaneTest::SetUp();
    Json data = payload();
    data["paymentTypesBranch"].push_back(Json{{"typeID", 2}, {"index", 8}, {"unicode", "e905"}, {"name", "Voucher"}});
    data["paymentTypesBranch"].push_back(Json{{"typeID", 12}, {"index", 9}, {"unicode", "e906"}, {"name", "EBT"}});
    for (Json& type : data["staffTypes"])
      if (type["name"] == "Manager")
        for (int id : {2, 12}) type["paymentPermissions"].push_back(Json{{"staffTypeId", 11}, {"paymentTypeId", id}});
    for (Json& item : data["menuItems"]) {
      if (item["id"] == 1001) item["isFoodStampItem"] = true;
      if (item["id"] == 1002) item["isFoodStampItem"] = false;
    }
    useStore(data);
    signIn("Manager");
    takeTenders();
    // The page draws its pane again with every order it is given.
    _follow = Providers::watch(TakingOrder::providerName, nullptr, [this] {
      if (pane && orderOnScreen()) pane->setOrder(*orderOnScreen());
    });
  }
  void TearDown() override {
    _follow.release();
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    PaymentPaneTest::TearDown();
  }
  template <class W = QWidget>
  W* find(const QString& name) const {
    return pane ? pane->findChild<W*>(name) : nullptr;
  }
  QString text(const QString& name) const {
    if (auto* label = find<QLabel>(name)) return label->text();
    if (auto* field = find<QLineEdit>(name)) return field->text();
    if (auto* button = find<QPushButton>(name)) {
      if (auto* b = qobject_cast<Button*>(button)) return b->options().text;
      return button->text();
    }
    return QStringLiteral("<none: %1>").arg(name);
  }
  // Types into a numeric pop-up and confirms it.
  void enterInDialog(const QString& name, const QStringList& keys) {
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == name; })) << name.toStdString();
    QWidget* dialog = topDialog()->widget();
    for (const QString& k : keys) tap(dialog, "NumberInputButton_" + k);
    tap(dialog, "NumberInputConfirmButton");
    pump();
  }
  void useTerminal(const QString& type, std::shared_ptr<ScriptedTerminal> terminal) {
    PaymentTerminalApi::setDriverOverrideForTesting([terminal, type](const QString& asked) -> std::shared_ptr<CardTerminalClient> {
      return asked == type ? terminal : nullptr;
    });
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = type;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

 private:
  ProviderWatch _follow;
};
