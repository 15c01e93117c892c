#pragma once

// What the taking-order panel tests share: the fixture with the page open on an order and its
// helpers.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_test_support.h"

namespace {

inline Json& _panelItemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

// A beef noodle soup of the demo store (sizes, noodles, spice, toppings), small, hand-pulled.
inline Json _panelNoodleLine(const QString& id) {
  Json l = pageLine(id, 1021, 1, 13.95);
  l["variantID"] = 3001;
  l["modifierList"] = Json::array({Json{{"id", "m1"}, {"modifierItemID", 2011}, {"quantity", 1}}});
  return l;
}

// The lunch combo of the demo store with noodles as its main.
inline Json _panelComboLine(const QString& id) {
  Json l = pageLine(id, 1111, 1, 14.95);
  l["comboDetailsList"] = Json::array(
      {Json{{"id", "cd1"}, {"menuItemID", 1024}, {"comboSectionID", "cs-1111-main"}, {"quantity", 1},
            {"addedTime", "2026-12-16T10:00:00"},
            // the noodles' required protein, as a new choice takes it
            {"modifierList", Json::array({Json{{"id", "cm1"}, {"modifierItemID", 2031}, {"modifierGroupID", 204}, {"quantity", 1}}})}}});
  return l;
}

// An approval of the card terminal for a hold of `cents`, transaction 77.
inline QByteArray _panelTabApproval(const QByteArray& cents) {
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 part({cents, "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"});
}

}  // namespace
