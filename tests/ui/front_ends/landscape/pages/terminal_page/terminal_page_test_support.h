#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page.h"
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page_footer.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/runtime/status_alert.h"

// The terminal settings page in the landscape POS, opened from home with a manager signed in.
class TerminalPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    // The name the store server knows this terminal by; Save refuses a record without one.
    EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Counter 1")));
  }
  static std::shared_ptr<PosTerminalSettings> settings() { return PosTerminalSettings::read(); }

  // Opens "/terminal" over the home page and lets it reset from storage.
  landscape::TerminalPage* openTerminalPage() {
    flushDeletes();
    nav()->pushRoute(landscape::LandscapePosRouter::byPath("/terminal"));
    settle(50);
    return terminalPage();
  }
  landscape::TerminalPage* terminalPage() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<landscape::TerminalPage*>(top->widget()) : nullptr;
  }
  void showTab(int index) {
    QTest::mouseClick(terminalPage()->tabButton(index), Qt::LeftButton);
    settle(50);
  }
  template <class W = QWidget>
  W* find(const QString& name) const {
    W* found = terminalPage() ? terminalPage()->findChild<W*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
  }
  static void type(QLineEdit* field, const QString& text) {
    field->setFocus();
    QTest::keyClicks(field, text);
  }
  static void retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  // Picks an item of a drop-down row by clicks.
  void pick(const QString& rowKey, int index) {
    auto* row = find<landscape::TerminalPageDropdown>(rowKey);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->opener(), Qt::LeftButton);
    ASSERT_TRUE(row->isOpen()) << rowKey.toStdString();
    tap(row->popup(), rowKey + "Item" + QString::number(index));
    settle(30);
  }
  void toggle(const QString& rowKey) {
    auto* row = find<landscape::TerminalPageSwitch>(rowKey);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row->toggle(), Qt::LeftButton);
    settle(30);
  }
  void save() {
    QTest::mouseClick(terminalPage()->footer()->saveButton(), Qt::LeftButton);
    settle(150);
  }
  // The status alert on top, if any.
  StatusAlertView* alert() const { return dialogOf<StatusAlertView>(); }
  void closeAlert() {
    StatusAlertView* view = alert();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->okButton(), Qt::LeftButton);
    settle(50);
  }
  void signInManager() {
    const std::optional<Staff> manager = staffWithPin("1234");
    ASSERT_TRUE(manager);
    signIn(manager);
  }
  // Deletes what was left to be deleted (pages taken off the navigator).
  static void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // The record as it is stored.
  static PosTerminalSetting stored() { return *LocalStorage::posTerminalSetting(); }
};
