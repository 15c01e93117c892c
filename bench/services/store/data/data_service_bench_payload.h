#pragma once

#include <string>

// How big the synthetic store payload is: menus (each placing every item), items, modifier groups.
struct DataServiceBenchSize {
  int menus;
  int items;
  int modifierGroups;
};

// The store payload's text: menus × placed items in 20 categories, three modifier groups per
// item of ten options each, 50 variant groups, 5 printers and a picture per item.
std::string makeDataServiceBenchPayload(const DataServiceBenchSize& size);
