#pragma once

// The kiosk's tests with the demo store served with chosen self-order settings.
#include <optional>

#include "ui/front_ends/kiosk/kiosk_test_base.h"

class KioskStoreTest : public KioskTest {
 protected:
  // The demo store with these self-order flags, pictures and top-level fields.
  void serveStore(std::optional<bool> stayToGo, std::optional<bool> rewards, Json ads = Json::array(),
                  Json selfOrder = Json::object(), Json extra = Json::object()) {
    Json payload = demoPayload();
    Json& self = payload["selfOrderSetting"];
    if (stayToGo) self["showStayToGo"] = *stayToGo;
    else self.erase("showStayToGo");
    if (rewards) self["enableRewards"] = *rewards;
    else self.erase("enableRewards");
    self["kioskADImagesList"] = ads;
    for (auto it = selfOrder.begin(); it != selfOrder.end(); ++it) {
      if (it.value().is_null()) self.erase(it.key());  // a null takes the field away
      else self[it.key()] = it.value();
    }
    for (auto it = extra.begin(); it != extra.end(); ++it) payload[it.key()] = it.value();
    _payload = payload;
    server->reply("GET", "/api/data", FakeReply::json(payload));
  }
  const Json& payload() const { return _payload; }
  static Json ad(const std::string& url, int type) { return Json{{"url", url}, {"type", type}}; }

 private:
  Json _payload;
};
