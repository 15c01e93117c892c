/*
 * Puts an order on the landscape page with the line edit dialogs connected to the action column. A
 * test calls showOrder once, selects lines if it needs them, and then uses press to start an
 * action.
 */
#pragma once

// What the line edit dialog tests share: the fixture with an order on the page and the line
// helpers.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include <QLineEdit>

#include "models/party/party.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/line_edit_dialogs.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/transfer_item_dialog.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"

using landscape::LineEditDialogs;
using landscape::TakingOrderPageMiddle;
using landscape::TransferItemDialog;

class LineEditTest : public OrderWidgetsTest {
 protected:
  // The mode, the store and the sign-in come before the order is shown, and the server's replies
  // before a press can ask for them. The dialogs are installed last, on the column that placeAll
  // has laid out.
  void showOrder(Json o) {
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));  // the landscape terminal's dialogs
    useStore(payload());
    signIn("Manager");
    shown = std::move(o);
    server->putOrder(shown);
    server->lock("pos-1", "o1");
    show(shown);
    answerEditsWithTheOrder();
    server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
    placeAll(false);
    LineEditDialogs::install(middle);
  }
  // Pumps first so that the column has caught up with a changed selection before its button is
  // looked up.
  void press(const QString& key) {
    pump();
    click(middle->button(key));
  }
  Json shown;
};
