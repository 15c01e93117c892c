// The due-time line of the customer form, chosen as a cashier would, on the local store server.
#include "ui/front_ends/landscape/widgets/customer_info/customer_time_due_input.h"

#include <QComboBox>
#include <QTest>

#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/landscape_store_test_support.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "ui/shared_widgets/three_section_time_picker.h"

using namespace landscape;

namespace {

constexpr const char* kPrepPath = "/v2/order/prep-time";

class CustomerTimeDueInputTest : public OnLocalStore<LandscapeTest> {
 protected:
  // The clock is set after the base is up and before any input is placed, because the input takes
  // its starting day, hour and minute from it. The dates expected below are all counted from this
  // moment.
  void SetUp() override {
    OnLocalStore<LandscapeTest>::SetUp();
    // 2024-03-05 14:37:20 local time.
    clock.setNowMicrosUtc(DateTime::fromFields(2024, 3, 5, 14, 37, 20).epochMicros());
  }
  // The input reads and writes the form's values through the two pointers, so tests check dueTime
  // and prepMinutes directly. It may have to ask the store before it is ready, hence the wait of
  // up to five seconds.
  CustomerTimeDueInput* place(bool isNewOrder) {
    frame = std::make_unique<KitFrame>(QSize(1280, 800));
    auto* input = frame->place(new CustomerTimeDueInput(isNewOrder, &dueTime, &prepMinutes), {0, 0}, {1200, 80});
    EXPECT_TRUE(waitFor([&] { return input->isReady(); }, 5000));
    QCoreApplication::processEvents();
    return input;
  }
  // A delivery order this terminal holds at the store, with that due time when one is given,
  // on screen as the store answered it.
  void openOrder(std::optional<DateTime> timeDue) {
    // ASSERT needs a function that returns nothing, and a failure here leaves only this helper,
    // not the test that called it.
    store_server_test::Answer made = call("POST", "/api/order?order_type=delivery&staff=Manager", Json(), kDevice);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    if (timeDue) {
      made = call("POST", "/v2/order/due-time", Json{{"dueTime", timeDue->toIso().toStdString()}, {"prepMinutes", 0}}, kDevice);
      ASSERT_EQ(made.status, 200) << made.text().toStdString();
    }
    putOrderOnScreen(made.json());
    // Forgets the requests that made the order, so a test's counts begin with what the input
    // itself sends.
    local->faults().clearRequests();
  }
  // The frame is declared after the two values and so is destroyed before them, which keeps the
  // input's pointers valid for its whole life.
  CustomerTimeDueInput::DueTime dueTime;
  CustomerTimeDueInput::PrepMinutes prepMinutes;
  std::unique_ptr<KitFrame> frame;
};

TEST_F(CustomerTimeDueInputTest, ANewOrderStartsNowAndAsksTheStoreNothing) {
  CustomerTimeDueInput* input = place(true);
  EXPECT_TRUE(local->requests("GET", kPrepPath).isEmpty()) << "no preparation time for a new order";
  EXPECT_EQ(input->findChild<QLabel*>("CustomerTimeDueLabel")->text(), i18n("customerInfo.timeDue"));
  EXPECT_EQ(input->datePicker()->shownText(), "3/5/2024");
  EXPECT_EQ(input->timePicker()->sections().time(), std::nullopt) << "the form's due time is none";
  EXPECT_EQ(input->prepField()->placeholderText(), "Preparation Time");
  EXPECT_EQ(input->findChild<QLabel*>("CustomerTimeDuePrepUnit")->text(), "Mins");
  EXPECT_TRUE(input->prepField()->isEnabled());
  EXPECT_EQ(prepMinutes.state(), std::nullopt);
  EXPECT_EQ(dueTime.state(), std::nullopt) << "nothing chosen, nothing written";

  // The date alone: the start-up hour and minute on that day.
  input->datePicker()->chooseDay(QDate(2024, 3, 9));
  ASSERT_TRUE(dueTime.state());
  EXPECT_EQ(dueTime.state()->toText(), "2024-03-09 14:37:00.000");

  // A time: hour 6, minute 15, afternoon.
  input->timePicker()->chooseHour(6);
  input->timePicker()->chooseMinute(15);
  // Hour 6 and minute 15 are on the twelve-hour dial; flipping the period turns 6:15 into 18:15,
  // on the day chosen before.
  input->timePicker()->flipPeriod();
  EXPECT_EQ(dueTime.state()->toText(), "2024-03-09 18:15:00.000");
  EXPECT_EQ(input->timeOfDay(), QTime(18, 15));

  // Minutes are digits only; the form takes each whole number typed.
  QTest::keyClicks(input->prepField(), "2x5");
  EXPECT_EQ(input->prepField()->text(), "25");
  EXPECT_EQ(prepMinutes.state(), 25);
  input->prepField()->selectAll();
  QTest::keyClick(input->prepField(), Qt::Key_Backspace);
  EXPECT_EQ(prepMinutes.state(), 25) << "an empty text is no number and changes nothing";
  screenshot(frame->parent(), "customer_time_due_input");
}

TEST_F(CustomerTimeDueInputTest, TheDateCanBeChosenFromTodayToThirtyDaysOn) {
  CustomerTimeDueInput* input = place(true);
  input->datePicker()->openPopOver();
  ThemedCalendar* calendar = input->datePicker()->calendar();
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->minimumDate(), QDate(2024, 3, 5));
  // Thirty days from 5 March: 26 of them reach 31 March, and the other 4 end on 4 April.
  EXPECT_EQ(calendar->maximumDate(), QDate(2024, 4, 4));
  input->datePicker()->popOver()->close();
}

