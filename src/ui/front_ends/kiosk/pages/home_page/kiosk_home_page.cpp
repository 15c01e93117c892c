/*
 * Builds the attract page out of the store data in hand: a picture area over a footer with two
 * languages and a start button, or a lone spinner while the first load runs. Taps on the picture
 * and on the start button both reach startClick, which picks the next route from the self-order
 * settings or triggers the guarded new-order action. The picture area and the footer read their
 * data when constructed, so a data or language change shows by building them anew. The gear leads
 * through a code pad to the settings dialog.
 */
#include "ui/front_ends/kiosk/pages/home_page/kiosk_home_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include "models/store/order/create_order_request.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_settings_access.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_page.h"
#include "ui/front_ends/kiosk/widgets/kiosk_code_pad.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_start_order.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/spawn.h"

namespace kiosk {
namespace {

constexpr char32_t kGearGlyph = 0xe032;  // the icon font's settings wheel

}  // namespace

// --- KioskHomePageAdImage ---

QStringList KioskHomePageAdImage::adUrls() {
  // An advertisement without an address still adds an empty entry, so the list counts as filled
  // and the constructor picks the carousel over the logo.
  QStringList urls;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->selfOrderSetting) return urls;
  for (const KioskADImage& ad : data->selfOrderSetting->kioskADImagesList)
    if (ad.showsOnStartPage()) urls << ad.url.value_or(QString());
  return urls;
}

// The company names its logo by image id, and the first image with that id gives the address. The
// result is empty without store data, company, image id or match. Backslashes are turned because
// the address is parsed as a URL later: "img\a.png" becomes "img/a.png".
QString KioskHomePageAdImage::logoUrl() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->company || !data->company->imageID) return {};
  for (const Image& image : data->images)
    if (image.id == data->company->imageID) return image.imageUrl.value_or(QString()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  return {};
}

KioskHomePageAdImage::KioskHomePageAdImage(std::function<void()> onStart, QWidget* parent)
    : QWidget(parent), _onStart(std::move(onStart)) {
  setObjectName("KioskHomePageAdImage");
  _urls = adUrls();
  if (!_urls.isEmpty()) {
    AdCarousel::Options ads;
    ads.key = QStringLiteral("KioskHomePageAds");
    ads.urls = _urls;
    ads.fit = AdCarousel::Fit::stretch;
    ads.turnMs = kTurnMs;
    ads.slideMs = kSlideMs;
    _ads = new AdCarousel(ads, this);
    // Keeps the carousel at the bottom of this widget's children, beneath the gear that the page
    // lays over the picture.
    _ads->lower();
    return;
  }
  // Logo mode holds from here on, even when no address is found or the picture never arrives; the
  // area then stays unpainted but still takes taps.
  _logo = true;
  const QString logo = logoUrl();
  if (logo.isEmpty()) return;
  _urls << logo;
  const QUrl url(logo);
  // An address without a scheme is not fetched: "img/a.png" parses as a valid URL with an empty
  // scheme, so it stays in _urls but no picture is loaded.
  if (!url.isValid() || url.scheme().isEmpty()) return;
  // The lambda captures nothing and takes both values as parameters, which are kept in the
  // coroutine's frame. Captures would be lost with the lambda object when the constructor returns,
  // while the load may still be running.
  auto load = [](QPointer<KioskHomePageAdImage> widget, QUrl address) -> QCoro::Task<> {
    const QImage picture = co_await MenuItemImageManagerUtils::instance().getImage(address);
    // The page may be built again during the load, which destroys this widget; a picture that
    // could not be read leaves the area as it is.
    if (!widget || picture.isNull()) co_return;
    widget->setLogo(picture);
  };
  spawn(load(QPointer<KioskHomePageAdImage>(this), url), this);
}

void KioskHomePageAdImage::setLogo(const QImage& image) {
  _logoImage = image;
  update();
}

void KioskHomePageAdImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The carousel follows the size by hand, since this widget's layout is the one the page adds for
  // the gear.
  if (_ads) _ads->setGeometry(rect());
}

void KioskHomePageAdImage::paintEvent(QPaintEvent*) {
  if (!_logo || _logoImage.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The logo fits a 400 × 400 box in the middle.
  const QSizeF box(w(400), w(400));
  // Both sides of the box use the width scale, so it stays square. With a scale of 1, an 800 × 400
  // logo is drawn 400 × 200, and a 100 × 50 one is enlarged to the same size. In a 1080 × 900 area
  // it starts at (340, 350).
  const QSizeF drawn = QSizeF(_logoImage.size()).scaled(box, Qt::KeepAspectRatio);
  painter.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), _logoImage);
}

// The release position decides: a press that slides off the picture before it is lifted starts
// nothing.
void KioskHomePageAdImage::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (rect().contains(event->position().toPoint()) && _onStart) _onStart();
}

// --- KioskHomePageFooter ---

QString KioskHomePageFooter::secondLanguageLabel() { return LanguageUtils::getSecondLanguage(); }

KioskHomePageFooter::KioskHomePageFooter(std::function<void()> onStart, QWidget* parent)
    : QWidget(parent), _onStart(std::move(onStart)) {
  setObjectName("KioskHomePageFooter");
  // A state other than 2 highlights index 0, English.
  _highlighted = LanguageCode::read()->state() == 2 ? 1 : 0;  // 1 the primary language, 2 the second
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(20), 0, 0);
  column->setSpacing(hi(10));
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  // Makes one language cell, a button over an underline bar. The index is the value compared with
  // _highlighted and handed to _choose; the click handler copies it because it outlives this call.
  auto language = [&](const QString& key, const QString& text, int index) {
    auto* cell = new QWidget(this);
    auto* cellColumn = new QVBoxLayout(cell);
    cellColumn->setContentsMargins(0, 0, 0, 0);
    cellColumn->setSpacing(hi(6));
    auto* button = new QPushButton(cell);
    button->setObjectName(key);
    KitStyle::flatButton(button);
    button->setCursor(Qt::PointingHandCursor);
    auto* name = new QLabel(text, button);
    name->setObjectName(key + QStringLiteral("Label"));
    name->setAlignment(Qt::AlignCenter);
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    name->setFont(KitStyle::boldFont(theme, spi(40)));
    const bool on = index == _highlighted;
    KitStyle::inkText(name, on ? KitStyle::Ink::primary : KitStyle::Ink::mutedText);
    auto* inside = new QVBoxLayout(button);
    inside->setContentsMargins(wi(20), hi(6), wi(20), hi(6));
    inside->addWidget(name);
    // A push button's own size hint does not count the label laid inside it, so the minimum is set
    // by hand: the label plus the margins, 20 + 20 wide and 6 + 6 high before scaling.
    button->setMinimumSize(name->sizeHint() + QSize(wi(40), hi(12)));
    // The language changes once the tap is over: the change builds the page again.
    connect(button, &QPushButton::clicked, this, [this, index] {
      QPointer<KioskHomePageFooter> self(this);
      QMetaObject::invokeMethod(this, [self, index] { if (self) self->_choose(index); }, Qt::QueuedConnection);
    });
    cellColumn->addWidget(button, 0, Qt::AlignHCenter);
    auto* bar = new QWidget(cell);
    bar->setObjectName(key + QStringLiteral("Bar"));
    bar->setFixedSize(wi(80), hi(6));
    // The other language's bar is painted in the card's colour, not left out, so both cells keep
    // the same height.
    KitStyle::fill(bar, on ? KitStyle::Ink::primary : KitStyle::Ink::cardFill);
    cellColumn->addWidget(bar, 0, Qt::AlignHCenter);
    row->addWidget(cell, 1);
  };
  language(QStringLiteral("KioskHomePageEnglish"), QStringLiteral("English"), 0);
  auto* rule = KitStyle::divider(Qt::Vertical, this);
  rule->setFixedHeight(hi(50));
  row->addWidget(rule, 0, Qt::AlignVCenter);
  language(QStringLiteral("KioskHomePageSecondLanguage"), secondLanguageLabel(), 1);
  column->addLayout(row);

  auto* start = new QPushButton(this);
  start->setObjectName("KioskHomePageStart");
  KitStyle::flatButton(start);
  start->setFixedHeight(int(ScreenUtil::screenHeight() * 0.15));
  auto* startColumn = new QVBoxLayout(start);
  startColumn->setContentsMargins(0, 0, 0, 0);
  startColumn->setSpacing(0);
  auto* tap = new QLabel(i18n(QStringLiteral("kiosk.startPage.tapOrder")), start);
  tap->setObjectName("KioskHomePageTapOrder");
  tap->setAlignment(Qt::AlignCenter);
  tap->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The font size is fixed at construction, so it fits the locale only because a language change
  // builds the footer again.
  const bool spanish = Translations::instance().locale() == QLatin1String("es-MX");
  tap->setFont(KitStyle::boldFont(theme, spi(spanish ? 90 : 154)));
  KitStyle::inkText(tap, KitStyle::Ink::primary);
  startColumn->addWidget(tap, 1);
  auto* powered = new PoweredByBrelmPOS(start);
  powered->setAttribute(Qt::WA_TransparentForMouseEvents);
  startColumn->addWidget(powered);
  connect(start, &QPushButton::clicked, this, [this] {
    if (_onStart) _onStart();
  });
  column->addWidget(start);
}

