#pragma once

#include <QCoro/QCoroTask>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/simple_order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/runtime/page_base.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
struct AppTheme;
struct Data;
struct OrdersOverviewDTO;
struct PaymentTypeSort;

class ActionAnswer;
class GuardedAction;

namespace landscape {

class OrdersOverviewPreviewActions;
class PosMainContent;

// The colour of an order status on the overview's tiles and status buttons, of the theme given
// or the current one; the theme's colour of an unknown status for one the overview does not know.
QColor ordersOverviewStatusColor(const AppTheme& theme, const QString& status);
QColor ordersOverviewStatusColor(const QString& status);
// The glyph of an online order's ordering platform (compared exactly); U+F3F3 for any other.
char32_t ordersOverviewPlatformIcon(const std::optional<QString>& platform);

// The order-type filter row: the types the store's home tiles or the loaded orders use, "all"
// always, the chosen one filled; the reload button at its right end.
class OrdersOverviewPageHeader : public PageBase {
  Q_OBJECT

 public:
  struct TypeButton {
    QString value;  // passed as orderType
    QString labelKey;
  };
  // The buttons shown for that store and state, in their fixed order.
  static QList<TypeButton> shownTypes(const Data* store, const OrdersOverviewDTO& state);

  explicit OrdersOverviewPageHeader(QWidget* parent = nullptr);

 protected:
  void build() override;
};

// The footer bar: search and sort, the five status buttons, the way to the online-order board.
class OrdersOverviewPageFooter : public PageBase {
  Q_OBJECT

 public:
  struct StatusButton {
    QString labelKey;
    QString value;  // passed as orderStatus
  };
  static const QList<StatusButton>& statusButtons();
  static constexpr int kHeight = 74;
  static constexpr int kStatusSide = 50;
  static constexpr double kChosenScale = 1.3;
  static constexpr int kGrowMs = 300;

  explicit OrdersOverviewPageFooter(std::function<void()> onSearch, QWidget* parent = nullptr);

 protected:
  void build() override;

 private:
  std::function<void()> _onSearch;
  QString _shownStatus;  // the status drawn large at the last build
};

// One order's tile: the strip in the status colour with the type, table, car and platform, the
// detail lines the store's display formats enable for its type, and "Mark Ready" when it holds.
class OrdersOverviewPageOrder : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 165;
  // The display formats of the store, by order type text: the ids enabled for each.
  using Formats = QHash<QString, QSet<qint64>>;
  static Formats formatsOf(const Data* store);
  // The detail lines of an order, in their fixed order, those enabled for its type only:
  // (glyph, text).
  static QList<std::pair<char32_t, QString>> detailLines(const SimpleOrder& order, const Formats& formats);

  // `onMarkReady` takes the "Mark Ready" press of a pick-up order.
  OrdersOverviewPageOrder(SimpleOrder order, double fontSize, double factor, const Formats& formats,
                          std::function<void(QString)> onTap, std::function<void(QString)> onMarkReady,
                          QWidget* parent = nullptr);
  const SimpleOrder& order() const { return _order; }

 private:
  SimpleOrder _order;
};

// The tile grid with its paging and the letter index beside it.
class OrdersOverviewPageOrders : public PageBase {
  Q_OBJECT

 public:
  static constexpr int kPageSize = 25;
  static constexpr int kLoadMoreWithin = 50;
  static constexpr int kLetterSide = 50;

  explicit OrdersOverviewPageOrders(std::function<void(QString)> onOrder, QWidget* parent = nullptr);
  // Marks a pick-up order ready, one mark at a time under the loading mask (the tiles are built
  // again on every reload, the mark under way is kept here); a press meanwhile does nothing.
  void markReady(const QString& orderId);
  bool isMarkingReady() const;
  int pageCount() const { return _pageCount; }
  int shownTiles() const;
  QScrollArea* scrollArea() const { return _scroll; }
  // What a scroll to `offset` of `maximum` does (onScroll).
  void onScroll(int offset, int maximum);

 protected:
  void build() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _buildTiles();
  void _buildFiltersList();
  QCoro::Task<ActionAnswer> _markReady();
  std::function<void(QString)> _onOrder;
  GuardedAction* _markReadyAction = nullptr;
  QString _markingId;
  int _pageCount = 1;
  int _columns = 0;
  bool _building = false;
  QScrollArea* _scroll = nullptr;
  QWidget* _grid = nullptr;
  QGridLayout* _gridLayout = nullptr;
  QScrollArea* _letters = nullptr;
  QVBoxLayout* _letterRows = nullptr;
};

// The multi-select of payment types: "Cash", then the branch's payment types other than
// "Account", each with the value its type id names.
class OrdersOverviewPagePaymentFilter : public QWidget {
  Q_OBJECT

 public:
  struct Option {
    QString label;
    QString value;
  };
  static QList<Option> optionsOf(const Data* store);
  static QString valueOfTypeId(qint64 typeId);
  static constexpr int kSelectAfterMs = 100;

  explicit OrdersOverviewPagePaymentFilter(QWidget* parent = nullptr);
  QList<QString> selected() const { return _selected; }
  bool isOpen() const { return _list != nullptr; }
  void open();
  void close();
  void toggle(const QString& value);
  void clear();

 private:
  void _changed();
  void _refresh();
  QList<Option> _options;
  QList<QString> _selected;
  QPushButton* _field = nullptr;
  QPointer<QWidget> _list;
};

// The search panel over the lower part of the page: the staff switch and the text search, the
// date range, the "Remember" and scheduled-only switches and the payment filter. It is made
// anew each time it is shown.
class OrdersOverviewPageSearch : public QWidget {
  Q_OBJECT

 public:
  explicit OrdersOverviewPageSearch(QWidget* parent = nullptr);

 private:
  void _searchClick();
  void _restyle();
  QCheckBox* _staffOnly = nullptr;
  QCheckBox* _remember = nullptr;
  QCheckBox* _scheduledOnly = nullptr;
  QPushButton* _searchButton = nullptr;
};

// The landscape list of every order of a period ("/orders-overview"): the type filters, the
// tiles, the footer's status filters and the search panel, inside the landscape frame. Each
// tapped tile opens the order's preview and carries out the action picked there. While the
// page is open every order saved in the store reloads the list. The header, the tiles and the
// footer follow on their own; the page keeps their spacing to the scale.
class OrdersOverviewPage : public PageBase {
  Q_OBJECT

 public:
  explicit OrdersOverviewPage(QWidget* parent = nullptr);
  ~OrdersOverviewPage() override;

  PosMainContent* frame() const { return _frame; }
  bool isSearchShown() const { return _search != nullptr; }
  void showSearch();
  void hideSearch();
  // Whether the opening task (reset and the event registration) has run.
  bool isStarted() const { return _started; }
  OrdersOverviewPreviewActions* actions() const { return _actions; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void build() override;

 private:
  QCoro::Task<> _start();
  QCoro::Task<> _reloadOrder(QString data);
  void _openOrder(const QString& orderId);
  void _placeSearch();

  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QWidget* _content = nullptr;
  QPointer<OrdersOverviewPageSearch> _search;
  OrdersOverviewPreviewActions* _actions = nullptr;
  EventHandlerToken _savedToken{};
  bool _started = false;
};

}  // namespace landscape
