// The shared option cases through the hand-held's options sheet and combo sheet, by taps against
// the local store server: the cases' menu served as the store's catalogue, each row of the
// counter turned into the hand-held's gestures (a menu tile, an option tile and the quantity
// editor's "+" and "-", a size tile, a combo item tile, the chosen item's sheet with its stepper
// and Delete, the options sheet of a chosen item and its "Add to Combo"). The hand-held keeps the
// line on the device while it is chosen and sends it whole at "Add to Order", so each row's
// gestures must leave the pending line as the rules answer them, tap by tap, and a complete row
// must leave the store holding exactly its picks at its price; a refused tap is told and changes
// nothing, and a line that still lacks a pick is never sent.
//
// A row that needs a gesture the hand-held has not (the "+" of a group that takes each option
// once, an item's options sheet closed while a required pick is missing) is left to the front
// ends that have it.
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_test_support.h"

#include <QLabel>

#include "providers/udp_event_provider/store_event_cipher.h"
#include "support/option_cases.h"
#include "support/option_cases_store.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/handheld/dialogs/combo_modal/combo_modal.h"
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/option_refusal_text.h"

namespace {

using handpos::ComboModal;
using option_cases::Pick;
using options::StepKind;
using options::Tap;

// One press of a gesture: a widget by its name, a combo item's tile (found on the open combo
// sheet by its section and item), or the weight of a weighed item typed in (1.00).
struct Press {
  enum class Kind { key, comboItem, weight } kind = Kind::key;
  QString key;
  QString section;
  qint64 item = 0;
};

// The hand-held's gesture for one tap of a row, and the rules' answer it must give.
struct Gesture {
  QList<Press> presses;
  options::TapAnswer answer;
  QString refusalText;  // the words told when the answer is a refusal
};

Press key(const QString& name) { return {Press::Kind::key, name, {}, 0}; }

class HandheldOptionCasesTest : public HandheldTakingOrderTest {
 protected:
  void SetUp() override {
    HandheldTakingOrderTest::SetUp();
    ASSERT_TRUE(data.isValid());
    Json chosen = demoPayload();
    option_cases::placeCases(chosen);
    chosen["posDisplaySetting"]["groupSameProduct"] = false;  // each row its own line
    server->reply("GET", "/api/data", FakeReply::json(chosen));
    local = std::make_unique<store_server_test::LocalServer>(
        data.path(), store_server_test::testKey(), QString(),
        store_server_test::writeStore(data.path(), [&](Json& d) { d = chosen; }));
    storeDemoBranch();
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("hh-1")));
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
    Translations::instance().load();
  }
  void TearDown() override {
    HandheldTakingOrderTest::TearDown();
    local.reset();
  }

  // Signed in, a guest count at a free table, and order taking on its new order.
  void openTable(QSize size) {
    openHandheld(size);
    ASSERT_TRUE(waitForPage("/passcode", 15000)) << topPath().toStdString();
    enterPasscode("1234");
    ASSERT_TRUE(waitForPage("/main", 15000)) << topPath().toStdString();
    tapIn(page<handpos::HomePage>(), "HomePageDineIn");
    ASSERT_TRUE(waitForPage("/dine-in", 15000));
    auto* floor = page<handpos::DineInPage>();
    ASSERT_NE(floor, nullptr);
    handpos::DineInTable* table = nullptr;
    ASSERT_TRUE(waitFor([&] { return (table = floor->findChild<handpos::DineInTable*>("DineInTable_T1")) != nullptr; }, 15000));
    QTest::mouseClick(table, Qt::LeftButton);
    EnterGuestNumber* guests = nullptr;
    ASSERT_TRUE(waitFor([&] {
      Route* top = nav()->top();
      guests = top && top->name() == QLatin1String("EnterGuestNumber") ? qobject_cast<EnterGuestNumber*>(top->widget()) : nullptr;
      return guests != nullptr;
    }, 15000));
    tapIn(guests, "PinpadNumber-2");
    tapIn(guests, "EnterGuestNumberConfirm");
    ASSERT_TRUE(waitForPage("/takingOrder", 15000)) << topPath().toStdString();
    ASSERT_TRUE(waitFor([&] { return onScreen() != nullptr && menu() != nullptr; }, 15000));
  }
  // The item's tile, in whichever category holds it.
  void tapMenuItem(qint64 item) {
    ASSERT_NE(menu(), nullptr);
    for (int i = 0; i < 20 && !menu()->tileOf(item); ++i) {
      QWidget* category = menu()->findChild<QWidget*>(QStringLiteral("TakingOrderPageMenuCategory_%1").arg(i));
      if (!category) break;
      click(category);
    }
    ASSERT_TRUE(waitFor([&] { return menu()->tileOf(item) != nullptr; }, 15000)) << item;
    click(menu()->tileOf(item));
  }
  ComboModal* comboSheet() const {
    if (!nav()) return nullptr;
    for (Route* r : nav()->stack())
      if (auto* m = qobject_cast<ComboModal*>(r->widget())) return m;
    return nullptr;
  }
  void press(const Press& p) {
    QString name = p.key;
    if (p.kind == Press::Kind::comboItem) {
      ASSERT_TRUE(waitFor([&] { return comboSheet() != nullptr; }, 15000));
      ComboModal* sheet = comboSheet();
      int s = -1, i = -1;
      for (int k = 0; k < sheet->sections().size(); ++k)
        if (sheet->sections()[k]->id == p.section) s = k;
      ASSERT_GE(s, 0) << p.section.toStdString();
      const auto items = sheet->sectionItems(s);
      for (int k = 0; k < items.size(); ++k)
        if (items[k]->menuItemId == p.item) i = k;
      ASSERT_GE(i, 0) << p.item;
      sheet->screenWatch()->flush();
      name = QStringLiteral("TakingOrderPageComboModalItem_%1_%2").arg(s).arg(i);
    }
    if (p.kind == Press::Kind::weight) {
      // The weight typed on the pad the tile opened.
      ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->name() == QLatin1String("NumberInputPopup"); }, 15000));
      for (const char* digit : {"NumberInputButton_1", "NumberInputButton_0", "NumberInputButton_0"}) {
        ASSERT_NO_FATAL_FAILURE(press(key(QString::fromLatin1(digit))));
      }
      name = QStringLiteral("NumberInputConfirmButton");
    }
    QWidget* target = nullptr;
    ASSERT_TRUE(waitFor([&] {
      // The newest sheet's widget of that name: a sheet that closed may still wait for its deletion.
      target = nullptr;
      for (QWidget* w : window->findChildren<QWidget*>(name)) {
        if (!w->isVisible() || !w->isEnabled()) continue;
        auto* sheet = qobject_cast<TakingOrderPageOptionsModal*>(w->parentWidget());
        for (QWidget* up = w; up && !sheet; up = up->parentWidget()) sheet = qobject_cast<TakingOrderPageOptionsModal*>(up);
        if (sheet && sheet->isClosing()) continue;
        target = w;
      }
      return target != nullptr;
    }, 15000)) << name.toStdString() << " on " << (nav()->top() ? nav()->top()->name().toStdString() : std::string());
    click(target);
    QTest::qWait(50);  // a finger's pace: the sheet rebuilds after a choice
  }

  static QList<Pick> merged(QList<Pick> list) {
    QList<Pick> out;
    for (const Pick& p : list) {
      auto same = std::find_if(out.begin(), out.end(), [&](const Pick& o) { return o.id == p.id; });
      if (same != out.end()) same->quantity += p.quantity;
      else out.append(p);
    }
    std::sort(out.begin(), out.end(), [](const Pick& a, const Pick& b) { return a.id < b.id; });
    return out;
  }
  static QList<Pick> optionsOf(const QList<OrderDetailReqBodyModifier>& list) {
    QList<Pick> out;
    for (const auto& m : list) out.append({m.modifierId.value_or(0), m.quantity});
    return merged(out);
  }
  // A body's picks in one text, each combo choice with its size and its own options, to compare
  // the line on the device with the rules' answer.
  static std::string picksOf(const OrderDetailReqBody& body) {
    QStringList out{QStringLiteral("size %1").arg(body.variantId.value_or(0))};
    for (const Pick& p : optionsOf(body.modifierList)) out << QStringLiteral("%1x%2").arg(p.id).arg(p.quantity);
    QStringList choices;
    for (const auto& c : body.comboDetailsList) {
      QStringList own;
      for (const Pick& p : optionsOf(c.modifierList)) own << QStringLiteral("%1x%2").arg(p.id).arg(p.quantity);
      choices << QStringLiteral("%1/%2 x%3 size %4 [%5]")
                     .arg(c.comboSectionId.value_or(QString()))
                     .arg(c.menuItemId)
                     .arg(c.quantity)
                     .arg(c.variantId.value_or(0))
                     .arg(own.join(' '));
    }
    choices.sort();
    return (out.join(' ') + " | " + choices.join(", ")).toStdString();
  }
  static QList<Pick> storePicks(const Json& list, const char* key) {
    QList<Pick> out;
    for (const Json& entry : list) out.append({entry.value(key, qint64(0)), entry.value("quantity", qint64(1))});
    return merged(out);
  }
  QList<Json> storeLines(const QString& orderId) const {
    QList<Json> out;
    const std::optional<Json> kept = local->order(orderId);
    if (!kept) return out;
    for (const Json& seat : kept->value("seatList", Json::array()))
      for (const Json& l : seat.value("detailsList", Json::array())) out.append(l);
    return out;
  }

  // The catalogue item whose options a tap is on: the line's, or the combo choice's own.
  static MenuItem::Ptr ownerOf(const MenuItem::Ptr& item, const Tap& t) {
    if (!t.comboChoice) return item;
    for (const auto& section : item->comboSections)
      if (section->id == t.sectionId)
        for (const auto& choice : section->items)
          if (choice->menuItemId == *t.comboChoice) return choice->menuItem;
    return nullptr;
  }

  // The hand-held's gestures for a row's taps, worked out on the rules' own answers; none when a
  // tap needs a gesture the hand-held has not. A combo item chosen with options of its own opens
  // its options sheet by itself; the taps on its options are made there, and "Add to Combo"
  // closes it before any other tap.
  static std::optional<QList<Gesture>> gesturesOf(const options::OptionRules& rules, const MenuItem::Ptr& item,
                                                  const option_cases::Row& row, OrderDetailReqBody& body) {
    QList<Gesture> out;
    body = rules.newLine(1);
    std::optional<std::pair<QString, qint64>> openChoice;
    const auto limitOf = [&](const Tap& t) -> qint64 {
      const QList<options::Step> steps = t.comboChoice ? rules.choiceSteps(t.sectionId, *t.comboChoice) : rules.steps();
      for (const options::Step& s : steps) {
        if (t.step == StepKind::comboSection && s.kind == StepKind::comboSection && s.sectionId == t.sectionId) return s.max;
        if (t.step == StepKind::modifierGroup && s.kind == StepKind::modifierGroup && s.id == t.stepId) return s.max;
      }
      return 1;
    };
    const auto optionPresses = [&](const Tap& t, const QList<OrderDetailReqBodyModifier>& entries) -> std::optional<QList<Press>> {
      const MenuItem::Ptr owner = ownerOf(item, t);
      if (!owner) return std::nullopt;
      qint64 units = 0;
      for (const auto& m : entries)
        if (m.modifierId == t.choiceId) units += m.quantity;
      bool allowSame = false;
      for (const auto& g : rules.offeredGroups(*owner))
        if (g->id == t.stepId) allowSame = g->allowSameOption.value_or(false);
      const Press tile = key(QStringLiteral("ModifierItem_%1").arg(t.choiceId));
      const Press plus = key(QStringLiteral("TakingOrderPageOptionsModalPlus"));
      const Press minus = key(QStringLiteral("TakingOrderPageOptionsModalMinus"));
      switch (t.kind) {
        case Tap::Kind::pick:
          if (units > 0 && allowSame) {
            // A tap on it shows it in the quantity editor; "-" until none takes it off.
            QList<Press> presses{tile};
            for (qint64 n = 0; n < units; ++n) presses << minus;
            return presses;
          }
          return QList<Press>{tile};
        case Tap::Kind::add:
          if (units == 0) return QList<Press>{tile};
          if (!allowSame) return std::nullopt;  // no "+" where each option is taken once
          return QList<Press>{tile, plus};
        case Tap::Kind::remove:
          if (units == 0) return QList<Press>{};
          if (allowSame) return QList<Press>{tile, minus};
          if (units == 1) return QList<Press>{tile};
          return std::nullopt;
      }
      return std::nullopt;
    };
    const auto closeChoice = [&](QList<Press>& presses) -> bool {
      if (!openChoice) return true;
      if (!rules.validateChoice(body, openChoice->first, openChoice->second).isEmpty()) return false;
      presses << key(QStringLiteral("TakingOrderPageOptionsModalDoneButton"));
      openChoice.reset();
      return true;
    };
    for (const Tap& t : row.taps) {
      Gesture g;
      g.answer = rules.tap(body, t);
      if (g.answer.refusal != options::Refusal::none)
        g.refusalText = optionRefusalText(g.answer.refusal, QString(), limitOf(t), i18n(QStringLiteral("option.notOffered")));
      const bool onOpenChoice = t.comboChoice && openChoice && openChoice->first == t.sectionId && openChoice->second == *t.comboChoice;
      if (t.comboChoice && !onOpenChoice) return std::nullopt;
      if (!onOpenChoice && !closeChoice(g.presses)) return std::nullopt;
      const OrderDetailReqBodyComboDetail* choice = nullptr;
      if (onOpenChoice)
        for (const auto& c : body.comboDetailsList)
          if (c.menuItemId == *t.comboChoice && c.comboSectionId.value_or(QString()) == t.sectionId) choice = &c;
      switch (t.step) {
        case StepKind::variant: {
          bool offered = false;
          if (onOpenChoice) {
            for (const ComboItemPrice& p : rules.choiceVariants(t.sectionId, *t.comboChoice)) offered |= p.variantId == t.choiceId;
          } else {
            offered = rules.variantIds().contains(t.choiceId);
          }
          if (offered) g.presses << key(QStringLiteral("VariantItem_%1").arg(t.choiceId));  // else no tile to tap
          break;
        }
        case StepKind::modifierGroup: {
          const std::optional<QList<Press>> presses =
              optionPresses(t, choice ? QList<OrderDetailReqBodyModifier>(choice->modifierList) : QList<OrderDetailReqBodyModifier>(body.modifierList));
          if (!presses) return std::nullopt;
          g.presses << *presses;
          break;
        }
        case StepKind::comboSection: {
          qint64 units = 0;
          for (const auto& c : body.comboDetailsList)
            if (c.menuItemId == t.choiceId && c.comboSectionId.value_or(QString()) == t.sectionId) units += c.quantity;
          bool stepper = false;
          for (const auto& section : item->comboSections)
            if (section->id == t.sectionId) stepper = section->allowSameOption.value_or(false) && section->maxSelections > 1;
          const Press tile{Press::Kind::comboItem, {}, t.sectionId, t.choiceId};
          const Press close = key(QStringLiteral("TakingOrderPageComboModalEditModalClose"));
          if (units == 0 && t.kind == Tap::Kind::remove) break;  // nothing to take off: no gesture
          if (units == 0) {
            // A new choice: a weighed one asks its weight first; one with options of its own
            // opens its options sheet once chosen.
            g.presses << tile;
            MenuItem::Ptr what;
            for (const auto& section : item->comboSections)
              if (section->id == t.sectionId)
                for (const auto& c : section->items)
                  if (c->menuItemId == t.choiceId) what = c->menuItem;
            if (what && what->useScale.value_or(false)) g.presses << Press{Press::Kind::weight, {}, {}, 0};
            if (g.answer.changed && !rules.choiceSteps(t.sectionId, t.choiceId).isEmpty())
              openChoice = std::make_pair(t.sectionId, t.choiceId);
            break;
          }
          // A chosen item opens its own sheet: Delete takes it out, the stepper counts it.
          if (t.kind == Tap::Kind::pick || (t.kind == Tap::Kind::remove && units == 1)) {
            g.presses << tile << key(QStringLiteral("TakingOrderPageComboModalEditModalDelete"));
            break;
          }
          if (!stepper) return std::nullopt;
          g.presses << tile
                    << key(t.kind == Tap::Kind::add ? QStringLiteral("TakingOrderPageComboModalEditModalPlus")
                                                    : QStringLiteral("TakingOrderPageComboModalEditModalMinus"))
                    << close;
          break;
        }
      }
      if (g.answer.changed) body = g.answer.body;
      out.append(g);
    }
    // The last choice's options sheet closed by its "Add to Combo", if it can be.
    if (openChoice) {
      Gesture last;
      last.answer = {body, options::Refusal::none, false};
      if (!closeChoice(last.presses)) return std::nullopt;
      out.append(last);
    }
    return out;
  }


  // Every row of the counter the hand-held can make, on a new order of a table, at `size`.
  void runCounterRows(QSize size, const QString& shots);

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

