/*
 * Draws the tablet's start page and turns a tap on Start into the opening that the stored order
 * mode asks for. The first build shows a spinner and queues one preparation run, which loads the
 * store data, settles the staff member and fetches the logo; the page is then built again in full,
 * and the background picture follows. Start runs as a guarded coroutine that reads the mode and
 * either pushes a route, creates an order or looks up the parties of a table first. The page can
 * be deleted while any of these coroutines waits, so they hold a QPointer to it and test it after
 * waiting. Store data and the mode setting live in app-wide services, while the pictures are kept
 * in the page so that they outlast a rebuild.
 */
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/store/data/data.h"
#include "models/store/order/create_order_request.h"
#include "models/customer/member.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "providers/order_provider/order_session.h"
#include "services/store/order/order_service.h"
#include "services/store/party/party_service.h"
#include "services/theme_service/theme_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/enter_guest_number.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/shared_widgets/starter_background.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// Fallback words for the translated toasts: this one when Start finds no store data, the next when
// the preparation throws.
const char* const kNoNetwork = "Please check your network.";
const char* const kNoLocalServer = "Please set local server first.";

void _toast(const QString& text) { LoadingWidget::showMessage(text, 3000, LoadingWidget::Position::center); }

// The holder is shared by the whole program. Code here changes the setting by taking a copy of its
// state, editing the copy and handing it back through setSetting.
std::shared_ptr<TabletOrderMode> _modeHolder() {
  return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode);
}

// A failure is logged and swallowed, because init() also calls this from inside its catch block,
// where a second exception would leave the coroutine before the page is made ready.
void _clearSelected() {
  try {
    Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName)->resetOrderDetails();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the selected order lines cannot be cleared:" << e.what();
  }
}

// A new party starts with no member: the one who joined at the last order is forgotten.
void _forgetMember() {
  // Swallows its failure for the same reason as _clearSelected(): it runs in the error path of
  // init() too.
  try {
    AppWideProviders::memberHolder()->setState(Member());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the last member cannot be forgotten:" << e.what();
  }
}

// One selectable language: the label shown and matched, the locale handed to Translations, and the
// number handed to LanguageCode. English has number 1 and the other three share 2, so the number
// alone does not tell those apart; the locale does.
struct LanguageRow {
  const char* label;
  const char* locale;
  qint64 number;
};
// The labels are matched as text against the second language that LanguageUtils names, so a label
// spelled differently there could be shown in the menu but not selected. They hold non-ASCII
// characters and must be read with fromUtf8.
constexpr LanguageRow kLanguages[] = {
    {"English", "en_US", 1}, {"简体", "zh-Hans", 2}, {"繁體", "zh-Hant", 2}, {"Español", "es-MX", 2}};

// The self-order picture behind the page (the start pages' picture until it has come).
class HomeBackground : public StarterBackground {
 public:
  using StarterBackground::StarterBackground;
  // A null picture is allowed and brings the start pages' picture back at the next paint.
  void setPicture(const QImage& picture) {
    _net = picture;
    update();
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (_net.isNull()) {
      StarterBackground::paintEvent(event);
      return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    KitStyle::paintCover(p, QRectF(rect()), _net);
    // The picture is darkened from top to bottom so that the light text and glyphs at the foot
    // stay readable. The lower colour is the barrier ink with 60 more alpha, capped at 255: an
    // alpha of 100 ends at 160, one of 220 ends at 255.
    QLinearGradient shade(0, 0, 0, height());
    QColor dark = KitStyle::ink(KitStyle::Ink::barrier);
    shade.setColorAt(0, dark);
    dark.setAlpha(qMin(255, dark.alpha() + 60));
    shade.setColorAt(1, dark);
    p.fillRect(rect(), shade);
  }

 private:
  QImage _net;
};

// The white circle of the logo, the logo contained inside it (the brand mark until it has come).
class LogoCircle : public QWidget {
 public:
  explicit LogoCircle(QWidget* parent) : QWidget(parent) { setObjectName("TabletOrderHomePageLogo"); }
  // A null image returns the circle to the brand mark, since the paint code tests only whether the
  // image is null.
  void setLogo(const QImage& logo) {
    _logo = logo;
    update();
  }
  bool showsLogo() const { return !_logo.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(rect()));
    p.fillPath(circle, KitStyle::ink(KitStyle::Ink::cardFill));
    // The clip is set after the white disc is filled and holds for both pictures below, so the
    // corners of a square logo cannot stick out of the circle.
    p.setClipPath(circle);
    if (!_logo.isNull()) {
      // Scales by the longer side and centres the rest: in a 350 by 350 circle a logo of 700 by
      // 350 is drawn as 350 by 175, starting at x 0 and y 87.5.
      const QSizeF drawn = QSizeF(_logo.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
      p.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), drawn), _logo);
      return;
    }
    // The mark takes half of the width, so 175 in a circle of 350. The glyph is requested with the
    // device pixel ratio so that it stays sharp on dense screens.
    const int side = int(width() * 0.5);
    const QPixmap mark = IconProvider::instance().glyph(AppIcons::brelmMark, side, KitStyle::ink(KitStyle::Ink::primary),
                                                        devicePixelRatioF());
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), mark);
  }

 private:
  QImage _logo;
};

}  // namespace