// The store's preparation time of a delivery (45 minutes in the demo store) fills the field.
TEST_F(CustomerTimeDueInputTest, AnOpenOrderWithoutDueTimeTakesNowAndThePreparationTime) {
  openOrder(std::nullopt);
  CustomerTimeDueInput* input = place(false);
  EXPECT_EQ(local->requests("GET", kPrepPath).size(), 1);
  EXPECT_EQ(prepMinutes.state(), 45);
  EXPECT_EQ(input->prepField()->text(), "45");
  EXPECT_EQ(input->datePicker()->shownText(), "3/5/2024");
  EXPECT_EQ(input->timePicker()->sections().time(), std::nullopt) << "the form's due time is still none";
  // The order and the form are checked apart: the order on screen gets a due time of now, while
  // the form's own value stays none until the cashier chooses.
  const Order::Ptr order = TakingOrder::read()->state();
  ASSERT_TRUE(order && order->timeDue);
  EXPECT_EQ(order->timeDue->epochMicros(), clock.now().epochMicros()) << "now, in memory";
  EXPECT_EQ(local->faults().requests().size(), 1) << "only the preparation time was asked; the due time is not sent";
  EXPECT_EQ(dueTime.state(), std::nullopt);
  EXPECT_EQ(input->timeOfDay(), QTime(14, 37));
}

TEST_F(CustomerTimeDueInputTest, AnOpenOrderStartsFromItsDueTime) {
  const DateTime due = DateTime::fromFields(2024, 3, 7, 9, 5);
  openOrder(due);
  // The refusal is set up before the input is placed, since the preparation time is asked for
  // while it gets ready. place() still expects it to become ready, so a failed read must not hold
  // the line back.
  local->faults().refuseNext("GET", kPrepPath, 500, QStringLiteral("The store is busy"));
  dueTime.setState(due);  // the form starts with the order's due time
  CustomerTimeDueInput* input = place(false);
  EXPECT_EQ(prepMinutes.state(), std::nullopt) << "no preparation time could be read";
  EXPECT_EQ(input->prepField()->text(), "");
  EXPECT_EQ(input->datePicker()->shownText(), "3/7/2024");
  EXPECT_EQ(input->timePicker()->sections().time(), QTime(9, 5));
  // Compared with the time the order was made with, to show that the present moment is filled in
  // for an order without a due time and does not replace an existing one.
  EXPECT_EQ(TakingOrder::read()->state()->timeDue, due) << "the order keeps its own";
  // Another day keeps the order's time of day.
  input->datePicker()->chooseDay(QDate(2024, 3, 8));
  EXPECT_EQ(dueTime.state()->toText(), "2024-03-08 09:05:00.000");
}

}  // namespace
