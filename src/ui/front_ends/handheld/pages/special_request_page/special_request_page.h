#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QString>

#include <optional>

#include "models/menu/modifier_group.h"
#include "models/menu/special_request_prefix.h"
#include "models/order/order.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class GuardedRun;
class ActionAnswer;
class QVBoxLayout;

namespace handpos {

// The full-screen page on which special requests are put on the selected order line and
// adjusted: the line's requests (a tap selects or deselects one), the quantity bar of the
// selected one, the prefixes, the store's special-request groups and the chosen group's items.
// A tap on an item adds a request of the selected prefix at the item's price and selects it.
// Every change is one request through the page's guarded action; the page shows the order the
// store server answers. Lowering a request's price asks the price-override right first; a
// request brought to nothing is deleted. "Done" and back only close the page.
class SpecialRequestPage : public PageBase {
  Q_OBJECT
 public:
  explicit SpecialRequestPage(QWidget* parent = nullptr);

  // Pushes the page over the page of `context`; completes when it has closed.
  static QCoro::Task<> open(QWidget* context);
  // The key of a prefix, group or item button: the kind's stem, then the English name without
  // white space, in lower case.
  template <class Names>
  static QString keyOf(const QString& stem, const Names& names);

  // The line whose requests the page shows: the one line of the order with the id of the last
  // selected item; null when none or several match.
  OrderDetail::Ptr line() const;
  std::optional<QString> selectedSpecialRequest() const { return _selectedRequest; }
  GuardedAction* action() const { return _action; }

  void selectPrefix(int index);
  void selectGroup(int index);
  void tapRow(const QString& requestId);
  QCoro::Task<> tapItem(qint64 itemId);
  QCoro::Task<> stepQuantity(bool add);
  QCoro::Task<> overridePrice();

 signals:
  // A change ended: whether the store server made it.
  void changed(bool made);

 protected:
  void build() override;

 private:
  QCoro::Task<bool> _send();
  QCoro::Task<ActionAnswer> _work(GuardedRun& run);
  std::optional<OrderSpecialRequest> _currentRequest() const;

  int _prefix = 0;
  int _group = 0;
  std::optional<qint64> _selectedItem;
  std::optional<QString> _selectedRequest;
  std::function<QCoro::Task<Order::Ptr>()> _pending;
  GuardedAction* _action = nullptr;
  QVBoxLayout* _outer = nullptr;
  QPointer<QWidget> _content;
  bool _busy = false;
};

template <class Names>
QString SpecialRequestPage::keyOf(const QString& stem, const Names& names) {
  QString english;
  for (const auto& name : names)
    if (name.languageID == 1) {
      english = name.localName.value_or(QString());
      break;
    }
  english.remove(QRegularExpression(QStringLiteral("\\s")));
  return stem + english.toLower();
}

}  // namespace handpos