// --- HomePageLanguageDropdown ---

QStringList HomePageLanguageDropdown::getLanguages() {
  // English comes first, followed by the second language the store uses; the menu and shownLabel()
  // both take their choices from here.
  return {QStringLiteral("English"), LanguageUtils::getSecondLanguage()};
}

// English is tested by its short code because its table row holds "en_US", which would not equal
// "en". A locale without a row gives an empty string, which the constructor takes as a reason to
// keep the default label.
QString HomePageLanguageDropdown::labelOf(const QString& locale) {
  const QString code = LanguageUtils::getCurrentLanguageCode(locale);
  if (code == QLatin1String("en")) return QStringLiteral("English");
  for (const LanguageRow& row : kLanguages)
    if (code == QLatin1String(row.locale)) return QString::fromUtf8(row.label);
  return {};
}

HomePageLanguageDropdown::HomePageLanguageDropdown(QWidget* parent) : QPushButton(parent) {
  setObjectName("HomePageLanguageDropdown");
  KitStyle::flatButton(this);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(40), 0, wi(30), 0);
  row->addStretch(1);
  _text = new QLabel(this);
  _text->setObjectName("HomePageLanguageDropdownLabel");
  // The label and the arrow lie on top of the button, so they let mouse events through; otherwise
  // a tap on the words would not reach the button.
  _text->setAttribute(Qt::WA_TransparentForMouseEvents);
  _text->setFont(KitStyle::boldFont(ThemeScope::current(), spi(40)));
  KitStyle::inkText(_text, KitStyle::Ink::primary);
  row->addWidget(_text);
  row->addStretch(1);
  auto* expand = new IconLabel(AppIcons::arrowDropDown, spi(50), KitStyle::ink(KitStyle::Ink::primary), this);
  expand->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(expand);
  const QString current = labelOf(Translations::instance().locale());
  if (!current.isEmpty()) _label = current;
  _show();
  connect(this, &QPushButton::clicked, this, [this] { _open(); });
}

// The current locale may belong to a language that is not offered here. English is then shown,
// while _label keeps what was found.
QString HomePageLanguageDropdown::shownLabel() const {
  return getLanguages().contains(_label) ? _label : QStringLiteral("English");
}

void HomePageLanguageDropdown::_show() { _text->setText(shownLabel()); }

// Applies the row whose label matches; a label that is not in the table changes nothing. The
// locale is set before the number, because the number sets off the rebuilding of texts, which must
// already find the new locale.
void HomePageLanguageDropdown::selectLanguage(const QString& label) {
  for (const LanguageRow& row : kLanguages) {
    if (label != QString::fromUtf8(row.label)) continue;
    Translations::instance().setLocale(QString::fromLatin1(row.locale));
    // The number also renews the language refresh key, so every translated text is built again.
    LanguageCode::read()->setLanguageCode(row.number);
    _label = label;
    _show();
    return;
  }
}

