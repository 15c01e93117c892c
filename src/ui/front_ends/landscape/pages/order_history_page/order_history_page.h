#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/customer/customer.h"
#include "models/order/order.h"
#include "models/store/order_history/order_history.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/dialog_card.h"

class QGridLayout;
class QLabel;
class QVBoxLayout;
class ActionAnswer;
class GuardedAction;

namespace landscape {

class PosMainContent;

// The question of a repeat order: "Cancel" (none), "Menu Items Only" (false) or "Include
// Remarks" (true); a tap outside is "Cancel".
class OrderHistoryPageRepeatOrderAlert : public DialogCard {
  Q_OBJECT

 public:
  explicit OrderHistoryPageRepeatOrderAlert(QWidget* parent = nullptr);
  static QCoro::Task<std::optional<bool>> ask(QWidget* context);
};

// A customer's past orders ("/customer-order-history"): the cards of the orders, sortable by
// status or date, and the read-only preview of the chosen one with its action button, which
// completes an open order or repeats any other in the order-taking page. It is built again in a
// new language or scale and with the theme; the list, the sort and the chosen order stay.
class OrderHistoryPage : public PageBase {
  Q_OBJECT

 public:
  static constexpr int kCardWidth = 165;
  static constexpr int kCardHeight = 150;
  static constexpr int kCardGap = 20;

  // A sort key: none, "asc" or "desc".
  enum class Sort { none, asc, desc };
  // The next value of a sort key after a tap: none and "asc" give "desc", "desc" gives "asc".
  static Sort nextSort(Sort sort);
  // The card's title colour and type text.
  static QColor getHeaderColor(const std::optional<QString>& status);
  static QColor getHeaderColor(const AppTheme& theme, const std::optional<QString>& status);
  static QString getOrderType(const std::optional<QString>& orderType, const std::optional<QString>& tableName);
  // The preview header's type text: "stay" is always "stay".
  static QString previewOrderType(const Order& order);
  // How many card columns fit a screen of that width (design units).
  static int columnsFor(double screenWidth);

  // One row of the preview's line list: its level, its texts and its price, or a price cut.
  struct LineRow {
    enum class Kind { line, sub, cut } kind = Kind::line;
    int level = 0;
    QString quantity;
    QString text;
    QString price;
  };
  static QList<LineRow> lineRowsOf(const Order& order);
  // The totals block: (label, amount, large).
  struct TotalRow {
    QString label;
    QString amount;
    bool large = false;
  };
  static QList<TotalRow> totalsOf(const Order& order);

  explicit OrderHistoryPage(Customer customer, QWidget* parent = nullptr);

  PosMainContent* frame() const { return _frame; }
  const QList<OrderHistory>& shownHistories() const { return _shown; }
  const Order::Ptr& previewedOrder() const { return _previewed; }
  bool isLoaded() const { return _loaded; }
  Sort statusSort() const { return _statusSort; }
  Sort dateSort() const { return _dateSort; }

  void toggleStatusSort();
  void toggleDateSort();
  void choose(const QString& orderId);
  QCoro::Task<> onCompleteOrder();
  static inline const QString kNotLocked = QStringLiteral("The order could not be opened: it was not locked for this terminal.");
  // One repeat at a time: the question, then the repeat under the loading mask; a tap meanwhile
  // does nothing, and only a repeated order opens the order-taking page.
  QCoro::Task<> onReorder();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void build() override;

 private:
  QCoro::Task<> _loadHistory();
  QCoro::Task<> _loadOrder(QString orderId);
  void _sort();
  void _buildHistories();
  void _buildPreview();
  QCoro::Task<ActionAnswer> _askAndReorder();
  QCoro::Task<ActionAnswer> _reorder();
  // Complete: the order is locked first; the order-taking page opens only once the lock is held.
  QCoro::Task<ActionAnswer> _lockAndComplete();

  Customer _customer;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QWidget* _histories = nullptr;
  QWidget* _preview = nullptr;
  QList<OrderHistory> _shown;
  bool _loaded = false;
  std::optional<QString> _chosenId;
  Order::Ptr _previewed;
  Sort _statusSort = Sort::none;
  Sort _dateSort = Sort::none;
  int _columns = 0;
  GuardedAction* _repeatAsk = nullptr;  // the tap: the question, the repeat, the page
  GuardedAction* _repeatRun = nullptr;  // the repeat under the mask
  GuardedAction* _completeRun = nullptr;  // Complete: the lock under the mask, then the page
  QString _repeatId;
  std::optional<bool> _repeatRemarks;
};

}  // namespace landscape
