/*
 * Turns window messages into the view on the customer's screen. The root passes each message to
 * the page, or queues it until the navigator has built that page on first show. The page keeps the
 * latest message in `_message`, except for "update_settings", and `_compose()` derives the view
 * from it, so a resize, a language change or freshly loaded store data redraws by composing again
 * from the same message. The card payment page is the exception: it has steps of its own, so it is
 * kept and handed the new order instead of being rebuilt.
 */
#include "ui/front_ends/customer_display/customer_facing_display_page.h"

#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"

#include "ui/runtime/screen_watch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "local_storage/local_storage.h"
#include "models/pos_terminal_setting.h"
#include "models/store/data/data.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_secondary_page.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_swipe_card_page.h"
#include "ui/front_ends/customer_display/widgets/cfd_widgets.h"
#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/ui_runtime.h"
#include "utils/async/spawn.h"
#include "utils/json_text.h"
#include "utils/log_categories.h"

namespace {

// Empty while the store data is not loaded or has no display settings; the order preview is given
// that empty value as it is.
std::optional<qint64> _customerDisplayType() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->posDisplaySetting) return std::nullopt;
  return data->posDisplaySetting->customerDisplayType;
}

// Arguments may come as JSON text or as a ready object. Callers test `is_object()` on the result,
// which also turns down a bare number or an array.
Json _jsonOf(const Json& arguments) {
  if (arguments.is_string()) {
    const std::string& text = arguments.get_ref<const std::string&>();
    return parseJsonTextOrDiscarded(text.data(), text.data() + text.size());
  }
  return arguments;
}

}  // namespace

CustomerFacingDisplayPage::CustomerFacingDisplayPage(QStringList adImages, AppTheme theme, int windowId, QWidget* parent)
    : QWidget(parent), _adImages(std::move(adImages)), _theme(std::move(theme)), _windowId(windowId) {
  setObjectName("CustomerFacingDisplayPage");
  KitStyle::cardFill(this);
  _compose();
  // A new size or language draws the view shown again, a theme change draws it in the new
  // theme; the card payment's page keeps its steps and follows on its own.
  ScreenWatch::follow(
      this, {}, [this] { _redraw(); },
      [this] {
        _theme = ThemeScope::current();
        _redraw();
      });
}

void CustomerFacingDisplayPage::_redraw() {
  // Going on to `_compose()` would decode the stored message again and hand the payment page the
  // order as it was first sent, in the middle of its steps.
  if (_payment && _view == _payment) return;
  _compose();
}

QString CustomerFacingDisplayPage::greeting(int windowId) {
  return QStringLiteral("Hello from WindowController(windowId: %1)").arg(windowId);
}

Order::Ptr CustomerFacingDisplayPage::decodeOrder(const Json& arguments) {
  const Json json = _jsonOf(arguments);
  if (!json.is_object()) return nullptr;
  try {
    return Order::fromJson(json);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "customer window: the message carries no order:" << e.what();
    return nullptr;
  }
}

// "update_settings" does not replace `_message`, so a later redraw still shows the order or
// payment that was up before it. The sender gets the same greeting whether or not the message
// could be read, so the answer says nothing about success; failures go to the log.
QString CustomerFacingDisplayPage::onEventFromWindow(const QString& method, const Json& arguments) {
  if (method == u"update_settings") {
    const Json json = _jsonOf(arguments);
    try {
      if (!json.is_object()) throw std::runtime_error("not a JSON object");
      if (!LocalStorage::setPosTerminalSetting(PosTerminalSetting::fromJson(json)))
        qCWarning(lcUi) << "customer window: the terminal settings were not stored";
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "customer window: the terminal settings do not read:" << e.what();
    }
  } else {
    _message = MessageItem{method, arguments};
    _compose();
  }
  return greeting(_windowId);
}

void CustomerFacingDisplayPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (_dataAsked) return;
  // Set before the load starts, so hiding and showing the window again does not ask a second time,
  // even when the first load failed.
  _dataAsked = true;
  // After the first frame: the store data once, for the tip settings and the text sizes.
  QPointer<CustomerFacingDisplayPage> self(this);
  QMetaObject::invokeMethod(this, [self] {
    if (!self) return;
    // The page is passed as a parameter because parameters are copied into the coroutine's frame.
    // A capture would live in the lambda object, which is gone once this block ends, while the
    // coroutine may still be waiting for the data.
    auto load = [](QPointer<CustomerFacingDisplayPage> page) -> QCoro::Task<> {
      bool loaded = false;
      try {
        loaded = co_await DataService::read()->getDataFromPos();
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "customer window: the store data was not loaded:" << e.what();
      }
      if (!loaded) qCWarning(lcUi) << "customer window: no store data; default text sizes";
      // The order view takes the store's text sizes; the payment page keeps what it started with.
      if (page && loaded && page->_message.method == u"order") page->_compose();
    };
    spawn(load(self), self.data());
  }, Qt::QueuedConnection);
}

void CustomerFacingDisplayPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The view sits in no layout, so its size has to be carried over by hand.
  if (_view) _view->setGeometry(rect());
}

QWidget* CustomerFacingDisplayPage::_adView(QWidget* parent) {
  if (_adImages.isEmpty()) {
    auto* empty = new QWidget(parent);
    empty->setObjectName("CustomerFacingDisplayNoAds");
    return empty;
  }
  return new AdImages(_adImages, _theme, parent);
}

// Made without a parent; `_getPage` takes ownership by placing it in the order page.
QWidget* CustomerFacingDisplayPage::_getHeader() { return new SecondaryScreenHeader(_theme); }

QWidget* CustomerFacingDisplayPage::_getBody(const Order::Ptr& order) {
  auto* body = new QWidget;
  body->setObjectName("CustomerFacingDisplayOrderBody");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addWidget(new CFDOrderPreviewWidget(order, _theme, _customerDisplayType(), body));
  row->addWidget(_adView(body), 1);
  column->addLayout(row, 1);
  column->addWidget(new CFDFooterWidget(_theme, body));
  return body;
}

QWidget* CustomerFacingDisplayPage::_getPage(const QString& name, const Order::Ptr& order) {
  if (name == u"swipe_card") return new CustomerFacingDisplaySwipeCardPage(_theme, this);
  // An "order" message whose order could not be read falls through to the pictures, like an
  // unknown name.
  if (name == u"order" && order) {
    auto* page = new QWidget(this);
    page->setObjectName("CustomerFacingDisplayOrderPage");
    KitStyle::frame(page, {.fillColour = KitStyle::inkOf(_theme, KitStyle::Ink::cardFill)});
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* header = _getHeader();
    header->setParent(page);
    column->addWidget(header);
    QWidget* body = _getBody(order);
    body->setParent(page);
    column->addWidget(body, 1);
    if (order->orderStatus == u"paid") {
      auto* banner = CFDOrderCompleteWidget::forOrder(*order, _theme, page);
      // Over the whole page, kept at its size.
      struct Cover : QObject {
        // The filter is a child of the banner and watches the page, so it goes when the banner
        // goes, and Qt then drops it from the page's filters. It is installed on a widget only,
        // which the cast below relies on.
        QWidget* banner;
        explicit Cover(QWidget* b) : QObject(b), banner(b) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
          if (event->type() == QEvent::Resize) banner->setGeometry(static_cast<QWidget*>(watched)->rect());
          return false;
        }
      };
      page->installEventFilter(new Cover(banner));
      // Covers the size the page has now; the filter acts only on later resizes.
      banner->setGeometry(page->rect());
      banner->raise();
    }
    return page;
  }
  auto* page = new QWidget(this);
  page->setObjectName("CustomerFacingDisplayAdPage");
  KitStyle::frame(page, {.fillColour = KitStyle::inkOf(_theme, KitStyle::Ink::cardFill)});
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_adView(page));
  return page;
}

