#pragma once

#include <QList>

#include <memory>
#include <optional>

struct MenuItem;

// A combo choice whose linked item leads back, through combo choices, to an item already
// on the way there (a combo that lists itself, two combos that list each other).
struct ComboCycleLink {
  std::optional<qint64> comboItemId;   // the combo whose choice closed the cycle
  std::optional<qint64> choiceItemId;  // the item that choice named
};

// Linked combo choices own their items, so a cycle would make records that never free
// each other and a walk of the links that never ends. Unlinks (clears `menuItem` of) every
// choice that closes a cycle among the links reachable from `items`, and names each.
QList<ComboCycleLink> breakComboCycles(const QList<std::shared_ptr<MenuItem>>& items);

