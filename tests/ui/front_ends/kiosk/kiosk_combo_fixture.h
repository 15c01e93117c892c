#pragma once

// The kiosk's combo against the fake store server: the demo store's "Family Feast for Two"
// (1112) opened from the menu on its item options, and a store server that keeps the combo
// lines of the locked order's line (choices, their sizes and their modifiers).
#include <QLabel>

#include <map>

#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/modifications_page/kiosk_modifications_page.h"
#include "ui/front_ends/kiosk/widgets/combo_section.h"

class KioskComboTest : public KioskStoreTest {
 protected:
  static constexpr qint64 kCombo = 1112;
  static constexpr qint64 kCategory = 110;
  inline static const QString kStarters = QStringLiteral("cs-1112-starter");
  inline static const QString kMains = QStringLiteral("cs-1112-main");
  inline static const QString kRice = QStringLiteral("cs-1112-rice");

  // The demo combo with these choices: Starters (2 to 2) Edamame 1006 and Sweet & Sour Pork
  // 1045 (nothing to choose on them), Pork Potstickers 1002 (its dumpling style, minimum 1, and
  // its dipping sauces, same one again allowed; in two sizes and a third one switched off) and
  // 1063; Mains (at least 2, no maximum, the same one again allowed); Rice (1 to 1); no choice
  // made beforehand.
  void openCombo() {
    Json payload = demoPayload();
    for (Json& item : payload["menuItems"]) {
      if (item["id"] != kCombo) continue;
      for (Json& section : item["comboSections"]) {
        // No choice made for the guest beforehand: the sections start empty.
        for (Json& choice : section["items"]) choice["isDefault"] = false;
        if (section["id"] == kStarters.toStdString()) {
          section["items"][0]["menuItemId"] = 1006;
          section["items"][2]["menuItemId"] = 1045;
          section["items"][1]["prices"] = Json::array(
              {Json{{"menuItemId", 1002}, {"variantId", 3001}, {"variantName", "Small"}, {"price", 0.0}, {"orderIndex", 2}, {"enabled", true}},
               Json{{"menuItemId", 1002}, {"variantId", 3002}, {"variantName", "Large"}, {"price", 1.5}, {"orderIndex", 1}, {"enabled", true}},
               Json{{"menuItemId", 1002}, {"variantId", 3003}, {"variantName", "Party"}, {"price", 4.0}, {"orderIndex", 0}, {"enabled", false}}});
        }
        if (section["id"] == kMains.toStdString()) {
          section["maxSelections"] = 0;
          section["allowSameOption"] = true;
        }
      }
    }
    for (Json& group : payload["modificationGroups"])
      for (Json& option : group["modifierItems"]) {
        _groupOf[option["id"].get<qint64>()] = group["id"].get<qint64>();
        option["isDefault"] = false;  // nothing chosen beforehand on a choice either
      }
    serveStore(false, false, Json::array(), Json::object(),
               Json{{"menuItems", payload["menuItems"]}, {"modificationGroups", payload["modificationGroups"]}});
    serveOrderLines();
    serveLineEdits();
    serveComboLines();
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/menu"));
    auto* menu = page<kiosk::KioskMenuPage>();
    ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }));
    int category = -1;
    for (int i = 0; i < menu->menu().categories.size(); ++i)
      if (menu->menu().categories.at(i)->menuCategoryID == kCategory) category = i;
    ASSERT_GE(category, 0);
    tapShown(QStringLiteral("KioskMenuPageCategory-%1").arg(category));
    ASSERT_TRUE(waitFor([&] { return menu->categoryIndex() == category && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }));
    auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
    int row = -1;
    for (int i = 0; i < grid->items().size(); ++i)
      if (grid->items().at(i)->menuItemId == kCombo) row = i;
    ASSERT_GE(row, 0);
    grid->scrollTo(row);
    QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
    ASSERT_TRUE(waitForPath("/options"));
    ASSERT_TRUE(waitFor([&] { return options() != nullptr && shown<QWidget>("OptionViewComboSections") && !options()->isComboSending(); }));
    server->clearRequests();
  }

  // The store server's combo edits on the locked order's line: a choice added (the newest last,
  // with its price; in a section of one in place of the last) or taken off, its size, and its modifiers toggled, counted or deleted.
  void serveComboLines() {
    auto line = [](Json& o, const std::string& id) -> Json* {
      for (Json& seat : o["seatList"])
        for (Json& l : seat["detailsList"])
          if (l["id"] == id) return &l;
      return nullptr;
    };
    auto combo = [](Json& o, const std::string& id) -> Json* {
      for (Json& seat : o["seatList"])
        for (Json& l : seat["detailsList"])
          for (Json& c : l["comboDetailsList"])
            if (c["id"] == id) return &c;
      return nullptr;
    };
    server->onLockedOrder("POST", "/api/combodetail", [this, line](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      Json* l = line(o, r.query("detail_id").value_or("").toStdString());
      if (!l) return FakeReply::text("No such line", 400);
      if (!l->contains("comboDetailsList")) (*l)["comboDetailsList"] = Json::array();
      const double price = r.query("item_value").value_or("0").toDouble();
      const std::string section = r.query("combo_section_id").value_or("").toStdString();
      // In a section of one choice the new one takes the place of the last, as a store does.
      for (const Json& item : payload()["menuItems"])
        if (item["id"] == kCombo)
          for (const Json& s : item["comboSections"])
            if (s["id"] == section && s.value("maxSelections", qint64(0)) == 1) {
              Json kept = Json::array();
              for (const Json& c : (*l)["comboDetailsList"])
                if (c["comboSectionID"] != section) kept.push_back(c);
              (*l)["comboDetailsList"] = kept;
            }
      const std::string id = "cd" + std::to_string(++_comboLines);
      (*l)["comboDetailsList"].push_back(Json{{"id", id},
                                             {"orderDetailsID", (*l)["id"]},
                                             {"menuItemID", r.query("item_id").value_or("0").toLongLong()},
                                             {"comboSectionID", r.query("combo_section_id").value_or("").toStdString()},
                                             {"quantity", 1},
                                             {"price", price},
                                             {"subtotalAmount", price},
                                             {"orderIndex", _comboLines},
                                             {"modifierList", Json::array()}});
      return std::nullopt;
    });
    server->onLockedOrder("DELETE", "/api/combodetail", [line](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      Json* l = line(o, r.query("detail_id").value_or("").toStdString());
      if (!l) return FakeReply::text("No such line", 400);
      Json kept = Json::array();
      for (const Json& c : (*l)["comboDetailsList"])
        if (c["id"] != r.query("combo_detail_id").value_or("").toStdString()) kept.push_back(c);
      (*l)["comboDetailsList"] = kept;
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/combodetail/variant", [combo](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      Json* c = combo(o, r.query("combo_detail_id").value_or("").toStdString());
      if (!c) return FakeReply::text("No such combo line", 400);
      (*c)["variantID"] = r.query("variant_id").value_or("0").toLongLong();
      (*c)["variantName"] = "variant-" + r.query("variant_id").value_or("0").toStdString();
      return std::nullopt;
    });
    auto edit = [this, combo](Json& o, const FakeRequest& r, std::optional<qint64> quantity) -> std::optional<FakeReply> {
      if (r.query("is_combo").value_or("") != "true") return FakeReply::text("Not a combo line", 400);
      Json* c = combo(o, r.query("detail_id").value_or("").toStdString());
      if (!c) return FakeReply::text("No such combo line", 400);
      const qint64 option = r.query("modifier_id").value_or("0").toLongLong();
      Json kept = Json::array();
      bool had = false;
      for (Json m : (*c)["modifierList"]) {
        if (m["modifierItemID"] == option) {
          had = true;
          if (!quantity) continue;  // a toggle takes it off
          m["quantity"] = *quantity;
        }
        kept.push_back(m);
      }
      if (!had) kept.push_back(Json{{"modifierItemID", option}, {"modifierGroupID", _groupOf[option]}, {"quantity", quantity.value_or(1)}});
      (*c)["modifierList"] = kept;
      return std::nullopt;
    };
    server->onLockedOrder("POST", "/api/modifier/toggle", [edit](Json& o, const FakeRequest& r) { return edit(o, r, std::nullopt); });
    server->onLockedOrder("POST", "/api/modifier/quantity", [edit](Json& o, const FakeRequest& r) {
      return edit(o, r, r.query("quantity").value_or("0").toLongLong());
    });
    server->onLockedOrder("DELETE", "/v2/order/delete/items", [combo](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json entry = r.json()[0];
      const std::string parent = entry["detailParentID"].get<std::string>();
      Json* c = combo(o, parent.substr(parent.find(',') + 1));
      if (!c || entry["itemType"] != "combo_modifier") return FakeReply::text("No such combo modifier", 400);
      Json kept = Json::array();
      for (const Json& m : (*c)["modifierList"])
        if (std::to_string(m["modifierItemID"].get<qint64>()) != entry["itemID"].get<std::string>()) kept.push_back(m);
      (*c)["modifierList"] = kept;
      return std::nullopt;
    });
  }

  kiosk::KioskModificationsPage* options() const { return page<kiosk::KioskModificationsPage>(); }
  kiosk::ComboSectionComboItem* card(const QString& section, qint64 item) const {
    return shown<kiosk::ComboSectionComboItem>(QStringLiteral("ComboSectionComboItem-%1-%2").arg(section).arg(item));
  }
  // The count a card shows; -1 while it is not there.
  qint64 shownCount(const QString& section, qint64 item) const {
    kiosk::ComboSectionComboItem* c = card(section, item);
    return c ? c->count() : -1;
  }
  QString key(const QString& section, qint64 item, const char* part) const {
    return QStringLiteral("ComboSectionComboItem-%1-%2%3").arg(section).arg(item).arg(QString::fromLatin1(part));
  }
  void tapCard(const QString& section, qint64 item) {
    kiosk::ComboSectionComboItem* c = card(section, item);
    ASSERT_NE(c, nullptr) << section.toStdString() << " " << item;
    QTest::mouseClick(c->card(), Qt::LeftButton, {}, c->card()->rect().center());
  }
  // The line's combo lines as the store server holds them.
  Json comboAtStore() const {
    const Order::Ptr shown = OrderService::read()->state();
    const std::optional<Json> order = shown ? server->order(shown->id) : std::nullopt;
    if (!order || (*order)["seatList"].empty() || (*order)["seatList"][0]["detailsList"].empty()) return Json::array();
    return (*order)["seatList"][0]["detailsList"][0].value("comboDetailsList", Json::array());
  }
  qint64 countAtStore(const QString& section, std::optional<qint64> item = std::nullopt) const {
    qint64 sum = 0;
    for (const Json& c : comboAtStore())
      if (c["comboSectionID"] == section.toStdString() && (!item || c["menuItemID"] == *item)) sum += c["quantity"].get<qint64>();
    return sum;
  }
  // Whether the widget of that name shows and takes taps.
  bool enabled(const QString& name) const {
    QWidget* w = shown<QWidget>(name);
    return w && w->isEnabled();
  }

  std::map<qint64, qint64> _groupOf;
  qint64 _comboLines = 0;
};
