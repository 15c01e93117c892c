/*
 * Brings up the terminal program's processes: the main window, the customer-facing window and the
 * presentation display. installSeams defines the state holders and hooks that later steps read,
 * such as the order on screen, so it comes first. startMainWindow then prepares device id, sounds
 * and event stream, builds and places the root, and may start a presentation display. That
 * display, like the customer window, is a process of its own which enters through
 * startSecondWindow, joins the main window over the WindowLink and from then on is driven by
 * messages from it.
 */
#include "ui/app/app_startup.h"

#include "services/store/payment/card_approval_journal.h"
#include "utils/alert_sink.h"
#include "utils/translation_hook.h"

#include "providers/close_out_report_provider/close_out_report.h"
#include "providers/summary_report_provider/summary_report.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QDebug>
#include <QHostInfo>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/all_order_provider/all_order_provider.h"
#include "providers/online_order_provider/online_order.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "providers/order_provider/taking_order.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "providers/order_provider/taking_order_payment_host.h"
#include "providers/payment_provider/payment_state_link.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "platform/front_end_metrics.h"
#include "platform/presentation_display.h"
#include "platform/window_link.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "ui/front_ends/presentation_display/secondary_display_main.h"
#include "receipt_generator/printer_pool.h"
#include "services/house_account_service/house_account_service.h"
#include "ui/front_ends/customer_display/pages/customer_facing_display_secondary_page.h"
#include "services/reward_customer_service/reward_customer_service.h"
#include "services/customer_service/customer_service.h"
#include "services/device_health_check_service/device_health_check_service.h"
#include "services/http/log/log_service.h"
#include "services/magtek_service/magtek_service.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/staff_service/staff_service.h"
#include "services/theme_service/pos_theme_service.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "services/store/option/combo_service.h"
#include "services/store/option/modifier_service.h"
#include "services/store/option/order_detail_service.h"
#include "services/store/option/variant_service.h"
#include "services/store/order/order_service.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/party/party_service.h"
#include "utils/json.h"
#include "utils/log_categories.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/printer/printer_service.h"
#include "services/store/promotion/promotion_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/app/first_paint.h"
#include "ui/app/main_window.h"
#include "ui/front_ends/customer_display/customer_facing_display_page.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/widgets/popups/menu_item_bo_popup.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/ui_runtime.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "utils/item_image_utils.h"
#include "utils/json_text.h"

namespace {

// The screen assumed where the platform names none.
constexpr QSize kFallbackScreen(1280, 800);

// The picture links of the payload in use, in the form the item picture addresses read, made
// once per payload.
std::optional<Json> _imageLinks() {
  // A weak pointer, so the cache does not keep a replaced payload alive. Once the old payload is
  // gone lock() gives null, so a new payload that happens to get the same address still causes a
  // rebuild.
  static std::weak_ptr<const Data> madeFrom;
  static Json links;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return std::nullopt;
  if (madeFrom.lock() != data) {
    Json items = Json::array();
    for (const auto& item : data->menuItems) {
      // Entries without an id are left out, as nothing could refer to them; an item with an id but
      // no picture stays in with a null "imageID".
      if (!item || !item->id) continue;
      items.push_back(Json{{"id", *item->id}, {"imageID", item->imageID ? Json(*item->imageID) : Json()}});
    }
    Json images = Json::array();
    for (const Image& image : data->images) {
      if (!image.id) continue;
      images.push_back(Json{{"id", *image.id},
                            {"imageUrl", image.imageUrl ? Json(image.imageUrl->toStdString()) : Json()}});
    }
    links = Json{{"menuItems", std::move(items)}, {"images", std::move(images)}};
    madeFrom = data;
  }
  return links;
}

// The signed-in staff member and the order on screen, for the discount dialog; nothing while
// their holders are not defined (a test, or before start-up has defined them).
std::optional<Staff> _signedInStaff() {
  // Reading a holder that is not defined is expected to raise std::logic_error, which counts as
  // nobody signed in; an exception of another kind passes through.
  try {
    return StaffService::read()->state();
  } catch (const std::logic_error&) {
    return std::nullopt;
  }
}

// Gives a copy of the order, so the dialog does not hold the object on screen. No order and no
// defined holder both come out as nothing.
std::optional<Order> _orderOnScreen() {
  try {
    const Order::Ptr order = TakingOrder::read()->state();
    if (order) return *order;
  } catch (const std::logic_error&) {
  }
  return std::nullopt;
}

// With no store payload yet, hasData stays false and the other fields keep their defaults, which
// lets the reader tell missing data from a store that set no look.
StoreLookSettings _storeLook() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  StoreLookSettings look;
  if (!data) return look;
  look.hasData = true;
  if (data->posDisplaySetting) look.secondLanguage = data->posDisplaySetting->secondLanguage;
  if (data->posOtherSetting) look.themeColor = data->posOtherSetting->themeColor;
  return look;
}

}  // namespace

