#include "models/menu/combo_cycles.h"

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"

#include <QHash>

#include <vector>

QList<ComboCycleLink> breakComboCycles(const QList<std::shared_ptr<MenuItem>>& items) {
  // Depth-first over the combo links without recursion: a chain of combos can be as long
  // as the menu.
  enum class Mark { onPath, done };
  QHash<const MenuItem*, Mark> marks;
  QList<ComboCycleLink> broken;
  struct Frame {
    const MenuItem* item;
    qsizetype section = 0;
    qsizetype choice = 0;
  };
  for (const auto& root : items) {
    // An item that offers no choices leads nowhere: it closes no cycle, whether met here as a
    // root or later as a choice (where it is entered and left at once).
    if (!root || root->comboSections.isEmpty() || marks.contains(root.get())) continue;
    std::vector<Frame> path{{root.get()}};
    marks.insert(root.get(), Mark::onPath);
    while (!path.empty()) {
      Frame& top = path.back();
      const auto& sections = top.item->comboSections;
      if (top.section >= sections.size()) {
        marks.insert(top.item, Mark::done);
        path.pop_back();
        continue;
      }
      const auto& section = sections.at(top.section);
      if (!section || top.choice >= section->items.size()) {
        ++top.section;
        top.choice = 0;
        continue;
      }
      const auto& choice = section->items.at(top.choice++);
      if (!choice || !choice->menuItem) continue;
      const MenuItem* next = choice->menuItem.get();
      const auto mark = marks.constFind(next);
      if (mark == marks.constEnd()) {
        marks.insert(next, Mark::onPath);
        path.push_back({next});
      } else if (*mark == Mark::onPath) {
        broken.append({top.item->id, next->id});
        choice->menuItem.reset();
      }
    }
  }
  return broken;
}

