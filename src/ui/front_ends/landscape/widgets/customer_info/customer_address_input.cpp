/*
 * Joins a street field to address suggestions, a menu of saved addresses and a map button, and
 * keeps the customer's coordinates in step with the address. Typing in the street field leads
 * through a debounce to fetchSuggestions, and a chosen row fills the form fields. A text change in
 * street, city, state or zip, typed or set by code, leads through another debounce to
 * updateCoordinates. The lookups are coroutines that may outlive the widget, so they hold a
 * QPointer to it and test it after each wait before touching members.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_address_input.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/map_service/geocoding_service.h"
#include "services/map_service/places_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/widgets/custom_dropdown_overlay.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_address_suggestion.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The terminal's own maps key (the General tab of the terminal settings); none by default.
QString _addressTerminalMapsKey() {
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  return setting ? setting->generalSetting.general.googleAPIKey.value_or(QString()) : QString();
}

// The store's maps key; none without store data.
std::optional<QString> _addressStoreMapsKey() {
  // Two cases are kept apart: no store data gives nullopt, which the callers turn into an error,
  // while a store without a key gives an empty string and the lookup still runs.
  const auto data = DataService::storeData();
  if (!data) return std::nullopt;
  return data->googleMapKey.value_or(QString());
}

QString _suggestionText(const Json& prediction) {
  return CustomerAddressSuggestion::fromPrediction(prediction).description;
}

}  // namespace

// The line edits belong to the caller. The street field's parent is noted in the initializer list,
// before the overlay's layout takes the field over, so that the destructor can give it back;
// street must therefore not be null.
CustomerAddressInput::CustomerAddressInput(QLineEdit* street, QLineEdit* street2, QLineEdit* city, QLineEdit* state,
                                           QLineEdit* zip, QLineEdit* organization, Coordinate* latitude,
                                           Coordinate* longitude, QList<CustomerAddress::Ptr> savedAddresses,
                                           QWidget* parent)
    : QWidget(parent),
      _street(street),
      _streetHome(street->parentWidget()),
      _street2(street2),
      _city(city),
      _state(state),
      _zip(zip),
      _organization(organization),
      _latitude(latitude),
      _longitude(longitude),
      _saved(std::move(savedAddresses)) {
  setObjectName("CustomerAddressInput");
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, hi(6), 0, hi(6));
  row->setSpacing(wi(12));
  auto* label = new QLabel(i18n("customerInfo.street"), this);
  label->setObjectName("CustomerAddressInputLabel");
  label->setFont(KitStyle::font(theme, spi(24)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  label->setFixedWidth(wi(200));
  row->addWidget(label);

  // The street field in its outline, the saved addresses' arrow at its end.
  auto* frame = new QFrame(this);
  frame->setObjectName("CustomerAddressInputFrame");
  KitStyle::frame(frame, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .radius = 4});
  auto* inFrame = new QHBoxLayout(frame);
  inFrame->setContentsMargins(wi(8), 2, 2, 2);
  inFrame->setSpacing(0);
  _street->setObjectName("CustomerAddressInputField");
  _street->setFont(KitStyle::font(theme, spi(24)));
  _street->setFrame(false);
  KitStyle::bareField(_street, KitStyle::Ink::strongText);
  _street->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  _street->setFocusPolicy(Qt::ClickFocus);

  // Created without a parent because CustomDropdownOverlay adopts it a few lines below and deletes
  // it in its destructor.
  _box = new QFrame;
  _box->setObjectName("CustomerAddressSuggestions");
  KitStyle::frame(_box, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary});
  auto* rows = new QVBoxLayout(_box);
  rows->setContentsMargins(1, 1, 1, 1);
  rows->setSpacing(0);
  _controller = new DropdownController(this);
  _overlay = new CustomDropdownOverlay(_controller, _street, _box, frame);
  inFrame->addWidget(_overlay, 1);

  // The arrow appears from two saved addresses on; with none or one there is no menu.
  if (_saved.size() >= 2) {
    _menu = new QToolButton(frame);
    _menu->setObjectName("CustomerAddressInputMenu");
    _menu->setArrowType(Qt::DownArrow);
    _menu->setAutoRaise(true);
    _menu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(_menu);
    for (int i = 0; i < _saved.size(); ++i) {
      const CustomerAddress& address = *_saved[i];
      QAction* action = menu->addAction(address.getFullAddress());
      action->setObjectName(QString("CustomerAddressInputMenuItem-%1").arg(address.id.value_or(0)));
      connect(action, &QAction::triggered, this, [this, i] { chooseSavedAddress(i); });
    }
    _menu->setMenu(menu);
    inFrame->addWidget(_menu);
  }
  row->addWidget(frame, 1);

  QPointer<CustomerAddressInput> self(this);
  const int side = hi(56);
  _mapButton = new IconButton({.key = "CustomerAddressInputMap", .glyph = kMapGlyph, .size = side,
                               .iconSize = side * 3 / 5, .ink = KitStyle::Ink::onPrimary, .onPressed = [self] {
                                 if (self) spawn(self->onOpenMap(), self.data());
                               }},
                              this);
  _mapButton->setAttribute(Qt::WA_StyledBackground);
  KitStyle::frame(_mapButton, {.fill = KitStyle::Ink::primary, .radius = 4});
  row->addWidget(_mapButton);

  // textEdited fires for the user's typing but not for setText, so filling the street from a
  // suggestion or a saved address doesn't start another search.
  connect(_street, &QLineEdit::textEdited, this, &CustomerAddressInput::_onStreetTyped);
  // textChanged also fires for setText, so chosen addresses update the coordinates too. The second
  // street line and the organization are left out because the geocoding text doesn't contain them.
  for (QLineEdit* field : {_street, _city, _state, _zip})
    connect(field, &QLineEdit::textChanged, this, &CustomerAddressInput::_addressChanged);
  // Installed on the application, since a press outside the street field can land on a widget this
  // input knows nothing about.
  qApp->installEventFilter(this);
  // The coordinates follow the address from the start.
  _lastAddress = _addressText();
  // Uses the same tag as _addressChanged, so this first lookup and one caused by an early edit are
  // debounced as one action.
  Debouncer::debounce(kUpdateAddressTag, kUpdateAddressMs, this, [self] {
    if (self) spawn(self->updateCoordinates(), self.data());
  });
}

// Runs before QWidget deletes its children. The street field is by now a child of the overlay and
// would be deleted with it, so it is hidden and returned to its former parent, for the form that
// still uses it.
CustomerAddressInput::~CustomerAddressInput() {
  if (_streetHome && _street) {
    _street->hide();
    _street->setParent(_streetHome);
  }
}

QString CustomerAddressInput::_addressText() const {
  // The separator keeps the field borders visible: street "12" with city "3" and street "1" with
  // city "23" would both read "123" without it, and the change would be missed.
  return QStringList{_street->text(), _city->text(), _state->text(), _zip->text()}.join(QChar(0x1f));
}

void CustomerAddressInput::_onStreetTyped(const QString& text) {
  QPointer<CustomerAddressInput> self(this);
  Debouncer::debounce(kAutoAddressTag, kAutoAddressMs, this, [self, text] {
    if (self) spawn(self->fetchSuggestions(text), self.data());
  });
}

void CustomerAddressInput::_addressChanged() {
  const QString now = _addressText();
  if (now == _lastAddress) return;
  _lastAddress = now;
  QPointer<CustomerAddressInput> self(this);
  // Choosing an address sets several fields in a row and arrives here for each one; the shared tag
  // gathers these calls into one lookup.
  Debouncer::debounce(kUpdateAddressTag, kUpdateAddressMs, this, [self] {
    if (self) spawn(self->updateCoordinates(), self.data());
  });
}

// Empty input clears the rows and hides the panel without a request. After an error status or an
// exception the earlier suggestions stay as they were.
QCoro::Task<> CustomerAddressInput::fetchSuggestions(QString input) {
  QPointer<CustomerAddressInput> self(this);
  if (input.isEmpty()) {
    _setSuggestions({});
    co_return;
  }
  try {
    const PlacesService::Answer answer = co_await PlacesService::fetchSuggestions(input, _addressTerminalMapsKey());
    if (!self) co_return;
    if (answer.status != 200) {
      qCDebug(lcUi).noquote() << "Error: " + QString::number(answer.status);
      co_return;
    }
    _setSuggestions(answer.predictions);
    // An empty answer has already hidden the panel in _setSuggestions.
    if (!_suggestions.isEmpty()) _controller->show();
  } catch (const std::exception& e) {
    qCDebug(lcUi).noquote() << QStringLiteral("Error fetching suggestions: ") + QString::fromUtf8(e.what());
  }
}

void CustomerAddressInput::_setSuggestions(QList<Json> suggestions) {
  _suggestions = std::move(suggestions);
  auto* rows = _box->layout();
  while (QLayoutItem* item = rows->takeAt(0)) {
    // Deleted later, not at once: chooseSuggestion gets here from the clicked signal of one of
    // these rows, and that button must survive until its signal has returned.
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  const AppTheme theme = ThemeScope::current();
  for (int i = 0; i < _suggestions.size(); ++i) {
    auto* rowButton = new QPushButton(_suggestionText(_suggestions[i]), _box);
    rowButton->setObjectName(QString("CustomerAddressSuggestion-%1").arg(i));
    rowButton->setFlat(true);
    // A tap on a row leaves the keyboard focus in the street field.
    rowButton->setFocusPolicy(Qt::NoFocus);
    rowButton->setCursor(Qt::PointingHandCursor);
    rowButton->setFont(KitStyle::font(theme, spi(22)));
    KitStyle::frame(rowButton, {.fill = KitStyle::Ink::cardFill,
                                .text = KitStyle::Ink::strongText,
                                .rules = QString("text-align: left; padding: %1px %2px;").arg(hi(10)).arg(wi(12)),
                                .pressedFill = KitStyle::Ink::primaryLight});
    connect(rowButton, &QPushButton::clicked, this, [this, i] { chooseSuggestion(i); });
    rows->addWidget(rowButton);
  }
  // At least as wide as the field's overlay: an overlay of 450 with wi(600) at 600 gives 600. The
  // fixed width is also the panel's minimum, which the overlay respects when it places it.
  _box->setFixedWidth(std::max(_overlay->width(), wi(600)));
  _box->adjustSize();
  if (_suggestions.isEmpty()) _controller->hide();
  else if (_controller->isShowing()) {
    // Placed again for its new height.
    _controller->hide();
    // show() does nothing on a controller that already shows, so only the pair of calls makes the
    // overlay place the panel again.
    _controller->show();
  }
}

void CustomerAddressInput::chooseSuggestion(int index) {
  if (index < 0 || index >= _suggestions.size()) return;
  // Split into its own copy first, because _setSuggestions below replaces the list. City and state
  // keep their present text when the split yields none; street and zip are overwritten in any
  // case.
  const CustomerAddressSuggestion::Fill fill = CustomerAddressSuggestion::fromPrediction(_suggestions[index]).split();
  _street->setText(fill.street);
  if (fill.city) _city->setText(*fill.city);
  if (fill.state) _state->setText(*fill.state);
  _zip->setText(fill.zip);
  _setSuggestions({});
}

// Values the saved address lacks are written as empty text, so nothing of the previous address
// remains in the six fields.
void CustomerAddressInput::chooseSavedAddress(int index) {
  if (index < 0 || index >= _saved.size() || !_saved[index]) return;
  const CustomerAddress& address = *_saved[index];
  _street->setText(address.street.value_or(QString()));
  _street2->setText(address.address2.value_or(QString()));
  _city->setText(address.city.value_or(QString()));
  _state->setText(address.state.value_or(QString()));
  _zip->setText(address.postalCode.value_or(QString()));
  _organization->setText(address.organization.value_or(QString()));
}

// Ends in one of three ways: a position is stored, a failure clears both coordinates, or an empty
// result list leaves them alone. Missing store data counts as a failure.
QCoro::Task<> CustomerAddressInput::updateCoordinates() {
  QPointer<CustomerAddressInput> self(this);
  // Kept by the form, which outlives the input; held here in case the input goes first.
  QPointer<Coordinate> latitude(_latitude);
  QPointer<Coordinate> longitude(_longitude);
  // Only the newest address's answer is kept: an older address's position never lands with a
  // newer address.
  const quint64 number = ++_geocodes;
  std::optional<std::pair<double, double>> found;
  bool failed = false;
  try {
    const std::optional<QString> key = _addressStoreMapsKey();
    if (!key) throw std::runtime_error("no store data");
    const QString address = GeocodingService::joinedText(_street->text(), _city->text(), _state->text(), _zip->text());
    const QString mapsKey = *key;
    const QList<Json> results = co_await GeocodingService::getGeocodingResult(address, mapsKey);
    // With lookup 1 still waiting, a second call raises _geocodes to 2; answer 1 then finds 1 != 2
    // and is dropped. self is tested first because _geocodes is a member.
    if (!self || number != _geocodes) co_return;
    if (results.isEmpty()) co_return;  // the coordinates stay as they are
    found = GeocodingService::firstPosition(results);
    if (!found) throw std::runtime_error("the first result has no position");
  } catch (const std::exception& e) {
    failed = true;
    qCDebug(lcUi).noquote() << "customer address: no position:" << e.what();
  }
  // Tested again because an exception from the lookup jumps past the check inside the try block,
  // and a failed older lookup must not clear a newer position.
  if (!self || number != _geocodes || !latitude || !longitude) co_return;
  if (failed) {
    // Without a position the address has no coordinates at all: 0.0, 0.0 would put the
    // customer at a real place on the map.
    latitude->setState(std::nullopt);
    longitude->setState(std::nullopt);
    co_return;
  }
  latitude->setState(found->first);
  longitude->setState(found->second);
}

// A failed lookup doesn't stop the map from being requested: lat and lng are filled in only when a
// position was found. The customer's stored coordinates are not touched here.
QCoro::Task<> CustomerAddressInput::onOpenMap() {
  QPointer<CustomerAddressInput> self(this);
  CustomerAddressMapDto map{.toggleMap = true};
  try {
    const std::optional<QString> key = _addressStoreMapsKey();
    if (!key) throw std::runtime_error("no store data");
    const QList<Json> results = co_await GeocodingService::getGeocodingResult(
        GeocodingService::joinedText(_street->text(), _city->text(), _state->text(), _zip->text()), *key);
    if (const auto position = GeocodingService::firstPosition(results)) {
      map.lat = position->first;
      map.lng = position->second;
    }
  } catch (const std::exception& e) {
    qCDebug(lcUi).noquote() << "customer address map: no position:" << e.what();
  }
  if (!self) co_return;
  AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->setCustomerAddressMap(map);
}

bool CustomerAddressInput::eventFilter(QObject* watched, QEvent* event) {
  // The application filter also sees events of objects that are not widgets; the type test makes
  // the cast below valid.
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
    auto* target = static_cast<QWidget*>(watched);
    if (target != _street && !_street->isAncestorOf(target)) {
      QPointer<CustomerAddressInput> self(this);
      // A press on a suggestion row counts as outside too. Hiding the panel at the press would
      // take the row away before its click, which comes with the release, so the closing waits for
      // kTapOutsideMs.
      Debouncer::debounce(kTapOutsideTag, kTapOutsideMs, this, [self] {
        if (!self) return;
        if (self->_controller->isShowing()) self->_controller->hide();
        self->_street->clearFocus();
        if (QInputMethod* keyboard = QGuiApplication::inputMethod()) keyboard->hide();
      });
    }
  }
  // The press is only observed and still reaches the widget it was meant for.
  return QWidget::eventFilter(watched, event);
}

}  // namespace landscape