void AppStartup::installSeams() {
  static bool installed = false;
  if (installed) return;
  // Set before the steps run, so a call made from within one of them returns at once instead of
  // defining the holders twice.
  installed = true;
  ItemNameUtil::installCatalogueNames();
  LogService::installAsErrorLog();
  // Unreadable tables are only logged; the rest of the set-up still runs.
  if (!UiRuntime::initialize()) qCWarning(lcUi) << "start-up: the translation tables could not be read";
  LanguageUtils::setLocaleSource([] { return Translations::instance().locale(); });
  PrinterPool::initPrinterPool();
  DataService::defineProvider();
  StaffService::defineProvider();
  TerminalService::defineProviders();
  PosTerminalSettings::defineProvider();
  DeviceHealthCheckService::defineProvider();
  DataHourlySync::defineProvider();
  LastSyncTime::defineProvider();
  AppWideProviders::defineAll();
  OrderService::defineProvider();
  TakingOrder::defineProviders();
  PartyService::defineProvider();
  PromotionService::defineProvider();
  TipSelect::defineProvider();
  ComboService::defineProvider();
  ModifierService::defineProvider();
  VariantService::defineProvider();
  OrderDetailService::defineProvider();
  AllOrderProvider::defineProvider();
  providers::OnlineOrder::defineProvider();
  SummaryReport::defineProviders();
  // The close-out page previews the report as the receipt printing draws it.
  CloseOutReport::defineProvider();
  // The report is taken by value because the lambda is a coroutine: a reference could dangle once
  // it suspends. The lambda captures nothing for the same reason, as captures live in the lambda
  // object and not in the coroutine.
  CloseOutReport::setImageRenderer([](Closeout closeout) -> QCoro::Task<QList<QImage>> {
    co_return PrinterService::getCloseoutImage(closeout);
  });
  PosThemeService::defineProvider();
  LanguageCode::defineProvider();
  // The customer page's membership and house-account sections.
  RewardCustomerService::defineProvider();
  HouseAccountService::defineProvider();
  // The guest signed in at a self-order tablet (the branded tablet's start and member pages).
  CustomerService::defineProvider();
  // A std::exception from the relay ends here as a warning, so a customer window that cannot be
  // updated does not disturb the code that changed the setting.
  PosTerminalSettings::setCustomerDisplayRelay([](const PosTerminalSetting& setting) {
    try {
      CustomerFacingDisplayRelay::updateSettings(setting);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "customer window:" << e.what();
    }
  });
  AppWideProviders::installDeviceSettingHooks();
  // The payment services work on the order on screen and print through the print dispatch:
  // on the landscape POS the order state's order, on the hand-held, kiosk and tablet the order
  // service's (with the kitchen service's sends), as the stored "posMode" says at each payment.
  PaymentOrderHost::install(std::make_shared<PosModePaymentHost>());
  PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
  PaymentStateLink::defineProviders();
  StaffPasscodeDialog::install();
  // A long press on a menu item opens its back-office page.
  landscape::MenuViewWidget::setBackOfficePopup(&landscape::MenuItemBoPopup::open);
  // This source and the next are installed as functions, not values, so they look up the store
  // payload at the time they are called and follow a later change of it.
  ThemeUtils::setStoreSource(_storeLook);
  ItemImageUtils::setDataSource(_imageLinks);
  // The card-reader dialog follows the reader's event channel.
  MagtekConnectState::setEventSource({[](MagtekEventSource::Handler handler) {
                                        // The handler is copied into the listener, which lives on
                                        // after this function returns, and each event is split
                                        // into its type and its data.
                                        MagtekService::listenToEvents([handler](const MagtekEvent& event) {
                                          handler(event.eventType, event.data);
                                        });
                                      },
                                      [] { MagtekService::stopListeningToEvents(); }});
  DiscountSurchargeView::setSources({_signedInStaff, _orderOnScreen});
}

