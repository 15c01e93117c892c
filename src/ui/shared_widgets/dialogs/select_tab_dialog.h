#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/order/simple_order.h"
#include "ui/shared_widgets/dialog_card.h"

class InputBox;
class QVBoxLayout;

// Picks one open bar tab (an open "bar" order since the last close-out that holds a card
// authorisation) to add the order's lines to. The tabs load once, as the dialog opens; a failed
// load leaves the list empty. A search (the guest's name in any case, or the order number as
// written) and the first letters of the guests' names narrow the list; a tap chooses a tab.
// "dialog.confirm" closes with the chosen tab's order id and is enabled only while a shown tab
// is chosen; "back" closes with nothing. A tap outside does not close it.
class SelectTabDialog : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kWidth = 500;
  static constexpr int kListHeight = 500;

  explicit SelectTabDialog(QWidget* parent = nullptr);

  // Opens the dialog on the navigator of `context`; the chosen tab's order id, or nothing.
  static QCoro::Task<std::optional<QString>> ask(QWidget* context);

  // The loaded tabs, the tabs the filters leave, the choice, the letters of the letter column.
  const QList<SimpleOrder>& tabs() const { return _tabs; }
  const QList<SimpleOrder>& shownTabs() const { return _shown; }
  std::optional<QString> chosenId() const;
  QStringList letters() const;
  // Tests: the tabs as if loaded.
  void setTabsForTesting(QList<SimpleOrder> tabs);

 private:
  QCoro::Task<> _getBarTabs();
  void _getTabsList();
  void _getFiltersList();
  void _applyFilters();
  void _setStringFilter(const QString& text);
  void _choose(const QString& id);
  void _tapLetter(const QString& letter);

  QList<SimpleOrder> _tabs;
  QList<SimpleOrder> _shown;
  std::optional<QString> _letter;
  QString _search;
  std::optional<QString> _chosen;  // the order id
  bool _closed = false;

  InputBox* _searchBox = nullptr;
  QVBoxLayout* _tabRows = nullptr;
  QVBoxLayout* _letterRows = nullptr;
  QWidget* _confirm = nullptr;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::SelectTabDialog;
}  // namespace landscape
