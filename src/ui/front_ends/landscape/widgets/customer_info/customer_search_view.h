#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include "models/customer/customer.h"
#include "utils/async/providers.h"

class IconButton;
class QGridLayout;
class QLineEdit;
class QScrollArea;

namespace landscape {

class CustomerSearchView;

// The search field of the customer-info page's search pane. Its text is the page's phone text
// (the form's phone field shows the same characters). Typing waits 300 ms under the tag
// "searchCustomer"; then three characters or more are looked up and the pane shows what the
// customer cloud answers, and a shorter text empties the cards. The clear control empties the
// text and keeps the cards.
class CustomerSearchInput : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kDebounceTag = QStringLiteral("searchCustomer");
  static constexpr qint64 kDebounceMs = 300;
  static constexpr int kMinimumLength = 3;

  CustomerSearchInput(CustomerSearchView* pane, QLineEdit* searchText, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  IconButton* clearButton() const { return _clear; }

 private:
  void _searchOnChanged(const QString& text);

  CustomerSearchView* _pane;
  QLineEdit* _field;
  IconButton* _clear = nullptr;
};

// The left half of the customer-info page: the search field over the cards of the customers
// found, two a row. A card's tap hands its customer to the page and takes the focus away from
// the field that has it. The pane also looks up the customer phone number that the form's
// phone field (or another page) sets, once it is longer than two characters. While the map
// state is open, a route panel covers the pane.
class CustomerSearchView : public QWidget {
  Q_OBJECT
 public:
  using OnSelect = std::function<void(const Customer::Ptr&)>;

  // The phone of a card: the first entry's number as "ddd-ddd-rest"; "" without an entry or
  // with fewer than six characters.
  static QString getPhoneNumber(const Customer& customer);
  // The address of a card (the main address, else the first one), its blank parts left out.
  static QString getAddress(const Customer& customer);
  // The card's key: "CustomerButton_" and the full name without white space.
  static QString cardKey(const Customer& customer);
  // Which route panel covers the pane: the directions summary on the "wiseasy" "t2", the web
  // map everywhere else.
  static QString routePanelName();

  CustomerSearchView(OnSelect onSelect, QLineEdit* searchText, QWidget* parent = nullptr);

  const QList<Customer::Ptr>& results() const { return _results; }
  void setResults(QList<Customer::Ptr> results);
  // Starts a lookup of `term`; its answer replaces the cards when it arrives.
  void lookUp(const QString& term);
  CustomerSearchInput* input() const { return _input; }
  // The panel over the pane while the map state is open, else null.
  QWidget* routePanel() const { return _routePanel; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<> _runLookup(QString term, quint64 number);
  void _phoneChanged();
  void _showCards();
  void _showRoutePanel();
  QWidget* _makeRoutePanel();

  OnSelect _onSelect;
  QList<Customer::Ptr> _results;
  // The number of the newest lookup (or emptying); older answers are dropped.
  quint64 _lookups = 0;
  CustomerSearchInput* _input = nullptr;
  QScrollArea* _scroll = nullptr;
  QPointer<QWidget> _routePanel;
  ProviderWatch _phoneWatch;
  ProviderWatch _mapWatch;
};

}  // namespace landscape