QCoro::Task<QWidget*> AppStartup::startMainWindow() {
  // The machine's name, unless POS_DEVICE_ID names the terminal: several terminals on one machine
  // (against a local store server) must not share one lock and one event stream.
  const QString deviceId = qEnvironmentVariable("POS_DEVICE_ID", QHostInfo::localHostName());
  // An id that cannot be stored is logged and the start goes on.
  if (!LocalStorage::setDeviceId(deviceId)) LocalStorage::logNotStored(LocalStorage::Keys::deviceId);
  // The payment state follows the payment service; card approvals not yet recorded are sent.
  PaymentStateLink::start();
  try {
    co_await UdpEventManager::initAudio();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "start-up: the notification sounds were not loaded:" << e.what();
  }
  // The root is built only after this first attempt has come back.
  co_await UdpEventManager::startWebSocket();
  auto* app = new MyApp;
  app->setWindowTitle("POS Terminal");
  // The card reader and the network watch (the platform's network plugins, a bus connection)
  // once the window is on screen.
  afterFirstPaint(app, [body = QPointer<Body>(app->body())] {
    // The body may be destroyed before the first paint; the guarded pointer is then null and
    // nothing is run.
    if (body) body->afterFirstFrame();
  });
  // The front end the root built (the build's own or the one asked for at start), at its own
  // shape on the screen it opens on.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Asked of the body after it is built, so the window's shape matches the front end really shown.
  const QString mode = app->body()->builtMode();
  showMainWindow(app, mode, screen ? screen->availableGeometry() : QRect(QPoint(0, 0), kFallbackScreen), opensFullScreen());
  qCInfo(lcUi) << "start-up: the main window is shown";
  // Opening the card approval journal admits it: one too large to read is kept aside (its
  // readable approvals go on in the journal), and the staff are told where it is.
  static_cast<void>(CardApprovalJournal());
  // Must follow the opening of the journal above, which is what can set a file aside; each such
  // file raises its own alert with its place filled into the text.
  for (const QString& aside : CardApprovalJournal::takeKeptAside())
    AlertSink::failed(TranslationHook::tr(CardApprovalJournal::kKeptAsideKey).arg(aside));
  // A second screen takes the presentation display (the landscape POS only).
  if (const std::optional<int> presentation = startPresentationDisplay(WindowLink::instance()))
    qCInfo(lcUi) << "start-up: the presentation display is starting as window" << *presentation;
  co_return app;
}

// The smaller of the two ratios is the scale, so both sides fit. For a shape of 1280 x 800 in an
// area of 1920 x 1040 the ratios are 1.5 and 1.3; 1.3 gives 1664 x 1040, centred with 128 free on
// the left and right.
AppStartup::MainWindowFrame AppStartup::mainWindowFrame(const QString& mode, const QRect& available, bool fullScreen) {
  // An empty area goes back as it is, since a scale worked out from it would be zero or negative.
  if (fullScreen || available.isEmpty()) return {available, fullScreen};
  const QSizeF shape = FrontEndMetrics::of(FrontEndMetrics::frontEndOfMode(mode)).windowSize;
  const double scale = std::min(available.width() / shape.width(), available.height() / shape.height());
  // The cap keeps rounding from making the window larger than the area, which the clamps below
  // rely on.
  const QSize size(std::min(available.width(), int(std::lround(shape.width() * scale))),
                   std::min(available.height(), int(std::lround(shape.height() * scale))));
  QRect geometry(QPoint(0, 0), size);
  geometry.moveCenter(available.center());
  // An odd leftover puts the centre half a pixel off; the window stays inside the area.
  geometry.moveLeft(std::clamp(geometry.left(), available.left(), available.right() - size.width() + 1));
  geometry.moveTop(std::clamp(geometry.top(), available.top(), available.bottom() - size.height() + 1));
  return {geometry, false};
}

bool AppStartup::opensFullScreen() {
  // The stored preference decides first; the platform is looked at only when it is off.
  if (LocalStorage::fullScreen()) return true;
  static const QStringList withoutWindows{QStringLiteral("eglfs"), QStringLiteral("linuxfb"), QStringLiteral("android"),
                                          QStringLiteral("ios"), QStringLiteral("minimalegl"), QStringLiteral("vkkhrdisplay")};
  return withoutWindows.contains(QGuiApplication::platformName());
}

void AppStartup::showMainWindow(QWidget* window, const QString& mode, const QRect& available, bool fullScreen) {
  const MainWindowFrame frame = mainWindowFrame(mode, available, fullScreen);
  // Placed before it is shown, so the window does not appear elsewhere first and then jump.
  window->setGeometry(frame.geometry);
  if (frame.fullScreen) window->showFullScreen();
  else window->show();
  qCInfo(lcUi) << "start-up: the main window of" << mode << "at" << frame.geometry << (frame.fullScreen ? "full screen" : "");
}