// The menu is built anew at each opening, so it follows the second language of the moment. Without
// a navigator around the button nothing opens.
void HomePageLanguageDropdown::_open() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  DialogCard::Options o;
  o.key = QStringLiteral("HomePageLanguageMenu");
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = ri(12);
  o.width = wi(680);
  o.padding = QMargins(0, hi(10), 0, hi(10));
  auto* card = new DialogCard(std::move(o));
  const QStringList labels = getLanguages();
  for (int i = 0; i < labels.size(); ++i) {
    auto* entry = new QPushButton(card);
    entry->setObjectName(QStringLiteral("HomePageLanguageOption_%1").arg(i));
    KitStyle::flatButton(entry);
    entry->setFixedHeight(hi(120));
    auto* face = new QHBoxLayout(entry);
    auto* text = new QLabel(labels.at(i), entry);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->setAlignment(Qt::AlignCenter);
    text->setFont(KitStyle::boldFont(ThemeScope::current(), spi(40)));
    KitStyle::inkText(text, KitStyle::Ink::primary);
    face->addWidget(text);
    const QString label = labels.at(i);
    // The dialog belongs to the navigator and the dropdown to the page, whose build() deletes its
    // children, so the dropdown may be gone when an entry is tapped. The guarded pointer and the
    // label copied into the handler cover that.
    QPointer<HomePageLanguageDropdown> self(this);
    connect(entry, &QPushButton::clicked, card, [self, card, label] {
      // The menu is closed before the language changes, since the change can rebuild widgets,
      // including the dropdown that opened it.
      closeDialog(card, label);
      if (self) self->selectLanguage(label);
    });
    card->body()->addWidget(entry);
  }
  nav->pushDialog(card, DialogOptions().named(QStringLiteral("HomePageLanguageMenu")));
}

// --- HomePageTableOccupiedDialog ---

HomePageTableOccupiedDialog::HomePageTableOccupiedDialog(QWidget* parent)
    : DialogCard({.key = "HomePageTableOccupiedDialog", .titleLook = TitleLook::none, .radius = ri(20), .width = wi(800)},
                 parent) {
  // orderByTableName() pushes this dialog as not dismissible, so a tap beside it does not close it
  // and the guest answers with OK.
  body()->setContentsMargins(wi(40), hi(60), wi(40), hi(40));
  auto* text = new QLabel(say("kiosk.tableOccupy", "This table is occupied. Please ask a server for help."), this);
  text->setObjectName("HomePageTableOccupiedText");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(40)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  body()->addWidget(text);
  body()->addSpacing(hi(60));
  body()->addWidget(new Button({.key = "HomePageTableOccupiedOk",
                                .height = hi(100),
                                .width = wi(400),
                                .onPressed = [this] { closeDialog(this, true); },
                                .radius = hi(50),
                                .noBorder = true,
                                .text = say("ok", "OK"),
                                .fontSize = spi(36),
                                .backgroundInk = KitStyle::Ink::primaryDark},
                               this),
                    0, Qt::AlignHCenter);
}

// --- TabletOrderHomePage ---

std::optional<Staff> TabletOrderHomePage::firstOrderTaker(const Data& data) {
  // Returns a copy of the first member, in the order of the store data, who has at least one staff
  // type allowed to take orders. Links without a staff type are passed over, and nullopt means
  // that nobody qualifies.
  for (const Staff& member : data.staffs)
    for (const StaffStaffType& link : member.permissionsList)
      if (link.staffType && link.staffType->takeOrder) return member;
  return std::nullopt;
}

// Joins logo base, company id, branch id and file name into one address. Without store data or a
// company id it returns an empty string, which init() reads as "no logo to fetch".
QString TabletOrderHomePage::homeLogoUrl() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->company || !data->company->id || data->company->id->isEmpty()) return {};
  return FlavorUtils::getLogoBaseUrl() + QLatin1Char('/') + *data->company->id + QLatin1Char('/') +
         LocalStorage::branchId() + QStringLiteral("/homepage-logo.png");
}

// Finds the image whose id the self-order setting names. Backslashes in the stored path are turned
// round, so "img\bg.png" becomes "img/bg.png"; a missing setting, image or address gives an empty
// string.
QString TabletOrderHomePage::backgroundUrl() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->selfOrderSetting || !data->selfOrderSetting->imageID) return {};
  for (const Image& image : data->images)
    if (image.id == data->selfOrderSetting->imageID)
      return image.imageUrl.value_or(QString()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  return {};
}

