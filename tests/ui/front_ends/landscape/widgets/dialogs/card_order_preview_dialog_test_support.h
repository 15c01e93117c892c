/*
 * Gives the card-order preview tests an HTTP fixture and one card order, co-41 with a single 50
 * dollar card, whose status and age the caller picks.
 */
#pragma once

// What the card-order preview dialog tests share: the fixture and the card order builders.
#include "ui/front_ends/landscape/widgets/dialogs/card_order_preview_dialog.h"

#include "services/http/http_test_base.h"
#include "services/store/printer/print_store_fixture.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_stamps.h"
#include "utils/async/clock.h"

using landscape::CardOrderPreviewDialog;
using landscape::OrderPreviewDialogSelection;
class CardOrderPreviewDialogTest : public HttpTestBase {};

namespace {

inline CardOrder _cardPreviewOrder(const QString& status, qint64 ageSeconds) {
  CardOrder o;
  o.id = QString("co-41");
  o.createdBy = "Mira";
  o.orderStatus = status;
  // Counted back from the program's own clock, so an age of 60 means created one minute before the
  // call.
  o.created = Clock::instance().now().addSeconds(-ageSeconds);
  o.subtotalAmount = 50;
  o.totalAmount = 50;
  auto line = std::make_shared<CardOrderDetail>();
  line->displayedCardNumber = "**** 4417";
  line->totalAmount = 50;
  o.detailsList = {line};
  // Only a void order carries a reason; for other statuses the field stays as constructed.
  if (status == "void") o.voidReason = QString("Wrong card");
  return o;
}

}  // namespace