AppStartup::SecondWindowArguments AppStartup::readSecondWindowArguments(const QStringList& arguments) {
  SecondWindowArguments out;
  if (arguments.isEmpty()) return out;
  bool ok = false;
  const int id = arguments.at(0).toInt(&ok);
  // "7" gives 7, while "0", "-3" and "abc" all give 0. Argument 1 is still read in that case;
  // startSecondWindow is what refuses the 0.
  out.windowId = ok && id > 0 ? id : 0;
  const QByteArray text = arguments.size() > 1 ? arguments.at(1).toUtf8() : QByteArray();
  if (text.isEmpty()) return out;
  // Broken text gives a discarded value instead of an exception, and that is not an object either,
  // so the one check below covers both bad syntax and a wrong kind of value.
  const Json object = parseJsonTextOrDiscarded(text.constData(), text.constData() + text.size());
  if (!object.is_object()) {
    qCWarning(lcUi) << "second window: argument 1 is not a JSON object; no pictures and the default theme";
    return out;
  }
  if (object.contains("adImages") && object["adImages"].is_array()) {
    // Entries that are not text are skipped: ["a", 5, "b"] gives a and b.
    for (const Json& image : object["adImages"])
      if (image.is_string()) out.adImages.append(QString::fromStdString(image.get<std::string>()));
  }
  // The type is checked before get<bool>(), which throws on another type; the text "true"
  // therefore counts as false.
  out.presentationDisplay = object.contains("presentationDisplay") && object["presentationDisplay"].is_boolean() &&
                            object["presentationDisplay"].get<bool>();
  if (object.contains("theme") && !object["theme"].is_null()) {
    const Json& theme = object["theme"];
    // A text is taken without its quotes; another value, such as an object, is kept as its JSON
    // text.
    out.theme = theme.is_string() ? QString::fromStdString(theme.get<std::string>()) : QString::fromStdString(theme.dump());
  }
  return out;
}

// The arguments come by value because the coroutine outlives the call expression. A main window
// that does not answer is only logged, and the page is still shown.
QCoro::Task<QWidget*> AppStartup::startSecondWindow(QStringList arguments) {
  const SecondWindowArguments args = readSecondWindowArguments(arguments);
  if (args.windowId <= 0) {
    qCWarning(lcUi) << "second window: argument 0 is not a window id";
    co_return nullptr;
  }
  // The presentation display shares this entry but has its own root and message handler, so
  // nothing below applies to it.
  if (args.presentationDisplay) co_return co_await startPresentationWindow(args.windowId, WindowLink::instance());
  WindowLink& link = WindowLink::instance();
  const bool joined = co_await link.connectToMain(args.windowId);
  if (!joined) qCWarning(lcUi) << "second window: the main window did not answer";
  auto* root = new CustomerFacingDisplayRoot(args.adImages, args.theme, args.windowId);
  root->setAttribute(Qt::WA_TranslucentBackground);
  root->setWindowFlag(Qt::FramelessWindowHint);
  root->resize(1280, 720);
  QWidget* window = root;
  // Every message gets the page's answer; the main window's "window_frame" places this window.
  QPointer<CustomerFacingDisplayRoot> shown(root);
  link.setAnswerHandler([shown](int from, const QString& method, const Json& arguments) -> Json {
    // The handler stays on the link after the window is gone; the guarded pointer then makes it
    // answer null.
    if (!shown) return Json();
    // Window 0 is the main window. The same method from another window is not obeyed here but goes
    // to the page like other messages.
    if (from == 0 && method == u"window_frame") {
      if (!arguments.is_object()) return Json();
      // A missing or non-integer value reads as 0. So {"width": 800, "height": 600} is placed at
      // 0, 0, while a message without a width is dropped by the size check below.
      const auto number = [&arguments](const char* key) {
        return arguments.contains(key) && arguments[key].is_number_integer() ? arguments[key].get<int>() : 0;
      };
      const QRect frame(number("left"), number("top"), number("width"), number("height"));
      if (frame.width() <= 0 || frame.height() <= 0) return Json();
      const bool onTop = arguments.contains("alwaysOnTop") && arguments["alwaysOnTop"].is_boolean() &&
                         arguments["alwaysOnTop"].get<bool>();
      // Qt hides a widget when its window flags change, so the showFullScreen() below is needed to
      // bring it back and not just to size it.
      shown->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
      shown->setGeometry(frame);
      shown->showFullScreen();
      return Json();
    }
    return shown->onEventFromWindow(method, arguments).toStdString();
  });
  window->showFullScreen();
  window->raise();
  window->activateWindow();
  QStringList images = args.adImages;
  Json imageList = Json::array();
  for (const QString& image : images) imageList.push_back(image.toStdString());
  // Sent last, when the answer handler is in place and the window is shown, so whatever the main
  // window sends in reply finds a receiver.
  link.invokeMethod(0, QStringLiteral("windowReady"),
                    Json{{"windowId", args.windowId}, {"adImages", imageList}, {"theme", args.theme.toStdString()}});
  co_return window;
}