// Two conditions must hold: exactly one staff member has this passcode, and that member has the
// terminal setting permission. The loop does not stop at a match, which is also what lets it count
// duplicates.
bool TabletOrderHomePage::staffMayOpenSettings(const Data& data, const QString& passcode) {
  // Every passcode is compared, in constant time, so that the answer's time tells nothing.
  const Staff* found = nullptr;
  int matches = 0;
  for (const Staff& member : data.staffs) {
    // Members without a passcode are left out, so that an empty entry cannot match them.
    if (!member.posPin || member.posPin->isEmpty()) continue;
    if (SettingsAccessCode::constantTimeEquals(*member.posPin, passcode)) {
      ++matches;
      // Points into data.staffs, so it is valid only as long as the caller's data; it is used
      // before this method returns.
      found = &member;
    }
  }
  if (matches != 1) return false;  // no one, or a passcode two staff members share
  return StaffService::hasPermission(*found, StaffPermission::terminalSetting);
}

TabletOrderHomePage::TabletOrderHomePage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderHomePage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  _start = new GuardedAction(this, {.name = QStringLiteral("TabletOrderHomePageStart"),
                                    .work = [this](GuardedRun& run) { return _startWork(run); },
                                    // Dialogs (the table picker, the guest count) are answered
                                    // during the run; the button waits meanwhile.
                                    .mask = false,
                                    .failureWords = [] { return i18n(QStringLiteral("tabletOrder.error.orderNotStarted")); }});
  shows({});
}

// Can run more than once: for the spinner, and again when the preparation has ended. What must
// survive a rebuild, such as _ready, _logo and _background, is therefore kept in members and not
// in the widgets.
void TabletOrderHomePage::build() {
  // A widget accepts only one layout, so the old one must go before the new grid is made. Only
  // direct children are deleted below, because deeper ones die with their parents and would
  // otherwise be deleted twice.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  // Set before the work is queued, so that the rebuild at the end of the preparation does not
  // start another one.
  if (!_initStarted) {
    _initStarted = true;
    // After this build: a preparation that ends at once builds the page again.
    QPointer<TabletOrderHomePage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (!self) return;
          // The page is passed as a parameter because a coroutine copies its parameters into its
          // frame, whereas the captures of a lambda vanish with the temporary lambda object while
          // the coroutine still waits.
          spawn([](QPointer<TabletOrderHomePage> page) -> QCoro::Task<> {
            co_await page->init();
            if (!page) co_return;
            // Set whatever init() came to, so the page also appears when the store data could not
            // be loaded; Start then answers with the network toast.
            page->_ready = true;
            page->build();
            // Fetched last, so that a slow background picture does not hold back a page that can
            // already be used.
            co_await page->_loadPictures();
          }(self), self.data());
        },
        Qt::QueuedConnection);
  }
  if (!_ready) {
    auto* ring = new SpinnerRing(
        this, [] { return wi(80); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(8); });
    ring->setObjectName("TabletOrderHomePageProgress");
    ring->setFixedSize(wi(100), wi(100));
    grid->addWidget(ring, 0, 0, Qt::AlignCenter);
    return;
  }

  auto* background = new HomeBackground(this);
  background->setObjectName("TabletOrderHomePageBackground");
  if (!_background.isNull()) background->setPicture(_background);
  // The background and the content share cell 0,0. The background is created first and therefore
  // lies beneath the content.
  grid->addWidget(background, 0, 0);

  auto* content = new QWidget(this);
  content->setObjectName("TabletOrderHomePageContent");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(wi(40), 0, wi(40), hi(30));
  column->setSpacing(0);
  column->addSpacing(hi(280));
  auto* logo = new LogoCircle(content);
  logo->setFixedSize(wi(350), wi(350));
  if (_logoPresent) logo->setLogo(_logo);
  column->addWidget(logo, 0, Qt::AlignHCenter);
  column->addSpacing(hi(96));
  auto* box = new QWidget(content);
  box->setObjectName("TabletOrderHomePageLanguageBox");
  box->setFixedSize(wi(680), hi(160));
  KitStyle::cardFill(box);
  auto* boxRow = new QHBoxLayout(box);
  boxRow->setContentsMargins(0, 0, 0, 0);
  auto* dropdown = new HomePageLanguageDropdown(box);
  dropdown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  boxRow->addWidget(dropdown);
  column->addWidget(box, 0, Qt::AlignHCenter);
  column->addSpacing(hi(48));
  auto* start = new Button({.key = "TabletOrderHomePageStart",
                            .height = hi(120),
                            .width = wi(680),
                            .onPressed = [this] { startClick(); },
                            .radius = ri(10),
                            .noBorder = true,
                            .text = say("kiosk.startPage.start", "Start"),
                            .fontSize = spi(48),
                            .fontWeight = QFont::Medium,
                            .textInk = KitStyle::Ink::onPrimary},
                           content);
  column->addWidget(start, 0, Qt::AlignHCenter);
  column->addStretch(1);

  auto* foot = new QHBoxLayout();
  auto* gear = new IconButton({.key = QStringLiteral("TabletOrderHomePageSetting"),
                               .svgPath = QStringLiteral("assets/icons/settings.svg"),
                               .size = spi(80),
                               .iconSize = spi(60),
                               .ink = KitStyle::Ink::onPrimary,
                               .onPressed = [this] { settingOnClicked(); }},
                              content);
  foot->addWidget(gear, 0, Qt::AlignBottom);
  foot->addStretch(1);
  auto* mark = new IconLabel(AppIcons::brelmMark, spi(38), KitStyle::ink(KitStyle::Ink::onPrimary), content);
  foot->addWidget(mark, 0, Qt::AlignBottom);
  foot->addSpacing(wi(12));
  auto* powered = new QLabel(QStringLiteral("Powered By BrelmPOS"), content);
  powered->setObjectName("TabletOrderHomePagePoweredBy");
  powered->setFont(KitStyle::font(ThemeScope::current(), spi(26), QFont::Medium));
  KitStyle::inkText(powered, KitStyle::Ink::onPrimary);
  foot->addWidget(powered, 0, Qt::AlignBottom);
  column->addLayout(foot);
  grid->addWidget(content, 0, 0);
}