void KioskHomePageFooter::_choose(int index) {
  _highlighted = index;
  if (index == 0) {
    backToStartLanguage();
    return;
  }
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Holds when the store data, its display setting or the second language is unset.
  QString locale = QStringLiteral("zh-Hant");
  if (data && data->posDisplaySetting && data->posDisplaySetting->secondLanguage)
    locale = *data->posDisplaySetting->secondLanguage;
  // The locale goes first: the page listens to LanguageCode, so a build caused by the new code
  // must already find the new texts. Code 2 is what the next footer reads to highlight the second
  // language.
  Translations::instance().setLocale(locale);
  LanguageCode::read()->setLanguageCode(2);
}

// --- KioskHomePage ---

KioskHomePage::KioskHomePage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskHomePage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // Made once here and not in build(), so that isRunning() still tells of an order under way after
  // the page has been built again.
  _start = startOrderAction(this, {.name = QStringLiteral("KioskHomePageNewOrder"),
                                   .orderType = [] { return QStringLiteral("to go"); },
                                   .logLine = QStringLiteral("start page new order")});
  shows({AppWideProviders::kioskHomeInitialLoad, DataService::providerName, LanguageCode::providerName});
}

void KioskHomePage::build() {
  // build() runs many times, and a widget that still has a layout refuses a second one, so the old
  // content must go first.
  clearPage(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // During the load the page ends here, without start areas or gear, so a guest cannot begin an
  // order from half-loaded data.
  if (AppWideProviders::kioskHomeInitialLoadHolder()->state().isLoading()) {
    auto* spinner = new SpinnerRing(this, [] { return wi(80); }, [] { return KitStyle::ink(KitStyle::Ink::primary); },
                                    [] { return wi(8); });
    spinner->setObjectName("KioskHomePageSpinner");
    spinner->setMinimumSize(wi(100), wi(100));
    column->addStretch(1);
    column->addWidget(spinner, 0, Qt::AlignCenter);
    column->addStretch(1);
    return;
  }
  auto* ads = new KioskHomePageAdImage([this] { startClick(); }, this);
  column->addWidget(ads, 1);
  IconButton::Options gear;
  gear.key = QStringLiteral("KioskHomePageSettings");
  gear.glyph = kGearGlyph;
  gear.size = wi(50);
  gear.ink = KitStyle::Ink::mutedText;
  gear.onPressed = [this] { settingOnClicked(); };
  // A child of the picture area, so a tap on the gear goes to the button and does not start an
  // order.
  auto* gearButton = new IconButton(gear, ads);
  auto* adLayout = new QVBoxLayout(ads);
  adLayout->setContentsMargins(0, hi(20), wi(20), 0);
  adLayout->addWidget(gearButton, 0, Qt::AlignTop | Qt::AlignRight);
  adLayout->addStretch(1);

  auto* footer = new QWidget(this);
  footer->setObjectName("KioskHomePageFooterPanel");
  KitStyle::cardFill(footer);
  KitStyle::shadow(footer, 20, QPoint(0, -2));
  auto* footerColumn = new QVBoxLayout(footer);
  footerColumn->setContentsMargins(0, 0, 0, 0);
  footerColumn->addWidget(new KioskHomePageFooter([this] { startClick(); }, footer));
  column->addWidget(footer);
}

void KioskHomePage::startClick() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->selfOrderSetting) {
    LoadingWidget::showMessage(kNoNetwork, 3000, LoadingWidget::Position::center);
    return;
  }
  Navigator* nav = Navigator::of(this);
  // The running action is checked before the routes as well, so a second tap cannot push a page
  // over an order being created.
  if (!nav || _start->isRunning()) return;
  // Stay-or-to-go wins over rewards: with both on, the guest goes to "/stay-togo" first. An unset
  // switch counts as off.
  if (data->selfOrderSetting->showStayToGo.value_or(false)) {
    nav->pushRoute(RouteSettings::named(QStringLiteral("/stay-togo")));
    return;
  }
  if (data->selfOrderSetting->enableRewards.value_or(false)) {
    KioskMembershipRouteArgs args;
    // The same order type that _start uses, since this path also skips the stay-or-to-go question.
    args.orderType = QStringLiteral("to go");
    nav->pushRoute(RouteSettings::of(QStringLiteral("KioskMembershipRoute"), QString(), args));
    return;
  }
  _start->trigger();
}

