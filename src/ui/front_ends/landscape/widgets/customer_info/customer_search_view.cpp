/*
 * Finds customers by typed text or by phone number, shows them as cards and puts the route panel
 * over them. Typed text reaches lookUp after a pause through the input widget; the form's phone
 * number reaches it through watched app-wide state. Each lookup takes a number before its
 * coroutine starts, and only the answer to the newest one replaces the cards. A card click hands
 * the customer to the callback given by the owner. The address map state decides whether a route
 * panel stands, and the device decides which kind.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_search_view.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/cloud_service/cloud_service.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_list.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_info.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_address_map.h"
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

namespace landscape {

namespace {

std::shared_ptr<CustomerAddressMap> _mapState() {
  return AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap);
}


}  // namespace

// --- search field ---------------------------------------------------------------------------

CustomerSearchInput::CustomerSearchInput(CustomerSearchView* pane, QLineEdit* searchText, QWidget* parent)
    : QWidget(parent), _pane(pane), _field(searchText) {
  setObjectName("CustomerSearchInput");
  auto* box = new QWidget(this);
  box->setObjectName("CustomerSearchInputBox");
  KitStyle::frame(box, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .borderWidth = 2, .radius = ri(8)});
  box->setFixedHeight(hi(80));
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(box);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(wi(16), 0, wi(8), 0);
  // The field comes from the page, which links its text to the form's phone field. Changing a
  // widget's parent hides it, hence the show() further down.
  _field->setParent(box);
  _field->setObjectName("SearchCustomerInputField");
  _field->setFrame(false);
  _field->setFont(KitStyle::font(ThemeScope::current(), spi(30)));
  _field->setPlaceholderText(i18n("customerInfo.searchKeyword"));
  KitStyle::bareField(_field, KitStyle::Ink::strongText);
  row->addWidget(_field, 1);
  _field->show();
  QPointer<CustomerSearchInput> self(this);
  _clear = new IconButton({.key = "SearchCustomerInputClear", .glyph = AppIcons::close, .size = ri(40),
                           .ink = KitStyle::Ink::secondaryText, .onPressed = [self] {
                             // The text goes (and with it the form's phone); the cards stay.
                             if (self) self->_field->clear();
                           }},
                          box);
  _clear->setProperty("keepsFieldFocus", true);
  row->addWidget(_clear);
  _clear->setVisible(!_field->text().isEmpty());
  // The text may change from the form's phone field as well: the control follows every change.
  connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) { _clear->setVisible(!text.isEmpty()); });
  // textEdited fires for the user's edits only, so clear() or a copy of the form's phone starts no
  // search here.
  connect(_field, &QLineEdit::textEdited, this, [this](const QString& text) {
    QPointer<CustomerSearchInput> guard(this);
    Debouncer::debounce(kDebounceTag, kDebounceMs, this, [guard, text] {
      if (guard) guard->_searchOnChanged(text);
    });
  });
}

void CustomerSearchInput::_searchOnChanged(const QString& text) {
  // Emptying the cards through setResults also raises the lookup count, so a late answer for a
  // longer text does not bring cards back.
  if (text.size() >= kMinimumLength) _pane->lookUp(text);
  else _pane->setResults({});
}

// --- texts ----------------------------------------------------------------------------------

QString CustomerSearchView::getPhoneNumber(const Customer& customer) {
  if (customer.phoneNumbers.isEmpty() || !customer.phoneNumbers.first()) return {};
  const QString phone = customer.phoneNumbers.first()->phone.value_or(QString());
  // Only the first saved number is used: "1234567890" becomes "123-456-7890", and one under 6
  // characters leaves the line empty.
  if (phone.size() < 6) return {};
  return phone.left(3) + "-" + phone.mid(3, 3) + "-" + phone.mid(6);
}

QString CustomerSearchView::getAddress(const Customer& customer) {
  // The customer page's cards show the same line.
  return CustomerPageCustomerList::getAddress(customer, true);
}

QString CustomerSearchView::cardKey(const Customer& customer) {
  return "CustomerButton_" + StringExtension::removeWhiteSpaces(customer.getFullName());
}

QString CustomerSearchView::routePanelName() {
  if (LocalStorage::deviceBrand() == u"wiseasy" && LocalStorage::deviceModel() == u"t2")
    return QStringLiteral("CustomerDeliveryInfo");
  return QStringLiteral("CustomerInfoAddressMap");
}

// --- pane -----------------------------------------------------------------------------------

CustomerSearchView::CustomerSearchView(OnSelect onSelect, QLineEdit* searchText, QWidget* parent)
    : QWidget(parent), _onSelect(std::move(onSelect)) {
  setObjectName("CustomerSearchView");
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill,
                         .border = KitStyle::Ink::primary,
                         .borderWidth = 2,
                         .borderEdges = Qt::RightEdge});
  // minimumWidth() takes this value at once and _showCards sizes the cards by it, so the width
  // must be set before the first call. On a screen 1300 wide, with wi(52) at 52, it is 550 - 52 =
  // 498.
  setFixedWidth(std::max(1, int(ScreenUtil::screenWidth() * 11 / 26) - wi(52)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(24), wi(24), hi(16));
  column->setSpacing(hi(20));
  _input = new CustomerSearchInput(this, searchText, this);
  column->addWidget(_input);
  _scroll = new QScrollArea(this);
  _scroll->setObjectName("CustomerSearchViewScroll");
  _scroll->setWidgetResizable(true);
  _scroll->setFrameShape(QFrame::NoFrame);
  KitStyle::frame(_scroll, {.fill = KitStyle::Ink::cardFill});
  column->addWidget(_scroll, 1);
  _showCards();
  _phoneWatch = Providers::watch(AppWideProviders::customerPhoneNumber, this, [this] { _phoneChanged(); });
  // The number may have been set before the pane stood, so the current state is acted on as well
  // as later changes.
  _phoneChanged();
  _mapWatch = Providers::watch(AppWideProviders::customerAddressMap, this, [this] { _showRoutePanel(); });
  _showRoutePanel();
}

void CustomerSearchView::_phoneChanged() {
  const std::optional<QString> phone =
      AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->state();
  if (phone && phone->size() > 2) lookUp(*phone);
}

// If "Ann" takes number 1 and "Anna" number 2, and the answer to 1 comes last, 1 no longer equals
// the count of 2 and that answer is dropped.
void CustomerSearchView::lookUp(const QString& term) { spawn(_runLookup(term, ++_lookups), this); }

// The term is taken by value because the coroutine can outlive the caller's string once it waits.
QCoro::Task<> CustomerSearchView::_runLookup(QString term, quint64 number) {
  QPointer<CustomerSearchView> self(this);
  QList<Customer::Ptr> found;
  const CloudService cloud;
  try {
    found = co_await cloud.getCustomersBySearchTerm(term);
  } catch (const std::exception& e) {
    // The cloud client has reported it; the cards stay as they are.
    qCDebug(lcUi).noquote() << "customer-info search failed:" << e.what();
    co_return;
  }
  // Only the newest question's answer is shown: an earlier, slower answer (for a shorter
  // text, or before the cards were emptied) never replaces what came after it.
  if (!self || number != self->_lookups) co_return;
  self->_results = std::move(found);
  self->_showCards();
}

void CustomerSearchView::setResults(QList<Customer::Ptr> results) {
  // Newer than any answer still on its way.
  ++_lookups;
  _results = std::move(results);
  _showCards();
}

void CustomerSearchView::_showCards() {
  // The list is built anew each time and has no parent until setWidget at the end, which takes it
  // over and deletes the former one.
  auto* content = new QWidget;
  content->setObjectName("CustomerListView");
  KitStyle::cardFill(content);
  auto* grid = new QGridLayout(content);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(wi(16));
  // Two cards a row, each twice as wide as high.
  const int cardWidth = std::max(2, (minimumWidth() - wi(48) - wi(16) - 20) / 2);
  QPointer<CustomerSearchView> self(this);
  // Counts placed cards only, so a skipped null customer leaves no gap in the grid.
  int shown = 0;
  for (const Customer::Ptr& customer : _results) {
    if (!customer) continue;
    const QString key = cardKey(*customer);
    auto* card = new QPushButton(content);
    card->setObjectName(key);
    card->setFocusPolicy(Qt::NoFocus);
    card->setCursor(Qt::PointingHandCursor);
    // The card width leaves out the pane's two side margins of wi(24) and the gap of wi(16). With
    // a pane width of 498 and a scale of 1 it is (498 - 48 - 16 - 20) / 2 = 207, which gives a
    // height of 103. Its floor of 2 keeps the height at 1 or more.
    card->setFixedHeight(cardWidth / 2);
    KitStyle::frame(card, {.fill = KitStyle::Ink::primaryLight, .border = KitStyle::Ink::primary, .radius = ri(10)});
    connect(card, &QPushButton::clicked, this, [self, customer] {
      if (!self) return;
      if (self->_onSelect) self->_onSelect(customer);
      // The cards take no focus themselves, so without this a click would leave the caret in the
      // field being edited.
      if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    });
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(wi(16), hi(12), wi(16), hi(12));
    const auto line = [&](char32_t glyph, const QString& lineKey, const QString& text) {
      auto* row = new QHBoxLayout;
      row->addWidget(new IconLabel(glyph, ri(28), KitStyle::ink(KitStyle::Ink::primary), card));
      row->addWidget(new ElidedLabel(lineKey, text, 22, card), 1);
      lines->addLayout(row);
    };
    line(0xf37d, "CustomerCardName", customer->fName + " " + customer->lName);
    line(0xf2c4, "CustomerCardPhone", getPhoneNumber(*customer));
    line(0xf35d, "CustomerCardAddress", getAddress(*customer));
    grid->addWidget(card, shown / 2, shown % 2);
    ++shown;
  }
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // The first row below the cards takes the spare height: three cards fill rows 0 and 1, and (3 +
  // 1) / 2 = 2. Without it a few cards would spread down the pane.
  grid->setRowStretch((shown + 1) / 2, 1);
  _scroll->setWidget(content);
}

void CustomerSearchView::_showRoutePanel() {
  const bool open = _mapState()->state().toggleMap;
  // Acts only when the state and the panel disagree, so a new position while the panel is open
  // does not rebuild it.
  if (open && !_routePanel) {
    _routePanel = _makeRoutePanel();
    _routePanel->setGeometry(rect());
    _routePanel->show();
    _routePanel->raise();
  } else if (!open && _routePanel) {
    _routePanel->hide();
    // The close can start from a click on the panel's own Cancel button, which must outlive its
    // signal, so the deletion waits for the event loop.
    _routePanel->deleteLater();
    _routePanel = nullptr;
  }
}

QWidget* CustomerSearchView::_makeRoutePanel() {
  if (routePanelName() == u"CustomerDeliveryInfo") return new CustomerDeliveryInfo(this);
  return new CustomerInfoAddressMap(this);
}

void CustomerSearchView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The panel is placed by hand and not by the layout, so a resize has to fit it again.
  if (_routePanel) _routePanel->setGeometry(rect());
}

}  // namespace landscape