// Prepares the page for a new party. Each path returns true, so the result does not tell success
// from failure; failures are shown as toasts or logged, and the page opens either way.
QCoro::Task<bool> TabletOrderHomePage::init() {
  QPointer<TabletOrderHomePage> self(this);
  // The mode is written only when the stored one differs, which spares a write at each start.
  if (LocalStorage::posMode() != QLatin1String("tablet_order") && !LocalStorage::setPosMode(QStringLiteral("tablet_order")))
    qCWarning(lcUi) << "tablet: the program mode could not be stored";
  try {
    // The theme is reloaded alongside and not waited for, so it cannot delay the page. The
    // existence test covers a program that has not registered the theme service.
    if (Providers::exists(QString::fromLatin1(ThemeService::kProviderName)))
      spawn(Providers::read<ThemeService>(QString::fromLatin1(ThemeService::kProviderName))->setThemeSetting(), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the theme could not be reloaded:" << e.what();
  }
  // With the local server switched off there is no store data to fetch, so the staff and logo
  // steps are skipped too and the brand mark is shown.
  if (!LocalStorage::enableLocalServer()) co_return true;
  try {
    const bool loaded = co_await DataService::read()->getDataFromPos();
    if (!self) co_return true;
    if (!loaded) co_return true;  // the data service has said why
    const std::shared_ptr<const Data> data = DataService::storeData();
    // Thrown only to reach the catch below, so that missing data gets the same toast and clean-up
    // as a failing call.
    if (!data) throw std::runtime_error("no store data after the fetch");
    const std::shared_ptr<TabletOrderMode> mode = _modeHolder();
    // This is a copy: the staff id written to it further down takes effect only through
    // setSetting().
    TabletOrderSetting setting = mode->state();
    _clearSelected();
    _forgetMember();
    const std::shared_ptr<StaffService> staff = StaffService::read();
    const bool staffMode = setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode);
    // Self-order, digital menu and table-side modes get the first order taker each time. Staff
    // mode does so only while no staff id is stored: the id found is then saved, and the next
    // preparation takes the branch below and keeps that member.
    if (setting.mode == QLatin1String(TabletOrderSetting::selfOrderMode) ||
        setting.mode == QLatin1String(TabletOrderSetting::digitalMenuMode) ||
        setting.mode == QLatin1String(TabletOrderSetting::tableSideMode) || (staffMode && !setting.staffId)) {
      const std::optional<Staff> taker = firstOrderTaker(*data);
      co_await staff->setStaff(taker);
      if (!self) co_return true;
      setting.staffId = taker ? taker->id : std::nullopt;
      co_await mode->setSetting(setting);
      if (!self) co_return true;
    } else if (staffMode) {
      std::optional<Staff> chosen;
      // If the stored id is no longer in the store data, chosen stays empty and the staff service
      // is given no member, rather than somebody else.
      for (const Staff& member : data->staffs)
        if (member.id == setting.staffId) {
          chosen = member;
          break;
        }
      co_await staff->setStaff(chosen);
      if (!self) co_return true;
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the home page could not be prepared:" << e.what();
    if (!self) co_return true;
    _toast(say("tabletOrder.error.noLocalServer", kNoLocalServer));
    // Repeated here because the exception may have come before the same two calls in the try
    // block; the last party's lines and member must go in either case.
    _clearSelected();
    _forgetMember();
    co_return true;
  }
  // The home-page logo, through the picture cache: present once it could be fetched.
  const QString address = homeLogoUrl();
  // Reset first, so that an empty address leaves the brand mark. A failed fetch leaves a null
  // image, which has the same effect.
  _logoPresent = false;
  if (!address.isEmpty()) {
    QImage logo;
    try {
      logo = co_await MenuItemImageManagerUtils::instance().getImage(QUrl(address));
    } catch (const std::exception& e) {
      qCDebug(lcUi) << "tablet: the home-page logo could not be fetched:" << e.what();
    }
    if (!self) co_return true;
    _logo = logo;
    _logoPresent = !logo.isNull();
  }
  co_return true;
}

QCoro::Task<> TabletOrderHomePage::_loadPictures() {
  QPointer<TabletOrderHomePage> self(this);
  const QString address = backgroundUrl();
  const QUrl url(address);
  // An address without a scheme, such as "img/bg.png", names no server to fetch from, so the start
  // pages' picture stays.
  if (address.isEmpty() || !url.isValid() || url.scheme().isEmpty()) co_return;
  QImage picture;
  try {
    picture = co_await MenuItemImageManagerUtils::instance().getImage(url);
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "tablet: the background picture could not be fetched:" << e.what();
  }
  if (!self || picture.isNull()) co_return;
  // Kept in the page for later builds, and also handed to the background that is showing now,
  // which is looked up by its object name.
  _background = picture;
  if (auto* background = findChild<HomeBackground*>("TabletOrderHomePageBackground")) background->setPicture(picture);
}

void TabletOrderHomePage::startClick() { _start->trigger(); }

// Chooses the road by the stored order mode. Roads that open nothing, such as an unknown mode or a
// cancelled picker, answer dropped; those that push the next page answer accepted.
QCoro::Task<ActionAnswer> TabletOrderHomePage::_startWork(GuardedRun& run) {
  QPointer<TabletOrderHomePage> self(this);
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) {
    _toast(say("tabletOrder.error.noNetwork", kNoNetwork));
    co_return ActionAnswer::dropped();
  }
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return ActionAnswer::dropped();
  // Copied rather than referenced, because the coroutine suspends below and the stored setting can
  // change meanwhile; mode refers into this copy.
  const TabletOrderSetting setting = _modeHolder()->state();
  const QString& mode = setting.mode;
  if (mode == QLatin1String(TabletOrderSetting::selfOrderMode)) {
    const std::optional<SelfOrderSetting>& self_ = data->selfOrderSetting;
    // The order of the tests matters: with both options on, the guest is first asked about stay or
    // to go and the membership page is not pushed from here. With both off, a "to go" order for
    // one guest is created at once.
    if (self_ && self_->showStayToGo.value_or(false)) {
      nav->pushRoute(RouteSettings::named(QStringLiteral("/stay-togo")));
      co_return ActionAnswer::accepted();
    }
    if (self_ && self_->enableRewards.value_or(false)) {
      nav->pushRoute(TabletOrderRouter::membership(QStringLiteral("to go")));
      co_return ActionAnswer::accepted();
    }
    LogService::info(QStringLiteral("start page new order"));
    co_return co_await _createAndOpenMenu(QStringLiteral("to go"), 1, std::nullopt);
  }
  if (mode == QLatin1String(TabletOrderSetting::staffOrderMode)) {
    LogService::info(QStringLiteral("start new table order -- Staff Ordering Mode"));
    // A tablet locked to a table skips the picker. The lock flag alone is not enough: the locked
    // table must be present as well.
    if (setting.lockTable && setting.lockedTableSection)
      co_return co_await orderByTableName(setting.lockedTableSection->name.value_or(QString()));
    // The picker, as a page over the home page; a pick closes it with true, the back glyph with false.
    auto picked = std::make_shared<QString>();
    // The route exists only once pushRoute returns, yet the callbacks passed into that call must
    // be able to close it. They share this holder, which is filled by the assignment below.
    auto route = std::make_shared<QPointer<Route>>();
    QPointer<Navigator> navigator(nav);
    auto close = [navigator, route](bool result) {
      if (navigator && *route) navigator->removeRoute(*route, result);
    };
    *route = nav->pushRoute(TabletOrderRouter::tablesThumbnail(
        std::make_shared<FloorSectionTable>(),
        [picked, close](const FloorSectionTable& table) {
          // Reads the setting afresh instead of using the copy made at Start, so that a change
          // made while the picker was open is not overwritten.
          TabletOrderSetting chosen = _modeHolder()->state();
          chosen.selectedTableSection = std::make_shared<FloorSectionTable>(table);
          spawn(_modeHolder()->setSetting(chosen), nullptr);
          *picked = table.name.value_or(QString());
          // The name is stored before the route closes, because closing delivers the result that
          // the waiting coroutine goes on with.
          close(true);
        },
        [close] { close(false); }));
    const QVariant result = co_await (*route)->result();
    if (!self || run.pageGone()) co_return ActionAnswer::dropped();
    // A result that is not a bool, as when the route ends without one, counts as no pick, just
    // like false.
    if (result.typeId() != QMetaType::Bool || !result.toBool()) co_return ActionAnswer::dropped();
    co_return co_await orderByTableName(*picked);
  }
  if (mode == QLatin1String(TabletOrderSetting::tableSideMode)) {
    // Table-side ordering needs a table chosen beforehand; without one Start does nothing.
    if (!setting.userLockedTableSection) co_return ActionAnswer::dropped();
    co_return co_await orderByTableName(setting.userLockedTableSection->name.value_or(QString()));
  }
  if (mode == QLatin1String(TabletOrderSetting::digitalMenuMode)) {
    // The digital menu opens without creating an order.
    nav->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
    co_return ActionAnswer::accepted();
  }
  co_return ActionAnswer::dropped();
}