void HandheldOptionCasesTest::runCounterRows(QSize size, const QString& shots) {
  using namespace option_cases;
  ASSERT_NO_FATAL_FAILURE(openTable(size));
  const QString orderId = onScreen()->id;
  const OptionMenu m = option_cases::menu();
  int ran = 0;
  for (const Row& row : kRows) {
    if (row.policy.groups != options::Policy::Groups::all) continue;  // a guest's device's row
    const options::OptionRules rules(m.item(row.dish), m.prices(row.dish), row.policy);
    OrderDetailReqBody last;
    const std::optional<QList<Gesture>> gestures = gesturesOf(rules, m.item(row.dish), row, last);
    if (!gestures) continue;
    SCOPED_TRACE(row.name);
    ++ran;
    const bool combo = row.dish == Dish::combo;
    const qsizetype sends = local->requests("PUT", "/v2/details").size();
    QStringList before;
    for (const Json& l : storeLines(orderId)) before << QString::fromStdString(l.value("id", std::string()));

    ASSERT_NO_FATAL_FAILURE(tapMenuItem(*m.item(row.dish)->id));
    ASSERT_TRUE(waitFor([&] { return combo ? comboSheet() != nullptr : modal() != nullptr; }, 15000));
    // The new line as the rules start one: its default size, the options every line takes and
    // the combo's default choices.
    OrderDetailReqBody now = rules.newLine(1);
    ASSERT_TRUE(waitFor([&] { return pendingBody() && picksOf(*pendingBody()) == picksOf(now); }, 15000))
        << (pendingBody() ? picksOf(*pendingBody()) : std::string()) << " / " << picksOf(now);
    for (const Gesture& g : *gestures) {
      LoadingWidget::dismiss();
      for (const Press& p : g.presses) ASSERT_NO_FATAL_FAILURE(press(p));
      if (!g.refusalText.isEmpty() && !g.presses.isEmpty()) {
        // Refused on the device: the server reads why, and the line stays as it was.
        EXPECT_TRUE(waitFor([&] { return toast() == g.refusalText; }, 15000))
            << toast().toStdString() << " / " << g.refusalText.toStdString();
      }
      if (g.answer.changed) now = g.answer.body;
      ASSERT_TRUE(waitFor([&] { return pendingBody() && picksOf(*pendingBody()) == picksOf(now); }, 15000))
          << (pendingBody() ? picksOf(*pendingBody()) : std::string()) << " / " << picksOf(now);
    }
    EXPECT_EQ(local->requests("PUT", "/v2/details").size(), sends) << "nothing is sent while choosing";
    if (ran == 1 || combo) screenshot(window.get(), shots.arg(ran));

    const QString add = combo ? QStringLiteral("TakingOrderPageComboModalAddToOrder") : QStringLiteral("TakingOrderPageOptionsModalDoneButton");
    if (!row.unmet.isEmpty()) {
      // A line that still lacks a pick is held on the device and never sent; closed, it is gone.
      ASSERT_NO_FATAL_FAILURE(press(key(add)));
      settle(300);
      EXPECT_EQ(local->requests("PUT", "/v2/details").size(), sends);
      if (combo) {
        ASSERT_NE(comboSheet(), nullptr);
        EXPECT_EQ(toast(), ComboModal::kSectionsUnmet);
        EXPECT_TRUE(comboSheet()->sectionValid().contains(false));
        ASSERT_NO_FATAL_FAILURE(press(key(QStringLiteral("TakingOrderPageComboModalClose"))));
        ASSERT_TRUE(waitFor([&] { return comboSheet() == nullptr; }, 15000));
      } else {
        ASSERT_NE(modal(), nullptr);
        EXPECT_TRUE(modal()->groupValid().contains(false)) << "the group still to choose is marked";
        ASSERT_NO_FATAL_FAILURE(press(key(QStringLiteral("TakingOrderPageOptionsModalClose"))));
        ASSERT_TRUE(waitFor([&] { return modal() == nullptr; }, 15000));
      }
      EXPECT_EQ(storeLines(orderId).size(), before.size()) << "no line at the store";
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(press(key(add)));
    Json line;
    ASSERT_TRUE(waitFor([&] {
      for (const Json& l : storeLines(orderId))
        if (!before.contains(QString::fromStdString(l.value("id", std::string())))) line = l;
      return !line.is_null();
    }, 15000)) << "the line at the store";
    ASSERT_TRUE(waitFor([&] { return combo ? comboSheet() == nullptr : modal() == nullptr; }, 15000)) << "the sheet closes";
    EXPECT_EQ(local->requests("PUT", "/v2/details").size(), sends + 1) << "the whole line in one request";
    // What the store holds, and at what price: the row's own answer.
    EXPECT_EQ(line.value("menuItemID", qint64(0)), *m.item(row.dish)->id);
    if (row.variant) {
      EXPECT_EQ(line.value("variantID", Json()), *row.variant) << line.dump();
    }
    EXPECT_EQ(storePicks(line.value("modifierList", Json::array()), "modifierItemID"), merged(row.options)) << line.dump();
    EXPECT_EQ(storePicks(line.value("comboDetailsList", Json::array()), "menuItemID"), merged(row.choices)) << line.dump();
    EXPECT_EQ(std::llround(line.value("subtotalAmount", 0.0) * 100.0), row.unitCents) << line.dump();
    // Each combo choice in its size with its own options, as the rules made them.
    for (const auto& c : now.comboDetailsList) {
      bool held = false;
      for (const Json& stored : line.value("comboDetailsList", Json::array()))
        if (stored.value("menuItemID", qint64(0)) == c.menuItemId &&
            stored.value("comboSectionID", std::string()) == c.comboSectionId.value_or(QString()).toStdString()) {
          held = true;
          if (c.variantId) {
            EXPECT_EQ(stored.value("variantID", Json()), *c.variantId) << stored.dump();
          }
          EXPECT_EQ(storePicks(stored.value("modifierList", Json::array()), "modifierItemID"), optionsOf(c.modifierList))
              << stored.dump();
        }
      EXPECT_TRUE(held) << c.menuItemId;
    }
  }
  EXPECT_GE(ran, 10) << "the counter's rows the hand-held can make";
}

TEST_F(HandheldOptionCasesTest, EveryCaseOfTheCounterThroughTheHandheldSheets) {
  runCounterRows({720, 1280}, QStringLiteral("handheld_option_cases_%1"));
}

// The same rows on a phone of half the design size.
TEST_F(HandheldOptionCasesTest, EveryCaseOfTheCounterOnASmallPhone) {
  runCounterRows({360, 640}, QStringLiteral("handheld_option_cases_small_%1"));
}

}  // namespace
