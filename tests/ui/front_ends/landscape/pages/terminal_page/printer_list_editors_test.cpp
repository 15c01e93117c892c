/*
 * Checks how the terminal page's printer lists are edited and shown, from the plain list functions
 * up to the widgets. Each edit takes the rows and returns a new list; the editor widgets hand that
 * list to onChange and are redrawn when the owner passes rows back through update. The fixture
 * collects the reported lists, installs a fake clock that the delayed address fields run on, and
 * feeds the health service from a recorded command runner. The last test follows that service's
 * results to the status dots.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "platform/command_runner.h"
#include "services/device_health_check_service/device_health_check_service.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/printer_list_edits.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting_printer_list.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_printer_health_status.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"

using namespace landscape;

namespace {

// Fields not set here keep their defaults, so an edited row equals one built by this helper only
// if the edit touched nothing else.
PosTerminalLocalPrinterSettingOption printerRow(const QString& id, const QString& ip, qint64 beep = 0) {
  return PosTerminalLocalPrinterSettingOption{.id = id, .ip = ip, .beep = beep};
}

std::shared_ptr<Printer> storePrinter(const QString& id, const QString& name) {
  auto p = std::make_shared<Printer>();
  p->id = id;
  p->name = name;
  return p;
}

TEST(PrinterListEdits, EveryEditGivesANewListAndLeavesTheOldOne) {
  const PrinterRows rows{printerRow("a", "127.0.0.1", 2), printerRow("b", "127.0.0.2"), printerRow("c", "127.0.0.3")};
  // The copy is taken before the edits run and compared at the end, so an edit that changed its
  // input in place would be noticed.
  const PrinterRows before = rows;
  // The edits run while the table is being built, all on the same rows; one that altered its input
  // would also spoil the cases after it.
  const struct {
    const char* name;
    PrinterRows got;
    PrinterRows expected;
  } cases[] = {
      {"add appends a blank row", PrinterListEdits::addPrinter(rows),
       {rows[0], rows[1], rows[2], PosTerminalLocalPrinterSettingOption{}}},
      {"remove the middle row", PrinterListEdits::removePrinter(rows, 1), {rows[0], rows[2]}},
      {"choose a printer keeps the address and beeps", PrinterListEdits::updatePrinter(rows, 0, "z"),
       {printerRow("z", "127.0.0.1", 2), rows[1], rows[2]}},
      {"address", PrinterListEdits::updateIP(rows, 2, "127.0.0.9"), {rows[0], rows[1], printerRow("c", "127.0.0.9")}},
      {"beeps", PrinterListEdits::updateBeeps(rows, 1, 5), {rows[0], printerRow("b", "127.0.0.2", 5), rows[2]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.expected);
  }
  EXPECT_EQ(rows, before);
  EXPECT_EQ(PrinterListEdits::addPrinter({}).first().commandSet, "tspl");

  // Sizes are cut, not rounded: 2.999 gives 2.99, where rounding would give 3. The comparison has
  // no tolerance, so the cut value must be the very double that the literal 2.99 stands for.
  const struct {
    double typed;
    double kept;
  } sizes[] = {{3.14159, 3.14}, {2.5, 2.5}, {2.999, 2.99}, {2.0, 2.0}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.typed);
    EXPECT_EQ(PrinterListEdits::updateWidth(rows, 0, s.typed)[0].width, s.kept);
    EXPECT_EQ(PrinterListEdits::updateHeight(rows, 0, s.typed)[0].height, s.kept);
  }
  // The inner call sets a width first, so the test shows that an empty value clears it and does
  // not leave the 2.0 in place.
  EXPECT_EQ(PrinterListEdits::updateWidth(PrinterListEdits::updateWidth(rows, 0, 2.0), 0, std::nullopt)[0].width,
            std::nullopt);

  // For row 1 the printers a and c are held by rows 0 and 2, which leaves b and d of the four.
  const StorePrinters printers{storePrinter("a", "Front"), storePrinter("b", "Bar"), storePrinter("c", "Kitchen"),
                               storePrinter("d", "Patio")};
  QStringList offered;
  for (const auto& p : PrinterListEdits::offeredPrinters(printers, rows, 1)) offered << p->id;
  EXPECT_EQ(offered, (QStringList{"b", "d"})) << "the row's own printer stays, those of other rows go";
  // An unknown id gives null, so callers must be ready for a row whose printer is no longer in the
  // store.
  EXPECT_EQ(PrinterListEdits::checkIsIncluded(printers, "zz"), nullptr);
  // The number is the index plus one and appears only when there is more than one row: index 2 of
  // 3 gives "-3", a lone row gives the bare title.
  EXPECT_EQ(PrinterListEdits::blockTitle("Sales Printer", 0, 1), "Sales Printer");
  EXPECT_EQ(PrinterListEdits::blockTitle("Sales Printer", 2, 3), "Sales Printer-3");
}

// Member order matters. The scoped clock refers to the fake clock and so follows it, and the frame
// comes after both, so that its widgets are destroyed while the clock still exists.
class PrinterListEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DeviceHealthCheckService::defineProvider();
    // The override replaces the service's factory before any widget reads it, so the checks use
    // the recording runner and the settings below.
    Providers::override(DeviceHealthCheckService::kProviderName, [this] {
      return std::make_shared<DeviceHealthCheckService>(
          runner, [] {
            PosTerminalSetting s;
            s.localPrinterSetting.salesPrinters = {printerRow("a", "127.0.0.1"), printerRow("b", "127.0.0.2")};
            return std::optional<PosTerminalSetting>(s);
          });
    });
    runner->answer = [](const RecordingCommandRunner::Call& call) {
      return CommandResult{true, false, call.arguments.last() == "127.0.0.2" ? 1 : 0, {}};
    };
  }
  // Pending delays and providers live outside the fixture and would otherwise carry over into the
  // next test.
  void TearDown() override {
    Debouncer::reset();
    Providers::reset();
  }
  // The callback captures the fixture, so a list must not report after the fixture is gone. The
  // same options serve the sales and the label list, although the label list shows no beep choice
  // even with showBeep set.
  TerminalPagePrinterListEditor::Options options(PrinterRows rows, bool locked = false) {
    return {.key = "Sales",
            .title = "Sales Printer",
            .printers = {storePrinter("a", "Front"), storePrinter("b", "Bar"), storePrinter("c", "Kitchen")},
            .rows = std::move(rows),
            .onChange = [this](const PrinterRows& r) { reported.append(r); },
            .showBeep = true,
            .locked = locked};
  }

  std::shared_ptr<RecordingCommandRunner> runner = std::make_shared<RecordingCommandRunner>();
  FakeClock clock;
  ScopedClock installed{clock};
  KitFrame frame{{1024, 1400}};
  QList<PrinterRows> reported;
};

TEST_F(PrinterListEditorTest, BlocksByRowWithTitlesRemoveAndAddByClicks) {
  const PrinterRows rows{printerRow("a", "127.0.0.1"), printerRow("b", "127.0.0.2"), printerRow("", "")};
  auto* list = frame.place(new TerminalPageLocalPrinterSettingPrinterList(options(rows)), {0, 0}, {1024, 1400});
  ASSERT_EQ(list->blockCount(), 3);
  EXPECT_EQ(list->header(0)->text(), "Sales Printer-1");
  EXPECT_EQ(list->header(2)->text(), "Sales Printer-3");
  EXPECT_EQ(list->removeButton(0), nullptr) << "the first row cannot be removed";
  ASSERT_NE(list->removeButton(1), nullptr);
  EXPECT_EQ(list->nameDropdown(0)->shownText(), "Front");
  EXPECT_EQ(list->nameDropdown(2)->shownText(), "") << "a blank row shows no printer";
  EXPECT_EQ(list->nameDropdown(2)->options().items, (QList<QVariant>{QString("c")})) << "a and b are taken";
  EXPECT_EQ(list->beepDropdown(0)->shownText(), "No Beep");

  QTest::mouseClick(list->removeButton(1), Qt::LeftButton);
  ASSERT_EQ(reported.size(), 1);
  EXPECT_EQ(reported.last(), (PrinterRows{rows[0], rows[2]}));
  // The owner gives the new list back; the blank row is now the second.
  list->update(options(reported.last()));
  ASSERT_EQ(list->blockCount(), 2);
  EXPECT_EQ(list->header(1)->text(), "Sales Printer-2");
  // Removing the second row frees printer b, so the blank row is now offered b and c, in the order
  // of the store's printers.
  EXPECT_EQ(list->nameDropdown(1)->options().items, (QList<QVariant>{QString("b"), QString("c")}));

  QTest::mouseClick(list->nameDropdown(1)->opener(), Qt::LeftButton);
  ASSERT_TRUE(list->nameDropdown(1)->isOpen());
  // Item 1 is the second printer offered, which is c.
  tap(list->nameDropdown(1)->popup(), "Sales_1_NameItem1");
  EXPECT_EQ(reported.last()[1].id, "c");
  EXPECT_EQ(reported.last()[1].ip, "") << "choosing a printer does not fill in its address";

  // No update came between the choice and this tap, so the widget must build on its own last
  // result and not on the rows the owner last gave it; otherwise the choice of c would be lost.
  tap(list, "Sales_AddNew");
  EXPECT_EQ(reported.last().size(), 3);
  EXPECT_EQ(reported.last()[1].id, "c") << "an edit builds on the one before it";

  // The owner gives the list back: a list of one row shows the bare title and no remove button.
  list->update(options({rows[0]}));
  ASSERT_EQ(list->blockCount(), 1);
  EXPECT_EQ(list->header(0)->text(), "Sales Printer");
}

TEST_F(PrinterListEditorTest, ALockedListOffersNoChangeButALockedLabelListKeepsItsRemoveButtons) {
  const PrinterRows rows{printerRow("a", "127.0.0.1"), printerRow("b", "127.0.0.2")};
  auto* list = frame.place(new TerminalPageLocalPrinterSettingPrinterList(options(rows, true)), {0, 0}, {1024, 900});
  EXPECT_EQ(list->addButton(), nullptr);
  EXPECT_EQ(list->removeButton(1), nullptr);
  EXPECT_TRUE(list->ipInput(0)->field()->isReadOnly());
  EXPECT_TRUE(list->nameDropdown(0)->options().disabled);
  EXPECT_TRUE(list->beepDropdown(1)->options().disabled);
  // The click is still delivered to the opener of a disabled dropdown, and it must not open.
  QTest::mouseClick(list->nameDropdown(0)->opener(), Qt::LeftButton);
  EXPECT_FALSE(list->nameDropdown(0)->isOpen());
  delete list;

  PrinterRows labels{printerRow("a", "127.0.0.1"), printerRow("b", "127.0.0.2")};
  labels[1].width = 3.0;
  labels[1].commandSet = "zpl";
  // The lock makes the size field read-only, but the remove button stays and, as the click below
  // shows, still reports the shortened list.
  auto* labelList = frame.place(new TerminalPageLocalPrinterSettingLabelList(options(labels, true)), {0, 0}, {1024, 1400});
  EXPECT_NE(labelList->removeButton(1), nullptr);
  EXPECT_EQ(labelList->healthDot(0), nullptr);
  EXPECT_EQ(labelList->beepDropdown(0), nullptr);
  EXPECT_EQ(labelList->commandSetDropdown(1)->shownText(), "zpl");
  // A whole size is shown without decimals: 3.0 reads "3".
  EXPECT_EQ(labelList->widthField(1)->text(), "3");
  EXPECT_TRUE(labelList->widthField(1)->isReadOnly());
  QTest::mouseClick(labelList->removeButton(1), Qt::LeftButton);
  EXPECT_EQ(reported.last(), PrinterRows{labels[0]});
}

TEST_F(PrinterListEditorTest, LabelSizesAreCutAfterTwoDecimalsAndEachAddressReportsOnItsOwn) {
  PrinterRows labels{printerRow("a", "127.0.0.1"), printerRow("b", "127.0.0.2")};
  auto* list = frame.place(new TerminalPageLocalPrinterSettingLabelList(options(labels)), {0, 0}, {1024, 1400});
  list->widthField(0)->setFocus();
  QTest::keyClicks(list->widthField(0), "3.14159");
  // The clock has not moved, so a width is reported while it is being typed, unlike an address,
  // which waits.
  EXPECT_EQ(reported.last()[0].width, 3.14);
  EXPECT_EQ(list->widthField(0)->text(), "3.14159") << "the field keeps what was typed";
  reported.clear();
  list->ipInput(0)->field()->setFocus();
  QTest::keyClicks(list->ipInput(0)->field(), "9");
  // The second address is typed 400 ms after the first, and the 1000 ms that follow are enough for
  // both to report. If the fields shared one delay, the second could cancel the first and only one
  // list would arrive.
  clock.advance(400);
  list->ipInput(1)->field()->setFocus();
  QTest::keyClicks(list->ipInput(1)->field(), "8");
  clock.advance(1000);
  ASSERT_EQ(reported.size(), 2) << "typing in the second address did not swallow the first";
  EXPECT_EQ(reported[0][0].ip, "127.0.0.19");
  EXPECT_EQ(reported[1][1].ip, "127.0.0.28");
  screenshot(list, "terminal_page_label_printer_list");
}

TEST_F(PrinterListEditorTest, TheHealthDotShowsTheLastCheckOfItsAddress) {
  const struct {
    const char* name;
    QString ip;
    TerminalPagePrinterHealthStatus::Look look;
  } rows[] = {
      {"reachable", "127.0.0.1", TerminalPagePrinterHealthStatus::Look::reachable},
      {"unreachable", "127.0.0.2", TerminalPagePrinterHealthStatus::Look::unreachable},
      {"not checked", "127.0.0.3", TerminalPagePrinterHealthStatus::Look::none},
      {"empty", "", TerminalPagePrinterHealthStatus::Look::none},
  };
  // This dot is placed before the first check has a result, so it has to change by itself once the
  // service has one.
  auto* loading = frame.place(new TerminalPagePrinterHealthStatus("127.0.0.1"));
  const auto service = Providers::read<DeviceHealthCheckService>(DeviceHealthCheckService::kProviderName);
  ASSERT_TRUE(waitFor([&] { return service->state().hasValue(); }));
  ASSERT_TRUE(waitFor([&] { return loading->look() == TerminalPagePrinterHealthStatus::Look::reachable; }))
      << "the dot follows the check";
  EXPECT_TRUE(loading->isPulsing());
  // These dots are created after the check has finished and must show the right look at once. An
  // address without a result gives none, which is kept apart from unreachable.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* dot = frame.place(new TerminalPagePrinterHealthStatus(row.ip));
    EXPECT_EQ(dot->look(), row.look);
    EXPECT_EQ(dot->isPulsing(), row.look == TerminalPagePrinterHealthStatus::Look::reachable);
    delete dot;
  }
}

}  // namespace
