#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/company/branch.h"
#include "models/customer/customer_address_map_dto.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"
#include "utils/async/providers.h"

class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class EmbeddedWebView;
class IconButton;

namespace landscape {

class CustomerPageCustomerList;

// The search bar of the customer list: the title, the search field (typing searches 500 ms after
// the last key, dashes removed; the clear control brings back the first 20 at once) and the
// switch between the grid and the table.
class CustomerPageCustomerListSearch : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kSearchDebounceMs = 500;
  static inline const QString kSearchTag = QStringLiteral("searchResult");

  explicit CustomerPageCustomerListSearch(CustomerPageCustomerList* list, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  void showView(bool table);

 private:
  void _typed();

  CustomerPageCustomerList* _list;
  QLineEdit* _field = nullptr;
  IconButton* _clear = nullptr;
  IconButton* _toggle = nullptr;
};

// The map over the customer list while the address map state is open: the route from the store
// to the address (with the travel modes) or a search for the store's name, and "Cancel".
class CustomerPageMap : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kDefaultWebBaseUrl = QStringLiteral("https://www.google.com");
  // The maps web site: the setting POS_MAPS_WEB_BASE_URL, else kDefaultWebBaseUrl.
  static QString webBaseUrl();
  // The page for the position: the directions from the branch with the travel mode, or a search
  // for the branch's name when the position is not whole.
  static QString getGoogleMapUrl(const CustomerAddressMapDto& map, const QString& travelMode,
                                 const std::optional<Branch>& branch);

  explicit CustomerPageMap(QWidget* parent = nullptr);
  ~CustomerPageMap() override;
  bool isLoading() const { return _loading; }
  QString travelMode() const { return _mode; }
  QString shownUrl() const { return _url; }
  void setTravelMode(const QString& mode);

 private:
  QCoro::Task<> _initialize();
  void _load();
  void _build();

  bool _loading = true;
  QString _mode = QStringLiteral("driving");
  QString _url;
  std::unique_ptr<EmbeddedWebView> _view;
  QWidget* _viewBox = nullptr;
  QWidget* _modes = nullptr;
  ProviderWatch _watch;
};

// The left pane of the customer page: the customers of the cloud as a grid of cards or as a
// table, searched from the search bar, by the lookup phone of the form and again after a save.
// A tap makes the customer the page's selected customer. Of overlapping searches only the
// newest one's answer is shown.
class CustomerPageCustomerList : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kLimit = 20;

  // The phone as the list shows it: "123-456-7890" from ten digits, the text unformatted below
  // six characters, "" without a phone entry.
  static QString getPhoneNumber(const Customer& customer);
  // The address as the list shows it; the grid writes the city's leading ", " only after an
  // organisation, street or second line.
  static QString getAddress(const Customer& customer, bool grid);

  explicit CustomerPageCustomerList(std::shared_ptr<CustomerHolder> selected, QWidget* parent = nullptr);

  const QList<Customer::Ptr>& customers() const { return _customers; }
  bool isTableView() const { return _table; }
  bool isLoaded() const { return _loaded; }
  const QString& term() const { return _term; }
  CustomerPageCustomerListSearch* searchBar() const { return _search; }
  CustomerPageMap* map() const { return _map; }

  // Runs a search for `term`: limited to the first 20 for the empty term.
  void search(const QString& term, bool selectSingle = false);
  void setTerm(const QString& term) { _term = term; }
  void toggleView();
  void select(const Customer::Ptr& customer);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<> _runSearch(QString term, bool selectSingle, bool startUp, quint64 generation);
  void _showCustomers();
  void _showMap();
  void _phoneChanged();

  std::shared_ptr<CustomerHolder> _selected;
  QList<Customer::Ptr> _customers;
  bool _table = false;
  bool _loaded = false;
  QString _term;
  quint64 _generation = 0;
  CustomerPageCustomerListSearch* _search = nullptr;
  QScrollArea* _scroll = nullptr;
  CustomerPageMap* _map = nullptr;
  ProviderWatch _phoneWatch;
  ProviderWatch _refreshWatch;
  ProviderWatch _mapWatch;
};

}  // namespace landscape