// The arguments are taken by value because the coroutine still needs them after its caller's
// temporaries may have gone.
QCoro::Task<ActionAnswer> TabletOrderHomePage::_createAndOpenMenu(QString orderType, qint64 guests,
                                                                 std::optional<QString> tableName) {
  QPointer<TabletOrderHomePage> self(this);
  CreateOrderRequest request;
  request.orderType = orderType;
  request.guests = guests;
  request.tableName = tableName;
  request.deliveryFee = 0.0;
  const Order::Ptr order = co_await OrderService::read()->createOrder(request);
  if (!self) co_return ActionAnswer::dropped();
  // A null order and one without an id are both refused with words for the guest, so the menu does
  // not open without an order behind it.
  if (!order || order->id.isEmpty()) co_return ActionAnswer::refused(i18n(QStringLiteral("tabletOrder.error.orderNotCreated")));
  if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
  co_return ActionAnswer::accepted();
}

// One dine-in party with at most one order means joining that order or being told that the table
// is occupied. Other cases, such as no party, two parties or one party with two orders, go on to
// the guest count and a new order.
QCoro::Task<ActionAnswer> TabletOrderHomePage::orderByTableName(QString tableName) {
  QPointer<TabletOrderHomePage> self(this);
  const QList<Party> parties = co_await PartyService::read()->getPartiesByTableName(tableName, PartyService::kDineIn);
  if (!self) co_return ActionAnswer::dropped();
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return ActionAnswer::dropped();
  if (parties.size() == 1 && parties.first().orders.size() <= 1) {
    const Party& party = parties.first();
    Order::Ptr order;
    if (!party.orders.isEmpty()) {
      const QString orderId = party.orders.first().orderID.value_or(QString());
      // A failed fetch leaves order null. The guest then sees the occupied dialog, as when the
      // party has no order yet or its order is not open.
      try {
        order = co_await OrderService::read()->getOrderById(orderId);
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "tablet: the table's order could not be fetched:" << e.what();
      }
      if (!self) co_return ActionAnswer::dropped();
    }
    if (order && order->orderStatus == QLatin1String("open")) {
      nav->pushRoute(RouteSettings::named(QStringLiteral("/menu")));
      co_return ActionAnswer::accepted();
    }
    // Nothing to order on here: a lock the fetch took is given back.
    if (order) {
      const std::shared_ptr<OrderSession> session = OrderSession::read();
      // Not waited for, and tied to the session instead of the page, so that leaving the page does
      // not cut the release short.
      spawn(session->leaveOrder(order, Road::back), session.get());
    }
    nav->pushDialog(new HomePageTableOccupiedDialog,
                    DialogOptions().named(QStringLiteral("HomePageTableOccupiedDialog")).dismissible(false));
    co_return ActionAnswer::dropped();
  }
  auto* pad = new EnterGuestNumber;
  pad->setFixedWidth(wi(800));
  const QVariant answer = co_await nav->showDialog(
      pad, DialogOptions().named(QStringLiteral("EnterGuestNumber")).dismissible(false));
  if (!self) co_return ActionAnswer::dropped();
  // Turns the pad's answer into a number; an answer that holds no count ends the start without
  // creating an order.
  const std::optional<int> guests = EnterGuestNumber::guestCount(answer.toString());
  if (!guests) co_return ActionAnswer::dropped();
  co_return co_await _createAndOpenMenu(QStringLiteral("stay"), *guests, tableName);
}

