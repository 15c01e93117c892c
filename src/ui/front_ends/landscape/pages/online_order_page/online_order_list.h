#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

#include "models/online_order/online_order.h"

class QComboBox;
class QLineEdit;
class QVBoxLayout;

namespace landscape {

// The status list at the left of the board: ten rows with the count of each list (before any
// filter), the chosen one marked; "catering" only while there is a catering order.
class OnlineOrderLeft : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 254;
  static constexpr int kRowHeight = 60;
  struct Row {
    QString status;
    bool hideIfZero = false;
    bool useRedColorScheme = false;
  };
  static const QList<Row>& rows();

  OnlineOrderLeft(const OnlineOrders& orders, QString statusFilter, std::function<void(QString)> onStatus,
                  QWidget* parent = nullptr);

 private:
  QWidget* buildOnlineOrderStatusWidget(const OnlineOrders& orders, const Row& row, const QString& statusFilter);
  std::function<void(QString)> _onStatus;
};

// The filter row: order type, platform and the search field.
class OnlineOrderFilter : public QWidget {
  Q_OBJECT

 public:
  struct Values {
    QString orderType;
    QString platform;
    QString keyword;
  };
  static const QList<std::pair<QString, QString>>& orderTypes();  // (value, label)
  static const QList<std::pair<QString, QString>>& platforms();

  OnlineOrderFilter(Values values, std::function<void(Values)> onChanged, QWidget* parent = nullptr);

 private:
  Values _values;
  std::function<void(Values)> _onChanged;
  QComboBox* _type = nullptr;
  QComboBox* _platform = nullptr;
  QLineEdit* _search = nullptr;
};

// One order's card: platform icon, customer and number, type and due time, total and status,
// and the quick-action button.
class OnlineOrderOrderItem : public QWidget {
  Q_OBJECT

 public:
  static QString _getQuickActionString(const QString& originStatus, const QString& orderStatus);

  OnlineOrderOrderItem(const ::OnlineOrder& order, std::function<void(QString)> onTap,
                       std::function<void(QString)> onQuickAction, QWidget* parent = nullptr);
};

// One section of the board: its title, the quick-mark link, and the cards (grouped by due date
// for the scheduled and catering lists).
class OnlineOrderOrderContainer : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString status;
    QString title;
    QList<::OnlineOrder> orders;
    bool groupByDueDate = false;
    bool showQuickMark = false;
    std::function<void(QString)> onSelect;
    std::function<void(QString)> onQuickAction;
    std::function<void()> onQuickMark;
  };
  // The groups of a list by due date ("MM-dd-yyyy" or "ASAP"), in the order of their first
  // order.
  static QList<std::pair<QString, QList<::OnlineOrder>>> groupsOf(const QList<::OnlineOrder>& orders);

  explicit OnlineOrderOrderContainer(Options options, QWidget* parent = nullptr);

 private:
  void _buildOrderItemList(QVBoxLayout* column, const QList<::OnlineOrder>& orders);
  void _buildGroupOrderItemList(QVBoxLayout* column);
  Options _o;
};

// The right-hand side: the filter row over the sections of the chosen status (new, in
// progress and ready for "allactive"). The bulk quick marks run from here.
class OnlineOrderRight : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(QString)> onSelect;       // the board loads the order and shows its preview
    std::function<void(QString)> onQuickAction;  // handleAction(false, id)
    std::function<void(OnlineOrderFilter::Values)> onFilter;
  };
  OnlineOrderRight(Callbacks callbacks, QWidget* parent = nullptr);

  // Draws the sections again from these lists and filters.
  void showOrders(const OnlineOrders& orders, const QString& statusFilter, const OnlineOrderFilter::Values& filters);
  // The statuses shown for a filter value.
  static QStringList statusesFor(const QString& statusFilter);

  // The bulk marks of the in-progress or ready list it was last drawn from. Each order is
  // locked and marked on its own: an order whose lock fails is skipped, and every lock taken is
  // released again. The quick void leaves out open orders that hold payments; afterwards the
  // orders that were skipped or failed are listed.
  QCoro::Task<> _doQuickMark(QString status);
  // Whether the quick void leaves the (locked) order out: it holds a payment or a card hold.
  static bool quickVoidKeepsOut(const Order& order);
  void _doQuickAction(const QString& status, const QString& id);

 private:
  Callbacks _callbacks;
  OnlineOrders _orders;
  QWidget* _sections = nullptr;
  QVBoxLayout* _sectionRows = nullptr;
};

}  // namespace landscape