// Three outcomes. A payment message with a readable order, while the payment page is up, only
// updates that page. The same message with another view up replaces that view with a new payment
// page. Anything else goes through `_getPage`, and a payment without an order passes an empty name
// there to get the pictures.
void CustomerFacingDisplayPage::_compose() {
  const QString name = _message.method;
  const bool payment = name == u"credit_card_payment";
  const Order::Ptr order = name == u"order" || payment ? decodeOrder(_message.arguments) : nullptr;
  // A repeated hand-over keeps the payment page and its steps, with the new order.
  if (payment && order && _payment && _view == _payment) {
    _payment->setOrder(*order);
    return;
  }
  if (_view) {
    // Taken off the screen at once but deleted from the event loop, so a handler of the old view
    // that is still running can return first.
    _view->hide();
    _view->setParent(nullptr);
    _view->deleteLater();
  }
  // The old payment page lives until its deferred deletion, so without this `paymentPage()` would
  // still return it after another view has taken over.
  _payment = nullptr;
  QWidget* next = nullptr;
  if (payment && order) {
    _payment = new CustomerFacingDisplaySecondaryPage(*order, _theme, this);
    next = _payment;
  } else {
    if (payment) qCWarning(lcUi) << "customer window: a card payment without an order; the pictures are shown";
    next = _getPage(payment ? QString() : name, order);
  }
  _view = next;
  next->setGeometry(rect());
  next->show();
}

// --- the root ------------------------------------------------------------------------------

CustomerFacingDisplayRoot::CustomerFacingDisplayRoot(QStringList adImages, const QString& themeColor, int windowId,
                                                     QWidget* parent)
    : QWidget(parent), _adImages(std::move(adImages)), _theme(ThemeUtils::getPosTheme(themeColor)), _windowId(windowId) {
  setObjectName("CustomerFacingDisplayRoot");
  setWindowTitle("Customer display");
  ThemeScope::set(this, _theme, FrontEnd::customerDisplay);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  RouteTable table;
  QPointer<CustomerFacingDisplayRoot> self(this);
  // The navigator keeps this builder, so it holds the root through a QPointer and falls back to
  // empty values when the root is gone.
  table.add(RouteSpec::page("/", "/", [self](const RouteSettings&) -> QWidget* {
    auto* page = new CustomerFacingDisplayPage(self ? self->_adImages : QStringList(),
                                               self ? self->_theme : AppTheme(), self ? self->_windowId : 0);
    if (self) {
      self->_page = page;
      // The queue is emptied before the replay, and `_page` is already set, so a message arriving
      // meanwhile goes straight to the page. Messages run in the order they came: "order" followed
      // by "reset" ends on the pictures.
      const QList<MessageItem> waiting = std::exchange(self->_waiting, {});
      for (const MessageItem& message : waiting) page->onEventFromWindow(message.method, message.arguments);
    }
    return page;
  }));
  _navigator = new Navigator(std::move(table), &dialogNavigatorKey(), this);
  layout->addWidget(_navigator);
  UiRuntime::installRoot(this, QSizeF(kDesignWidth, kDesignHeight));
}

QString CustomerFacingDisplayRoot::onEventFromWindow(const QString& method, const Json& arguments) {
  if (_page) return _page->onEventFromWindow(method, arguments);
  _waiting.append({method, arguments});
  return CustomerFacingDisplayPage::greeting(_windowId);
}

void CustomerFacingDisplayRoot::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The navigator starts on the first show only; later shows keep its stack. The screen size is
  // set before the start because pages take their measures from ScreenUtil while they are built.
  if (!_navigator->stack().isEmpty()) return;
  ScreenUtil::setScreenSize(QSizeF(size()));
  _navigator->start("/");
}