void KioskHomePage::settingOnClicked() {
  // Further taps are dropped while the code pad is open, so pads do not stack; the lock is checked
  // before a pad is shown.
  if (_askingCode) return;
  if (KioskSettingsAccess::isLocked()) {
    LoadingWidget::showMessage(KioskSettingsAccess::kLockedOutText, 3000, LoadingWidget::Position::center);
    return;
  }
  spawn(_settings(), this);
}

QCoro::Task<> KioskHomePage::_settings() {
  QPointer<KioskHomePage> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  // Raised only after the navigator check, because a return between raising and clearing it would
  // leave the gear dead.
  _askingCode = true;
  const std::optional<QString> code = co_await askKioskCode(this, QStringLiteral("KioskSettingsPasscode"));
  // The page can be destroyed while the pad is open, so this check must come before any member is
  // touched.
  if (!self) co_return;
  // Cleared before the code is judged, so that after a wrong code the gear can be tapped again.
  _askingCode = false;
  const KioskSettingsAccess::Answer answer = KioskSettingsAccess::check(code);
  if (answer != KioskSettingsAccess::Answer::accepted) {
    // A pad closed without a code says nothing; a wrong code, or the lock, is said.
    if (code || answer == KioskSettingsAccess::Answer::locked)
      LoadingWidget::showMessage(KioskSettingsAccess::refusedText(answer), 3000, LoadingWidget::Position::center);
    co_return;
  }
  // Edge to edge, 1024 units high; it closes only through its own back and exit controls.
  auto* settings = new KioskSettingPage;
  settings->setFixedSize(wi(1080), hi(1024));
  co_await nav->showDialog(settings, DialogOptions().named(QStringLiteral("KioskSettingPage")).dismissible(false));
}

}  // namespace kiosk