std::optional<int> AppStartup::startPresentationDisplay(WindowLink& link) {
  if (FlavorUtils::getMode() != u"pos") return std::nullopt;
  const std::optional<QRect> screen = PresentationDisplay::secondScreen();
  if (!screen) return std::nullopt;
  // The new process reads this object as its argument 1, and the flag leads startSecondWindow to
  // startPresentationWindow.
  const int id = link.createWindow(Json{{"presentationDisplay", true}});
  if (id <= 0) {
    qCWarning(lcUi) << "start-up: the presentation display did not start";
    return std::nullopt;
  }
  std::shared_ptr<SecondaryScreenService> service;
  try {
    service = SecondaryScreenService::read();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "start-up: no presentation state:" << e.what();
    // The process is already running, so its id is still given back, but no messages will be sent
    // to it.
    return id;
  }
  // The second screen is the presentation display's from now on: the customer window is not
  // opened over it.
  service->presentationStarted({}, std::nullopt);
  QPointer<WindowLink> sender(&link);
  // The slot has to disconnect itself, yet its connection exists only after connect() returns. The
  // shared holder is captured empty and filled by the assignment.
  auto joined = std::make_shared<QMetaObject::Connection>();
  *joined = QObject::connect(&link, &WindowLink::windowConnected, &link, [sender, id, joined, service](int window) {
    // The link reports every window that joins, so others are passed over and the wait goes on.
    if (window != id || !sender) return;
    // Runs once: a later signal for this id must not install the sender and send the route again.
    QObject::disconnect(*joined);
    // The sender outlives this slot, so it checks the link each time and reports false once the
    // link is gone.
    SecondaryScreenService::setPresentationSender([sender, id](const Json& message) {
      return sender && sender->invokeMethod(id, QStringLiteral("presentation_data"), message);
    });
    // The route goes first, so the display has its shell up before the page content follows.
    sender->invokeMethod(id, QStringLiteral("presentation_route"), Json{{"routeName", "secondScreen"}});
    // What the main display shows now: the order on screen, else the main page.
    Order::Ptr order;
    try {
      // No order and a failed read both leave the pointer null, which selects the main page.
      order = TakingOrder::read()->state();
    } catch (const std::exception&) {
    }
    if (order) spawn(service->showSecondaryScreenOrderPage(order), nullptr);
    else spawn(service->showSecondaryScreenMainPage(), nullptr);
  });
  // Undoes what the join set up: with the sender cleared, nothing more goes to the closed window,
  // and the service learns that the second screen is free again. The captured service keeps the
  // state alive until then.
  QObject::connect(&link, &WindowLink::windowDisconnected, &link, [id, service](int window) {
    if (window != id) return;
    SecondaryScreenService::setPresentationSender({});
    service->presentationEnded();
  });
  return id;
}

QCoro::Task<QWidget*> AppStartup::startPresentationWindow(int windowId, WindowLink& link, QString serverName,
                                                          QString token) {
  // Failing to join does not stop the display; it goes on to build its root.
  const bool joined = co_await link.connectToMain(windowId, serverName, token);
  if (!joined) qCWarning(lcUi) << "presentation display: the main window did not answer";
  QWidget* root = secondaryDisplayMain();
  if (!root) {
    qCWarning(lcUi) << "presentation display: no second screen here";
    co_return nullptr;
  }
  // Used only to tell whether the root still exists; the messages themselves go through the shared
  // PresentationDisplay.
  QPointer<QWidget> shown(root);
  link.setAnswerHandler([shown](int from, const QString& method, const Json& arguments) -> Json {
    // Only the main window, number 0, may drive the display. Every message gets a null answer,
    // including a route whose name is missing or not text, which is ignored.
    if (!shown || from != 0) return Json();
    if (method == u"presentation_route" && arguments.is_object() && arguments.contains("routeName") &&
        arguments["routeName"].is_string()) {
      PresentationDisplay::instance().showSecondaryDisplay(QString::fromStdString(arguments["routeName"].get<std::string>()));
    } else if (method == u"presentation_data") {
      PresentationDisplay::instance().transferDataToPresentation(arguments);
    }
    return Json();
  });
  co_return root;
}
