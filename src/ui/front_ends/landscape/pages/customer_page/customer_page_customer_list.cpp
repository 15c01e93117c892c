/*
 * Searches the cloud for customers and draws the answer as cards or table rows, under a search bar
 * and, while the shared map state asks for it, under a map pane that covers the whole list. Typed
 * terms, the shared refresh key and the shared lookup phone all start searches; each search
 * carries a generation number, and only the answer of the newest one is drawn. A tap on a
 * customer, or a lone hit when the search was told to take it, goes into the selected-customer
 * holder given to the list. The map pane watches the same map state, turns it into a web address
 * and loads that in an embedded web view, or shows it as text where no view can start.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_list.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "platform/embedded_web_view.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/cloud_service/cloud_service.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/front_ends/landscape/widgets/elided_label.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/number_text.h"

namespace landscape {

namespace {

// An absent part and one made only of blanks are treated alike, so getAddress() adds neither text
// nor a comma for them.
bool _listPartCounts(const std::optional<QString>& part) { return part && !part->trimmed().isEmpty(); }

// Plain text keeps markup typed into a customer's data from being rendered, and ignoring the mouse
// lets a press reach the widget under the label.
QLabel* _listText(QWidget* parent, const QString& key, const QString& text, int size, int weight = QFont::Normal) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  label->setTextFormat(Qt::PlainText);
  KitStyle::inkText(label, KitStyle::Ink::text);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}


}  // namespace

// --- texts ----------------------------------------------------------------------------------

QString CustomerPageCustomerList::getPhoneNumber(const Customer& customer) {
  // Only the first phone entry is ever shown. An empty list, or a null first entry, gives an empty
  // text.
  if (customer.phoneNumbers.isEmpty() || !customer.phoneNumbers.first()) return {};
  const QString phone = customer.phoneNumbers.first()->phone.value_or(QString());
  // Numbers too short for two groups of three stay as they are: "61355" is returned unchanged,
  // while "6135551234" becomes "613-555-1234".
  if (phone.size() < 6) return phone;
  return phone.left(3) + "-" + phone.mid(3, 3) + "-" + phone.mid(6);
}

// Joins the parts of one address that are not blank. The address at index 0 is preferred, but only
// when exactly one has that index; the grid flag changes nothing but the comma before the city.
QString CustomerPageCustomerList::getAddress(const Customer& customer, bool grid) {
  if (!customer.addresses || customer.addresses->isEmpty()) return {};
  const QList<CustomerAddress::Ptr>& list = *customer.addresses;
  CustomerAddress::Ptr shown;
  int mains = 0;
  for (const CustomerAddress::Ptr& a : list)
    if (a && a->index == 0) {
      ++mains;
      shown = a;
    }
  // With no address at index 0, or with several, the first of the list is taken instead, replacing
  // whatever the loop left in shown. That entry can be null, hence the check that follows.
  if (mains != 1) shown = list.first();
  if (!shown) return {};
  QString out;
  const bool before = _listPartCounts(shown->organization) || _listPartCounts(shown->street) ||
                      _listPartCounts(shown->address2);
  // The organization brings its comma behind it, while the parts after the street bring theirs in
  // front: "Acme", "1 Main St" and "Ottawa" give "Acme, 1 Main St, Ottawa".
  if (_listPartCounts(shown->organization)) out += *shown->organization + ", ";
  if (_listPartCounts(shown->street)) out += *shown->street;
  if (_listPartCounts(shown->address2)) out += ", " + *shown->address2;
  // In the grid a city with nothing before it starts the text, so a city and state alone read
  // "Ottawa, ON".
  if (_listPartCounts(shown->city)) out += (grid && !before ? QString() : QStringLiteral(", ")) + *shown->city;
  if (_listPartCounts(shown->state)) out += ", " + *shown->state;
  if (_listPartCounts(shown->postalCode)) out += ", " + *shown->postalCode;
  return out;
}

// --- search bar -----------------------------------------------------------------------------

CustomerPageCustomerListSearch::CustomerPageCustomerListSearch(CustomerPageCustomerList* list, QWidget* parent)
    : QWidget(parent), _list(list) {
  setObjectName("CustomerPageCustomerListSearch");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(16));
  QLabel* title = _listText(this, "CustomerPageListTitle", QString(), 34, QFont::Bold);
  CustomerEdit::translate(title, "pos.customerPage.customerProfiles");
  row->addWidget(title);
  row->addStretch(1);
  auto* box = new QWidget(this);
  box->setObjectName("CustomerPageSearchBox");
  KitStyle::frame(box, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .radius = ri(32)});
  box->setFixedHeight(hi(64));
  auto* inner = new QHBoxLayout(box);
  inner->setContentsMargins(wi(12), 0, wi(8), 0);
  auto* glass = new IconLabel(AppIcons::search, ri(32), KitStyle::ink(KitStyle::Ink::secondaryText), box);
  inner->addWidget(glass);
  _field = new QLineEdit(box);
  _field->setObjectName("CustomerPageSearchField");
  _field->setFrame(false);
  _field->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  KitStyle::bareField(_field, KitStyle::Ink::strongText);
  inner->addWidget(_field, 1);
  QPointer<CustomerPageCustomerListSearch> self(this);
  _clear = new IconButton({.key = "CustomerPageSearchClear", .glyph = AppIcons::close, .size = ri(36),
                           .ink = KitStyle::Ink::secondaryText, .onPressed = [self] {
                             if (!self) return;
                             // A search still waiting from the last keystroke would find the field
                             // empty when it fired and repeat the search started below.
                             Debouncer::cancel(kSearchTag);
                             // Clearing by code emits no textEdited, so _typed() does not run; the
                             // button, the stored term and the new search are all handled here.
                             self->_field->clear();
                             self->_clear->hide();
                             // search() does not store its term. Without this call the next
                             // refresh would search for the old term again.
                             self->_list->setTerm(QString());
                             self->_list->search(QString());
                           }},
                          box);
  _clear->setProperty("keepsFieldFocus", true);
  _clear->hide();
  inner->addWidget(_clear);
  row->addWidget(box, 0);
  // The glyph is the one showView(false) sets, so the button starts out matching the grid;
  // toggleView() keeps the two in step from then on.
  _toggle = new IconButton({.key = "CustomerPageViewToggle", .glyph = 0xf3d3, .size = ri(64), .ink = KitStyle::Ink::primary,
                            .onPressed = [self] {
                              if (self) self->_list->toggleView();
                            }},
                           this);
  row->addWidget(_toggle);
  connect(_field, &QLineEdit::textEdited, this, [this] { _typed(); });
}

void CustomerPageCustomerListSearch::showView(bool table) {
  // The glyph names the view on show: the grid, or the rows of the table.
  _toggle->setGlyph(table ? 0xf36b : 0xf3d3);
  _toggle->setProperty("tableView", table);
}

// The clear button follows each keystroke at once, but the search waits for a pause in typing. The
// field is read when the wait ends, so the search uses the text as it stands then.
void CustomerPageCustomerListSearch::_typed() {
  _clear->setVisible(!_field->text().isEmpty());
  QPointer<CustomerPageCustomerListSearch> self(this);
  Debouncer::debounce(kSearchTag, kSearchDebounceMs, this, [self] {
    if (!self) return;
    // The list shows phones with dashes it adds itself, so a number typed the same way must lose
    // them: "613-555" is searched as "613555".
    const QString term = QString(self->_field->text()).remove('-');
    self->_list->setTerm(term);
    self->_list->search(term);
  });
}

// --- map ------------------------------------------------------------------------------------

QString CustomerPageMap::webBaseUrl() {
  // Lets the environment replace the map host. A variable that is set but empty counts as unset.
  const QString value = qEnvironmentVariable("POS_MAPS_WEB_BASE_URL");
  return value.isEmpty() ? kDefaultWebBaseUrl : value;
}

// Gives directions from the branch to the customer when both coordinates are present, otherwise a
// search for the branch by name, in which the travel mode plays no part. A coordinate of 0 still
// counts as present.
QString CustomerPageMap::getGoogleMapUrl(const CustomerAddressMapDto& map, const QString& travelMode,
                                         const std::optional<Branch>& branch) {
  if (map.lat && map.lng) {
    // A missing branch or coordinate counts as 0. A branch at 45.5, -75.5 and a customer at 45.4,
    // -75.7 give origin=45.5,-75.5 and destination=45.4,-75.7.
    const QString origin = NumberText::shortest(branch ? branch->latitude.value_or(0) : 0) + "," +
                           NumberText::shortest(branch ? branch->longitude.value_or(0) : 0);
    return webBaseUrl() + "/maps/dir/?api=1&origin=" + origin + "&destination=" + NumberText::shortest(*map.lat) + "," +
           NumberText::shortest(*map.lng) + "&travelmode=" + travelMode;
  }
  // The name as a whole address: blanks and other bytes escaped, the reserved characters kept.
  const QString name = branch ? branch->name.value_or(QString()) : QString();
  return webBaseUrl() + "/maps/search/?api=1&query=" +
         QString::fromLatin1(name.toUtf8().toPercentEncoding(";,/?:@&=+$#-_.!~*'()"));
}

CustomerPageMap::CustomerPageMap(QWidget* parent) : QWidget(parent) {
  setObjectName("CustomerPageMap");
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill});
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(16));
  _viewBox = new QWidget(this);
  _viewBox->setObjectName("CustomerPageMapView");
  _viewBox->setFixedHeight(int(ScreenUtil::screenHeight() * 2 / 3));
  auto* viewLayout = new QVBoxLayout(_viewBox);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  // The spinner holds the place until _initialize() empties this box.
  viewLayout->addWidget(new SpinnerRing(
                            _viewBox, [] { return ri(60); }, [] { return KitStyle::ink(KitStyle::Ink::primary); },
                            [] { return ri(6); }),
                        0, Qt::AlignCenter);
  column->addWidget(_viewBox);
  _modes = new QWidget(this);
  _modes->setObjectName("CustomerPageMapModes");
  // The row layout has to exist before the first _build(), which fetches it with an unchecked cast
  // and refills it each time.
  new QHBoxLayout(_modes);
  column->addWidget(_modes, 0, Qt::AlignHCenter);
  auto* cancel = DialogParts::button(this, "CustomerPageMapCancel", QStringLiteral("Cancel"), spi(26), QFont::DemiBold,
                                        DialogParts::outlined(ri(6)), [] {
                                          // Cancel only resets the shared state and does not touch
                                          // the pane; the list's _showMap() watches that state and
                                          // removes the pane when its toggleMap is off.
                                          AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)
                                              ->resetCustomerAddressMap();
                                        },
                                        hi(70));
  cancel->setMinimumWidth(wi(300));
  column->addWidget(cancel, 0, Qt::AlignHCenter);
  column->addStretch(1);
  _watch = Providers::watch(AppWideProviders::customerAddressMap, this, [this] { _load(); });
  _build();
  spawn(_initialize(), this);
}

CustomerPageMap::~CustomerPageMap() = default;

// Starts the web view, then swaps the spinner for the view or, if there is none or it fails to
// start, for a label with the address. Ends with the first real load.
QCoro::Task<> CustomerPageMap::_initialize() {
  QPointer<CustomerPageMap> self(this);
  _view = EmbeddedWebView::create();
  bool ready = false;
  if (_view) ready = co_await _view->initialize();
  // The list may have closed and deleted the pane during the wait, so members are reached only
  // through self from here on.
  if (!self) co_return;
  auto* layout = self->_viewBox->layout();
  // takeAt() hands over the layout item but not its widget, so the two are disposed of separately.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  if (ready && self->_view) {
    layout->addWidget(self->_view->widget());
  } else {
    // No web view on this machine: the page's address stands in its place.
    auto* note = _listText(self->_viewBox, "CustomerPageMapUnavailable", self->_url, 20);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    note->show();
  }
  // The flag must drop before _load(), which otherwise stops short of loading the address.
  self->_loading = false;
  self->_load();
}

void CustomerPageMap::setTravelMode(const QString& mode) {
  // Pressing the mode already chosen must not reload the page and lose the place the user had
  // moved to.
  if (mode == _mode) return;
  _mode = mode;
  _build();
  _load();
}

// Works out the address afresh from the map state, the travel mode and the stored branch, then
// passes it to whatever is on show. Runs on each change of the map state and of the mode.
void CustomerPageMap::_load() {
  const CustomerAddressMapDto map = AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->state();
  _url = getGoogleMapUrl(map, _mode, LocalStorage::branch());
  // The address names the customer's position: the log says only which page it is.
  qCDebug(lcUi).noquote() << "customer map:" << (map.lat && map.lng ? "directions by " + _mode : QStringLiteral("store search"));
  _build();
  // While the view is starting, only the address and the buttons are brought up to date. Nothing
  // is lost, because _initialize() calls this again when it is done.
  if (_loading) return;
  if (_view) _view->loadUrl(QUrl(_url));
  // The label exists only where the web view could not start, and has to follow the address just
  // as the view would.
  if (auto* note = _viewBox->findChild<QLabel*>("CustomerPageMapUnavailable")) note->setText(_url);
}

// Rebuilds the mode buttons from nothing, so the filled one is always the current mode.
void CustomerPageMap::_build() {
  const CustomerAddressMapDto map = AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->state();
  auto* row = static_cast<QHBoxLayout*>(_modes->layout());
  while (QLayoutItem* item = row->takeAt(0)) {
    // Deletion is deferred because this can run inside the click of one of these very buttons, by
    // way of setTravelMode().
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // The same test as in getGoogleMapUrl(): the modes are offered only when the address is one for
  // directions, since the store search ignores them.
  const bool whole = map.lat && map.lng;
  _modes->setVisible(whole);
  if (!whole) return;
  for (const QString& mode : {QStringLiteral("driving"), QStringLiteral("bicycling"), QStringLiteral("walking")}) {
    QPointer<CustomerPageMap> self(this);
    // The mode serves both as the button's label and as the travelmode value in the address, so
    // the label cannot be changed or translated on its own.
    auto* button = DialogParts::button(_modes, "CustomerPageMapMode-" + mode, mode, spi(22), QFont::Normal,
                                       mode == _mode ? DialogParts::filled(ri(6)) : DialogParts::outlined(ri(6)),
                                       [self, mode] {
                                         if (self) self->setTravelMode(mode);
                                       },
                                       hi(60));
    button->setMinimumWidth(wi(200));
    row->addWidget(button);
  }
}

// --- list -----------------------------------------------------------------------------------

CustomerPageCustomerList::CustomerPageCustomerList(std::shared_ptr<CustomerHolder> selected, QWidget* parent)
    : QWidget(parent), _selected(std::move(selected)) {
  setObjectName("CustomerPageCustomerList");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(16), wi(24), hi(16));
  column->setSpacing(hi(16));
  _search = new CustomerPageCustomerListSearch(this, this);
  column->addWidget(_search);
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("CustomerPageCustomersScroll");
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  column->addWidget(_scroll, 1);
  // Nothing has been loaded yet, so this only puts an empty widget in the scroll area.
  _showCustomers();

  // The start-up load, the refresh reaction and the lookup phone's reaction all start now; the
  // last one started is the newest.
  spawn(_runSearch(QString(), false, true, ++_generation), this);
  // CustomerPageCustomerInfo::handleResponse() renews this key after a successful save, so the
  // list then repeats its last term and shows the changes. A single hit is selected as well.
  _refreshWatch = Providers::watch(AppWideProviders::commonRefreshKey, this, [this] { search(_term, true); });
  search(_term, true);
  _phoneWatch = Providers::watch(AppWideProviders::customerPhoneNumber, this, [this] { _phoneChanged(); });
  // Called once by hand to pick up a phone that was set before this list was built.
  _phoneChanged();
  _mapWatch = Providers::watch(AppWideProviders::customerAddressMap, this, [this] { _showMap(); });
  _showMap();
}

void CustomerPageCustomerList::_phoneChanged() {
  const std::optional<QString> phone =
      AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->state();
  // Up to three characters start nothing: "613" is ignored, "6135" is searched. A phone that is
  // cleared leaves the term and the list as they are.
  if (!phone || phone->size() <= 3) return;
  // Stored so that a later refresh repeats the phone search; the text in the search field is not
  // touched.
  _term = *phone;
  search(_term);
}

// Taking a new generation makes the answers of all searches still under way stale. The term is not
// stored here: callers that want refreshes to repeat it set _term themselves.
void CustomerPageCustomerList::search(const QString& term, bool selectSingle) {
  spawn(_runSearch(term, selectSingle, false, ++_generation), this);
}

// The term is taken by value because the coroutine goes on after its caller has returned, when a
// reference to a temporary such as QString() would dangle.
QCoro::Task<> CustomerPageCustomerList::_runSearch(QString term, bool selectSingle, bool startUp, quint64 generation) {
  QPointer<CustomerPageCustomerList> self(this);
  QList<Customer::Ptr> found;
  try {
    // Only the unfiltered list is capped, at kLimit; a search with a term is sent without a limit.
    found = co_await CloudService().getCustomersBySearchTerm(
        term, term.isEmpty() ? std::optional<qint64>(kLimit) : std::nullopt);
  } catch (const std::exception& e) {
    // The HTTP layer has reported it; the list keeps what it shows.
    qCDebug(lcUi).noquote() << "customer search failed:" << e.what();
    // _loaded is not set on this path either, so the pane stays blank until some search succeeds.
    co_return;
  }
  if (!self) co_return;
  // This part comes before the generation check because the constructor starts a newer search
  // right after the start-up load, whose answer would otherwise be dropped before doing its
  // one-time work.
  if (startUp) {
    self->_loaded = true;
    AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->resetCustomerAddressMap();
  }
  // An answer to a search that a newer one has replaced is dropped.
  if (generation != self->_generation) {
    // Draws the customers held at this point, not the ones just found. It is needed because
    // _loaded may only now have become true, which lets the header or grid appear.
    if (startUp) self->_showCustomers();
    co_return;
  }
  self->_loaded = true;
  self->_customers = found;
  self->_showCustomers();
  // Done last, when the list already shows the customer. Several hits, or none, leave the
  // selection alone.
  if (selectSingle && found.size() == 1) self->_selected->setState(found.first());
}

// Redraws the customers already held, without a new search. The flag is flipped first because both
// calls depend on it.
void CustomerPageCustomerList::toggleView() {
  _table = !_table;
  _search->showView(_table);
  _showCustomers();
}

void CustomerPageCustomerList::select(const Customer::Ptr& customer) { _selected->setState(customer); }

// Builds the whole content anew on each call, as an empty widget, a table or a grid, and replaces
// the old one. Nothing is updated in place, so pointers to earlier rows or cards must not be kept.
void CustomerPageCustomerList::_showCustomers() {
  auto* content = new QWidget;
  content->setObjectName(_table ? "CustomerPageCustomersList" : "CustomerPageCustomersGrid");
  QPointer<CustomerPageCustomerList> self(this);
  const auto tapTarget = [self](QWidget* parent, const QString& key, const Customer::Ptr& customer) {
    auto* button = new QPushButton(parent);
    button->setObjectName(key);
    // Without focus of its own, a tapped row or card leaves the keyboard focus in the search
    // field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // The handler holds the customer itself rather than its position, so a tap selects the one
    // drawn even if _customers has been replaced since.
    QObject::connect(button, &QPushButton::clicked, parent, [self, customer] {
      if (self) self->select(customer);
    });
    return button;
  };
  if (!_loaded) {
    _scroll->setWidget(content);
    return;
  }
  if (_table) {
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(content);
    header->setObjectName("CustomerPageCustomersHeader");
    auto* headerRow = new QHBoxLayout(header);
    for (const char* key : {"pos.customerPage.name", "pos.customerPage.phone", "pos.customerPage.address"}) {
      QLabel* heading = _listText(header, QString("CustomerPageCustomersHeader-") + key, QString(), 24, QFont::Bold);
      CustomerEdit::translate(heading, key);
      // The shares 30, 30, 30 and 10 must match those of the rows below: header and rows are
      // separate layouts, and only equal stretches line the columns up.
      headerRow->addWidget(heading, 30);
    }
    headerRow->addStretch(10);
    column->addWidget(header);
    for (int i = 0; i < _customers.size(); ++i) {
      const Customer::Ptr& c = _customers[i];
      // A null entry is skipped but still counted, so the number in a row's name is its place in
      // _customers.
      if (!c) continue;
      QPushButton* row = tapTarget(content, QString("CustomerPageCustomerRow-%1").arg(i), c);
      row->setFixedHeight(hi(72));
      KitStyle::frame(row, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::divider, .borderEdges = Qt::BottomEdge});
      auto* line = new QHBoxLayout(row);
      line->addWidget(new ElidedLabel("CustomerPageCustomerName", c->fName + " " + c->lName, 22, row), 30);
      line->addWidget(new ElidedLabel("CustomerPageCustomerPhone", getPhoneNumber(*c), 22, row), 30);
      line->addWidget(new ElidedLabel("CustomerPageCustomerAddress", getAddress(*c, false), 22, row), 30);
      line->addStretch(10);
      column->addWidget(row);
    }
    column->addStretch(1);
  } else {
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(wi(16));
    // Two cards a row, each twice as wide as high.
    const int cardWidth = std::max(1, (int(ScreenUtil::screenWidth() * 11 / 26) - wi(48) - wi(16) - 24) / 2);
    for (int i = 0; i < _customers.size(); ++i) {
      const Customer::Ptr& c = _customers[i];
      if (!c) continue;
      QPushButton* card = tapTarget(content, QString("CustomerPageCustomerCard-%1").arg(i), c);
      // Only the height is fixed; the grid sets the real width. On a screen 1920 wide with wi() at
      // scale 1, 1920 * 11 / 26 gives 812, less 48, 16 and 24 leaves 724, so a card counts as 362
      // wide and is made 181 high.
      card->setFixedHeight(cardWidth / 2);
      KitStyle::frame(card, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::divider, .radius = ri(10)});
      auto* lines = new QVBoxLayout(card);
      lines->setContentsMargins(wi(16), hi(12), wi(16), hi(12));
      // Captures card and lines by reference, so it may only be used within this pass of the loop.
      const auto line = [&](char32_t glyph, const QString& key, const QString& text) {
        auto* row = new QHBoxLayout;
        row->addWidget(new IconLabel(glyph, ri(28), KitStyle::ink(KitStyle::Ink::primary), card));
        row->addWidget(new ElidedLabel(key, text, 22, card), 1);
        lines->addLayout(row);
      };
      line(0xf37d, "CustomerPageCustomerName", c->fName + " " + c->lName);
      line(0xf2c4, "CustomerPageCustomerPhone", getPhoneNumber(*c));
      line(0xf35d, "CustomerPageCustomerAddress", getAddress(*c, true));
      // Fills left to right, then down: customer 0 goes to row 0, column 0, customer 1 to row 0,
      // column 1, and customer 5 to row 2, column 1. A null customer leaves its cell empty.
      grid->addWidget(card, i / 2, i % 2);
    }
    // Equal shares keep a lone card at half the width instead of letting it fill the row.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // The first row below the cards takes the spare height and keeps them at the top: five
    // customers fill rows 0 to 2, and (5 + 1) / 2 = 3 is the row that stretches.
    grid->setRowStretch(int((_customers.size() + 1) / 2), 1);
  }
  // The scroll area takes ownership of the new content and deletes the one it held.
  _scroll->setWidget(content);
}

// Runs on each change of the map state but acts only when the wanted state differs from what is
// there. A new position while the map is open is left to the pane's own watch.
void CustomerPageCustomerList::_showMap() {
  const bool open = AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->state().toggleMap;
  if (open && !_map) {
    _map = new CustomerPageMap(this);
    // The pane lies over the list outside its layout, so it is sized by hand here and again in
    // resizeEvent().
    _map->setGeometry(rect());
    _map->show();
    _map->raise();
  } else if (!open && _map) {
    // Closing discards the view, its loading flag and its travel mode.
    _map->hide();
    // Deferred because closing can start in the pane's own Cancel button, whose handler is still
    // running. Setting _map to null at once lets a reopening build a new pane.
    _map->deleteLater();
    _map = nullptr;
  }
}

void CustomerPageCustomerList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (_map) _map->setGeometry(rect());
}

}  // namespace landscape
