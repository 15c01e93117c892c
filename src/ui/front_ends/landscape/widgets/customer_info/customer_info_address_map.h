#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/company/branch.h"
#include "models/customer/customer_address_map_dto.h"
#include "utils/async/providers.h"

class EmbeddedWebView;

namespace landscape {

class CustomerRouteModes;

// The route from the store to the customer on the maps web site, in an embedded web view: the
// directions by the chosen mode when the address map state has a position, else a search for
// the store's name. It follows the shared address map state; "Cancel" closes the panel. While
// the view readies itself a spinner turns.
class CustomerInfoAddressMap : public QWidget {
  Q_OBJECT
 public:
  // The page for the map state: the directions from the stored branch to the position by the
  // mode, or a search for the branch's name without a whole position.
  static QString getGoogleMapUrl(const CustomerAddressMapDto& map, const QString& travelMode,
                                 const std::optional<Branch>& branch);

  explicit CustomerInfoAddressMap(QWidget* parent = nullptr);
  ~CustomerInfoAddressMap() override;

  bool isLoading() const { return _loading; }
  const QString& travelMode() const { return _mode; }
  // The address given to the view last (or shown in its place when there is no view).
  const QString& shownUrl() const { return _url; }
  EmbeddedWebView* controller() const { return _view.get(); }
  void setTravelMode(const QString& mode);

 private:
  QCoro::Task<> _initialize();
  void _load();
  void _showModes();

  bool _loading = true;
  QString _mode;
  QString _url;
  std::unique_ptr<EmbeddedWebView> _view;
  QWidget* _viewBox = nullptr;
  CustomerRouteModes* _modes = nullptr;
  ProviderWatch _watch;
};

}  // namespace landscape
