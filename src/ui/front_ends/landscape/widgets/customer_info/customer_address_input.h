#pragma once

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/customer/customer.h"
#include "utils/async/state_holder.h"
#include "utils/json.h"

class IconButton;
class QFrame;
class QToolButton;

namespace landscape {

class CustomDropdownOverlay;
class DropdownController;

// The street line of the customer form's delivery address: a label, the street field and a
// map button. The texts and the coordinates belong to the form (it keeps them, and the
// holders, alive longer than the input).
//
// - Typing completes the street: 300 ms after the last change (the app-wide "googleAutoAddress"
//   wait) the street is sent to the places service with the terminal's maps key, and its
//   suggestions show under the field. Choosing one fills street, city, state and zip.
// - With two or more saved addresses an arrow at the field's end lists them; choosing one fills
//   every text of the address block.
// - 500 ms after the street, city, state or zip changes (and once at the start, the
//   "updateAddress" wait) the address is geocoded with the store's maps key and the form's
//   coordinates follow it. No results keep them; a failed geocode leaves the address without
//   coordinates (never a made-up position).
// - The map button geocodes the typed address and opens the route panel on it (the shared
//   address map state); it does not touch the form's coordinates.
// - A tap anywhere else hides the suggestions 300 ms later ("tapOutSide").
class CustomerAddressInput : public QWidget {
  Q_OBJECT
 public:
  using Coordinate = ValueHolder<std::optional<double>>;
  static inline const QString kAutoAddressTag = QStringLiteral("googleAutoAddress");
  static inline const QString kTapOutsideTag = QStringLiteral("tapOutSide");
  static inline const QString kUpdateAddressTag = QStringLiteral("updateAddress");
  static constexpr qint64 kAutoAddressMs = 300;
  static constexpr qint64 kTapOutsideMs = 300;
  static constexpr qint64 kUpdateAddressMs = 500;
  static constexpr char32_t kMapGlyph = 0xf35d;

  CustomerAddressInput(QLineEdit* street, QLineEdit* street2, QLineEdit* city, QLineEdit* state, QLineEdit* zip,
                       QLineEdit* organization, Coordinate* latitude, Coordinate* longitude,
                       QList<CustomerAddress::Ptr> savedAddresses, QWidget* parent = nullptr);
  // The street field goes back to the widget that held it before (the form's), if any.
  ~CustomerAddressInput() override;

  QLineEdit* streetField() const { return _street; }
  // The arrow of the saved addresses, or null with fewer than two.
  QToolButton* addressMenu() const { return _menu; }
  IconButton* mapButton() const { return _mapButton; }
  DropdownController* dropdownController() const { return _controller; }
  // The panel of suggestion rows (shown in the window's top layer while the list shows).
  QFrame* suggestionBox() const { return _box; }
  const QList<Json>& suggestions() const { return _suggestions; }

  QCoro::Task<> fetchSuggestions(QString input);
  void chooseSuggestion(int index);
  void chooseSavedAddress(int index);
  QCoro::Task<> updateCoordinates();
  QCoro::Task<> onOpenMap();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _onStreetTyped(const QString& text);
  void _addressChanged();
  void _setSuggestions(QList<Json> suggestions);
  QString _addressText() const;

  QLineEdit* _street;
  QPointer<QWidget> _streetHome;
  QLineEdit* _street2;
  QLineEdit* _city;
  QLineEdit* _state;
  QLineEdit* _zip;
  QLineEdit* _organization;
  Coordinate* _latitude;
  Coordinate* _longitude;
  // The number of the newest position asked for; older answers are dropped.
  quint64 _geocodes = 0;
  QList<CustomerAddress::Ptr> _saved;
  QList<Json> _suggestions;
  QString _lastAddress;
  DropdownController* _controller = nullptr;
  CustomDropdownOverlay* _overlay = nullptr;
  QFrame* _box = nullptr;
  QToolButton* _menu = nullptr;
  IconButton* _mapButton = nullptr;
};

}  // namespace landscape