// The passcode page lies over this one and calls back with its entry field. The guarded pointer
// makes that call do nothing if the home page has gone by then.
void TabletOrderHomePage::settingOnClicked() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  QPointer<TabletOrderHomePage> self(this);
  nav->pushRoute(TabletOrderRouter::passcode([self](QLineEdit* entry) {
    if (self) self->_settingsCode(entry);
  }));
}

void TabletOrderHomePage::_settingsCode(QLineEdit* entry) {
  Navigator* nav = Navigator::of(this);
  if (!nav || !entry) return;
  const QString typed = entry->text();
  // Starts as refused and is set back to refused on an exception, so a check that fails halfway
  // does not open the settings.
  SettingsAccessCode::Answer answer = SettingsAccessCode::Answer::refused;
  try {
    const std::shared_ptr<const Data> data = DataService::storeData();
    answer = SettingsAccessCode::check(typed, [&data](const QString& text) {
      // Without store data no staff passcode can match, and the decision is left to the rest of
      // SettingsAccessCode::check.
      return data && staffMayOpenSettings(*data, text);
    });
  } catch (const std::exception&) {
    answer = SettingsAccessCode::Answer::refused;
  }
  if (answer == SettingsAccessCode::Answer::accepted) {
    // Emptied before the settings page covers the entry, so that the code is not still in the
    // field on coming back.
    entry->clear();
    nav->pushRoute(RouteSettings::named(QStringLiteral("/setting")));
    return;
  }
  // A refused code is removed as well, so the next try starts from an empty field.
  entry->clear();
  // A refused code is a wrong passcode, whether or not it is a staff member's: the settings code
  // tells nobody which codes belong to staff.
  _toast(SettingsAccessCode::refusedText(answer));
}

}  // namespace tablet
