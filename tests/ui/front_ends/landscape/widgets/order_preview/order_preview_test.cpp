/*
 * Table-driven checks of what the order preview derives from an order: the buttons it offers, on
 * the plain preview and on the floor plan's, and the texts for its type, combined stamp and due
 * time. Rows patch a few fields of a JSON order, which _previewOrder turns into an Order for the
 * function under test. Button lists are compared as QLists, so the sequence of the buttons counts
 * as well as their presence.
 */
#include "ui/front_ends/landscape/widgets/order_preview/order_preview_test_support.h"
#include "support/order_json.h"

namespace {


// The rows overlap on purpose, to pin which rule wins. A paid online order of another platform
// gives print alone, though a paid counter order gives four buttons, so the platform outranks the
// status. Payment matters too: on our platform, "In Store" and "On Delivery" add tip, while
// "Online" does not.
TEST(OrderPreviewActions, OverviewButtonsByTheFirstRuleThatMatches) {
  const struct {
    const char* name;
    const char* origin;
    const char* platform;
    const char* payment;
    const char* status;
    const char* type;
    QList<PA> shown;
  } rows[] = {
      {"another platform's online order, open", "Online Order", "Zestly", "", "open", "pickup", {PA::print}},
      {"another platform's online order, paid", "Online Order", "Zestly", "Online", "paid", "delivery", {PA::print}},
      {"an online order without a platform", "Online Order", nullptr, "", "paid", "pickup", {PA::print}},
      {"our platform, paid online", "Online Order", "BRELMPOS", "Online", "paid", "pickup",
       {PA::void_order, PA::reopen, PA::print}},
      {"our platform, paid in store", "Online Order", "BRELMPOS", "In Store", "paid", "pickup",
       {PA::void_order, PA::reopen, PA::print, PA::tip}},
      {"our platform, paid on delivery", "Online Order", "BRELMPOS", "On Delivery", "paid", "delivery",
       {PA::void_order, PA::reopen, PA::print, PA::tip}},
      {"paid at the counter", "POS", nullptr, "", "paid", "stay", {PA::void_order, PA::reopen, PA::print, PA::tip}},
      {"void", "POS", nullptr, "", "void", "to go", {PA::reopen, PA::print}},
      {"combined", "POS", nullptr, "", "combined", "to go", {PA::print}},
      {"open to go", "POS", nullptr, "", "open", "to go",
       {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay, PA::combine}},
      {"open pickup", "POS", nullptr, "", "open", "pickup",
       {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay, PA::combine}},
      {"open stay", "POS", nullptr, "", "open", "stay", {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay}},
      {"open our platform order", "Online Order", "BRELMPOS", "", "open", "delivery",
       {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json o = order_json::order("o1");
    o["origin"] = row.origin;
    // A null platform leaves the field as the builder made it. The payment is dereferenced on the
    // next line, so a row without one must hold an empty string and not a null pointer.
    if (row.platform) o["originPlatform"] = row.platform;
    if (*row.payment) o["originPayment"] = row.payment;
    o["orderStatus"] = row.status;
    o["orderType"] = row.type;
    EXPECT_EQ(landscape::orderPreviewActionsFor(_previewOrder(o)), row.shown);
  }
}

TEST(OrderPreviewActions, FloorPlanButtonsByStatusTypeAndOrdersAtTheTable) {
  const QList<DA> openStay = {DA::load,     DA::send,       DA::discount, DA::split,       DA::check,
                              DA::pay,      DA::shareTable, DA::void_order, DA::tip,     DA::combine,
                              DA::switchTable, DA::changeServer, DA::orderType};
  const struct {
    const char* name;
    const char* status;
    const char* type;
    // True when the table holds more than one order. That takes switchTable away, and clearTable
    // as well once the order is paid; the bar rows also lack shareTable and combine, whatever this
    // flag says.
    bool multiple;
    QList<DA> shown;
  } rows[] = {
      {"open stay, one order", "open", "stay", false, openStay},
      {"open stay, two orders", "open", "stay", true,
       {DA::load, DA::send, DA::discount, DA::split, DA::check, DA::pay, DA::shareTable, DA::void_order, DA::tip,
        DA::combine, DA::changeServer, DA::orderType}},
      {"open bar", "open", "bar", false,
       {DA::load, DA::send, DA::discount, DA::split, DA::check, DA::pay, DA::void_order, DA::tip, DA::switchTable,
        DA::changeServer, DA::orderType}},
      {"paid stay", "paid", "stay", false,
       {DA::print, DA::shareTable, DA::clearTable, DA::void_order, DA::tip, DA::combine, DA::switchTable}},
      {"paid stay, two orders", "paid", "stay", true, {DA::print, DA::shareTable, DA::void_order, DA::tip, DA::combine}},
      {"paid bar", "paid", "bar", false, {DA::print, DA::clearTable, DA::void_order, DA::tip, DA::switchTable}},
      {"paid bar, two orders", "paid", "bar", true, {DA::print, DA::void_order, DA::tip}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json o = order_json::order("o1");
    o["orderStatus"] = row.status;
    o["orderType"] = row.type;
    EXPECT_EQ(landscape::orderPreviewDineinActionsFor(_previewOrder(o), row.multiple), row.shown);
  }
  // Being shown and being enabled are separate questions: split is disabled for seated and
  // combined orders, while pay stays enabled for all four statuses. An empty status counts as one
  // that allows splitting.
  for (const auto& [status, splitEnabled] :
       {std::pair{"seated", false}, std::pair{"combined", false}, std::pair{"sent", true}, std::pair{"", true}}) {
    SCOPED_TRACE(status);
    EXPECT_EQ(landscape::orderPreviewDineinActionEnabled(DA::split, status), splitEnabled);
    EXPECT_TRUE(landscape::orderPreviewDineinActionEnabled(DA::pay, status));
  }
}

TEST(OrderPreviewTexts, OrderTypeCombinedStampAndDueTime) {
  // The translations must be loaded and the locale set before the table below, because its i18n
  // calls run while the rows are being built.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  const struct {
    const char* type;
    const char* table;
    QString text;
  } types[] = {
      {"stay", "T4", i18n("pos.summaryPage.orderType.dineIn")},
      {"stay", "", i18n("pos.summaryPage.orderType.stay")},
      {"to go", "", i18n("pos.summaryPage.orderType.togo")},
      {"pickup", "", i18n("pos.summaryPage.orderType.pickup")},
      {"delivery", "", i18n("pos.summaryPage.orderType.delivery")},
      {"bar", "", "Bar"},
  };
  // The table name decides between two texts for "stay": with "T4" it reads as dine in, with an
  // empty name as stay. The bar row expects a literal word instead of a translated key.
  for (const auto& row : types) {
    SCOPED_TRACE(row.type);
    Json o = order_json::order("o1");
    o["orderType"] = row.type;
    o["tableName"] = row.table;
    EXPECT_EQ(OrderPreview::getOrderType(_previewOrder(o)), row.text);
  }
  Json combined = order_json::order("o1");
  combined["combinedOrders"] = "1042, 1043";
  combined["combinedTables"] = "T2 T3";
  EXPECT_EQ(OrderPreview::combinedStampText(_previewOrder(combined)), "#1042, 1043 (T2 T3)");
  // Without combined orders and tables the parentheses disappear, but the number sign and its
  // trailing space remain.
  EXPECT_EQ(OrderPreview::combinedStampText(_previewOrder(order_json::order("o2"))), "# ");

  const DateTime due = DateTime::fromFields(2025, 3, 7, 14, 5);
  // The second argument is in minutes: 90 / 60 gives the 1.5 hours in the text. A negative or
  // absent value drops the whole parenthesis and leaves the due time unchanged.
  EXPECT_EQ(OrderPreview::dueTimeText(due, 90), "Time Due: 3/7/25 2:05 PM (Sending in 1.5 hr(s))");
  EXPECT_EQ(OrderPreview::dueTimeText(due, -3), "Time Due: 3/7/25 2:05 PM");
  EXPECT_EQ(OrderPreview::dueTimeText(due, std::nullopt), "Time Due: 3/7/25 2:05 PM");
}

}  // namespace
