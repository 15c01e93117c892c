/*
 * Drives the guest-number sheet by taps and compares the text it hands back. A coroutine awaits
 * the sheet and writes the answer into the fixture, which looks up the open panel once events have
 * been processed. Entries stay text, leading zeros included; turning one into a count is checked
 * separately, without a window.
 */
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"

#include <QLineEdit>

#include "ui/shared_widgets/kit_test_support.h"

namespace {

// The outer optional stays empty until the sheet has answered; out must stay valid until then.
QCoro::Task<> keepAnswer(Navigator* nav, std::optional<std::optional<QString>>* out) {
  *out = co_await EnterGuestNumber::show(nav);
}

struct Sheet {
  KitFrame f{{360, 640}, {720, 1280}};
  std::optional<std::optional<QString>> result;
  EnterGuestNumber* panel = nullptr;
  Sheet() {
    keepAnswer(f.nav, &result);
    QCoreApplication::processEvents();
    panel = f.nav->findChild<EnterGuestNumber*>();
  }
  void keys(const QStringList& list) {
    for (const QString& k : list) tap(panel, k == "<" ? QString("EnterGuestNumberBackspace") : "PinpadNumber-" + k);
  }
  QString answer() {
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
    // An answer without text becomes a marker word, which keeps it apart from a confirmed empty
    // entry.
    return result && *result ? **result : QString("<none>");
  }
};

TEST(EnterGuestNumber, ConfirmClosesWithTheEntry) {
  const struct {
    QStringList keys;
    // 1, 2, backspace, 3 runs through 12 and 1 to 13; backspace on an empty entry leaves it empty.
    const char* answer;
  } rows[] = {{{}, ""}, {{"1", "2"}, "12"}, {{"1", "2", "<", "3"}, "13"}, {{"<"}, ""}, {{"0", "0"}, "00"}, {{"0", "5"}, "05"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    Sheet s;
    ASSERT_NE(s.panel, nullptr);
    s.keys(row.keys);
    EXPECT_EQ(s.panel->findChild<QLineEdit*>("EnterGuestNumberField")->text(), row.answer);
    tap(s.panel, "EnterGuestNumberConfirm");
    EXPECT_EQ(s.answer(), row.answer);
  }
}

TEST(EnterGuestNumber, TheCloseButtonAnswersZero) {
  Sheet s;
  s.keys({"4"});
  EXPECT_NE(s.panel->findChild<QWidget*>("EnterGuestNumberBlank"), nullptr);
  const QImage shot = screenshot(&s.f.window, "enter_guest_number");
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 3000);
  tap(s.panel, "EnterGuestNumberClose");
  EXPECT_EQ(s.answer(), "0");
}

TEST(EnterGuestNumber, GuestCountOfAnAnswer) {
  // Empty text, 0 and 00 give no count, and neither do twenty nines, which exceed an int.
  const struct {
    const char* answer;
    std::optional<int> count;
  } rows[] = {{"", std::nullopt}, {"0", std::nullopt}, {"00", std::nullopt}, {"05", 5}, {"12", 12},
              {"99999999999999999999", std::nullopt}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.answer);
    EXPECT_EQ(EnterGuestNumber::guestCount(row.answer), row.count);
  }
}

}  // namespace
