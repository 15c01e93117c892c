#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/store/cc_transaction/cc_transaction_response.h"
#include "utils/async/providers.h"
#include "utils/date_time.h"
#include "ui/runtime/page_base.h"

class PopOverDatePicker;
class QPushButton;
class QStackedLayout;

namespace landscape {

class CcTransactionAction;
class CcTransactionList;
class PosMainContent;

// The body of the card-transactions page: a progress indicator until the open transactions
// have been loaded once, then the header (title, date choice, invoice search) over the list
// and the action panel. Leaving the page stores the selected transaction's typed tip.
class CcTransactionBody : public QWidget {
  Q_OBJECT

 public:
  explicit CcTransactionBody(QWidget* parent = nullptr);
  ~CcTransactionBody() override;

  QCoro::Task<QList<CcTransactionResponse>> getTransactions(std::optional<DateTime> day);
  // What the search dialog gave: none reloads the list, a text searches it.
  void searchFinished(std::optional<QString> text);

  bool isLoaded() const { return _loaded; }
  const QString& searchText() const { return _search; }
  CcTransactionList* list() const { return _list; }
  CcTransactionAction* action() const { return _action; }
  PopOverDatePicker* datePicker() const { return _picker; }

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void _storeTypedTip();
  QCoro::Task<> _firstLoad();
  QCoro::Task<> _load(std::optional<DateTime> day);
  QCoro::Task<> _openSearch();
  void _showSearchText();

  QStackedLayout* _stack = nullptr;
  CcTransactionList* _list = nullptr;
  CcTransactionAction* _action = nullptr;
  PopOverDatePicker* _picker = nullptr;
  QPushButton* _searchBox = nullptr;
  ProviderWatch _selectionWatch;
  QString _search;
  bool _loaded = false;
  bool _tipStored = false;
};

// "/cc-transaction": the card transactions of the store in the landscape frame.
class CcTransactionPage : public PageBase {
  Q_OBJECT

 public:
  explicit CcTransactionPage(QWidget* parent = nullptr);
  PosMainContent* frame() const { return _frame; }
  CcTransactionBody* body() const { return _body; }

 protected:
  // Nothing of its own: the list, the actions and the preview follow on their own.
  void build() override;

 private:
  PosMainContent* _frame = nullptr;
  CcTransactionBody* _body = nullptr;
};

}  // namespace landscape
