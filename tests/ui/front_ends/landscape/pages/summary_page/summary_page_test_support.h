/*
 * Helpers for the summary tests turn JSON into orders and reduce results to plain string lists, so
 * that one comparison covers both content and order. A ready-made summary feeds the footer checks.
 * The small fixture loads the texts and nothing else, which suits tests that call the page's
 * static functions without a window or a server.
 */
#pragma once

// What the summary page tests share: the day's orders and the store builders, and the fixture.
#include "ui/front_ends/landscape/pages/summary_page/summary_page.h"

#include <QScrollArea>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/summary_report_provider/summary_report.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_footer/summary_footer.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_header/summary_header.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_header/summary_page_filter/summary_page_filter.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_order_list.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_list/summary_payout_list.h"

using namespace landscape;

namespace {

inline SummaryOrder::Ptr _order(const Json& j) { return SummaryOrder::fromJson(j); }

inline QStringList _numbers(const QList<SummaryOrder::Ptr>& orders) {
  QStringList out;
  // An order without a number becomes "-", which keeps it visible in a failed comparison.
  for (const auto& o : orders) out.append(o->orderNumber.value_or("-"));
  return out;
}

inline QStringList _keys(const QList<SummaryFooter::Figure>& figures) {
  QStringList out;
  for (const auto& f : figures) out.append(f.key);
  return out;
}

// Every figure above zero, for the footer's visibility rules.
inline Summary _everyFigure() {
  // The counts agree with each other: 4 closed, 3 open and 2 void make 9, as do the six order
  // types. Paid 80 and unpaid 40 make the 120.
  return Summary{.allOrderCount = 9,
                 .closeOrderCount = 4,
                 .openOrderCount = 3,
                 .voidOrderCount = 2,
                 .stayOrderCount = 2,
                 .dineInOrderCount = 3,
                 .barOrderCount = 1,
                 .togoOrderCount = 1,
                 .pickupOrderCount = 1,
                 .deliveryOrderCount = 1,
                 .numberOfGuests = 11,
                 .orderTotals = 120,
                 .paidAmount = 80,
                 .tipsAmount = 9,
                 .unpaidAmount = 40,
                 .voidAmount = 15,
                 .surchargeAmount = 1};
}

}  // namespace

class SummaryLogic : public ::testing::Test {
 protected:
  // Expected values include English literals as well as i18n lookups, so the locale is fixed
  // before each test.
  void SetUp() override {
    Translations::instance().load();
    Translations::instance().setLocale("en_US");
  }
};
