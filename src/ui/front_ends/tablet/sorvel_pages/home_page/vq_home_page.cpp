/*
 * Draws the branded start page and leads from it to the menu, the membership page, the table
 * chooser or the settings. build() draws from _ready and _languageOpen; its first run queues
 * init(), which fetches the store data and settles the order mode before Start appears. Start, an
 * accepted staff code and a picked table each run through a guarded action, and the roads to a
 * table meet in _orderByTable(), which looks up the party and decides what opens. The work runs in
 * coroutines, so a QPointer is checked after a wait before the page is used again.
 */
#include "ui/front_ends/tablet/sorvel_pages/home_page/vq_home_page.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/store/data/data.h"
#include "platform/asset_paths.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "services/theme_service/theme_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/language_dropdown/language_dropdown.h"
#include "ui/front_ends/tablet/widgets/tablet_order_guest_input/tablet_order_guest_input.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

const char* const kServerDown = "Please check server availability.";

// init(), the Start work and the table chooser all go through this one app-wide holder, so they
// work on the same order setting.
std::shared_ptr<TabletOrderMode> _modeHolder() {
  return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode);
}

// One party with no order or with one order passes. No party, two parties, or one party with two
// orders fails.
bool _usable(const QList<Party>& parties) { return parties.size() == 1 && parties.first().orders.size() <= 1; }

// The branded picture behind the page; the primary colour while the picture is not there.
class VqBackground : public QWidget {
 public:
  // The file is read once per widget, not on each paint. A missing or unreadable picture leaves
  // _picture null, which paintEvent() takes as the sign to fill with the primary colour.
  explicit VqBackground(QWidget* parent) : QWidget(parent) {
    setObjectName("VQTabletOrderHomePageBackground");
    const QString file = AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/vq_home_background.jpg"));
    if (QFile::exists(file)) _picture.load(file);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (_picture.isNull()) {
      p.fillRect(rect(), KitStyle::ink(KitStyle::Ink::primary));
      return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    KitStyle::paintCover(p, QRectF(rect()), _picture);
  }

 private:
  QImage _picture;
};

// The branded logo; the brand mark on white while its picture is not there.
class VqLogo : public QWidget {
 public:
  // Loads its picture as the background does. The picture is stretched to the whole widget, so the
  // fixed size that build() gives the logo also sets its proportions.
  explicit VqLogo(QWidget* parent) : QWidget(parent) {
    setObjectName("VQTabletOrderHomePageLogo");
    const QString file = AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/home_page_logo.png"));
    if (QFile::exists(file)) _picture.load(file);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!_picture.isNull()) {
      p.drawImage(QRectF(rect()), _picture);
      return;
    }
    const int side = qMin(width(), height());
    const QPixmap mark =
        IconProvider::instance().glyph(AppIcons::brelmMark, side, KitStyle::ink(KitStyle::Ink::onPrimary), devicePixelRatioF());
    // The mark is a square centred on the longer side. In a widget of 130 by 181 the side is 130,
    // x is 0 and y is (181 - 130) / 2 = 25.
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), mark);
  }

 private:
  QImage _picture;
};

}  // namespace

// The key also names the parts: the label gets the key plus "Text" and the button the key plus
// "Ok", so each notice needs a key of its own. The callers below push it as not dismissible, which
// leaves the OK button as the guest's way out.
VqHomeNotice::VqHomeNotice(const QString& key, const QString& message, QWidget* parent)
    : DialogCard({.key = key, .titleLook = TitleLook::none, .radius = ri(16), .width = wi(520),
                  .padding = QMargins(wi(30), hi(40), wi(30), hi(30)), .spacing = hi(30)},
                 parent) {
  auto* text = new QLabel(message, this);
  text->setObjectName(key + QStringLiteral("Text"));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(20)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  body()->addWidget(text);
  body()->addWidget(new PrimaryColorButton({.key = key + QStringLiteral("Ok"),
                                            .text = say("tabletOrder.error.ok", "OK"),
                                            .onPressed = [this] { closeDialog(this, true); },
                                            .outlined = true},
                                           this),
                    0, Qt::AlignHCenter);
}

// Gives the member only when exactly one has this code. The result is a copy, so it stays valid
// after the store data is replaced.
std::optional<Staff> VQTabletOrderHomePage::staffByPasscode(const Data& data, const QString& passcode) {
  // Every passcode is compared, in constant time, so that the answer's time tells nothing.
  const Staff* found = nullptr;
  int matches = 0;
  for (const Staff& member : data.staffs) {
    // Members without a code are skipped; otherwise an empty entry would match an empty code.
    if (!member.posPin || member.posPin->isEmpty()) continue;
    if (SettingsAccessCode::constantTimeEquals(*member.posPin, passcode)) {
      ++matches;
      found = &member;
    }
  }
  // Two members who share a code cannot be told apart, and neither can their rights, so a shared
  // code finds nobody. With the codes 1111, 2222 and 2222, the entry 1111 finds its member and
  // 2222 gives nothing.
  if (matches != 1) return std::nullopt;
  return *found;
}

VQTabletOrderHomePage::VQTabletOrderHomePage(QWidget* parent) : PageBase(parent) {
  setObjectName("VQTabletOrderHomePage");
  KitStyle::fill(this, KitStyle::Ink::primary);
  // The runs answer dialogs (the party size) and open pages; the buttons wait meanwhile.
  _start = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderHomePageStart"),
                                    .work = [this](GuardedRun& run) { return _startWork(run); },
                                    .mask = false});
  // An action apart from _start, because the passcode page calls back after the Start run has
  // already ended.
  _staff = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderHomePageStaffOrdering"),
                                    .work = [this](GuardedRun&) { return _staffOrdering(); },
                                    .mask = false});
  // The table's name is read from _pickedTable when the work starts, so _chooseTable() has to set
  // that field before it triggers this action.
  _picked = new GuardedAction(this, {.name = QStringLiteral("VQTabletOrderHomePageTable"),
                                     .work = [this](GuardedRun&) { return _tablePicked(_pickedTable); },
                                     .mask = false});
  shows({});
}

// Drops a gear tap whose delay is still running when the page goes away.
VQTabletOrderHomePage::~VQTabletOrderHomePage() { Debouncer::cancel(kGearTag); }

void VQTabletOrderHomePage::build() {
  // Each build starts from nothing. The old layout has to go first, since a QWidget that still has
  // a layout does not accept the new grid.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // build() runs again on every change of the language list, but the start sequence must run once
  // only. It is queued so that it begins after this first build has returned, with the progress
  // ring already in place.
  if (!_initStarted) {
    _initStarted = true;
    QPointer<VQTabletOrderHomePage> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
          if (!self) return;
          // The page is handed over as a parameter and not as a capture: parameters are copied
          // into the coroutine's frame, while captures would be gone with this temporary lambda at
          // the first wait.
          spawn([](QPointer<VQTabletOrderHomePage> page) -> QCoro::Task<> {
            co_await page->init();
            if (!page) co_return;
            // Set after a failed start as well, since init() returns early or catches the
            // exception itself. The guest then gets the Start button instead of an endless ring.
            page->_ready = true;
            page->build();
          }(self), self.data());
        },
        Qt::QueuedConnection);
  }
  const AppTheme theme = ThemeScope::current();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  // Background, content and gear share cell 0,0 and lie on top of each other. Later siblings are
  // painted above earlier ones, so the background must be created first and the gear last to stay
  // visible and take taps.
  grid->addWidget(new VqBackground(this), 0, 0);

  auto* content = new QWidget(this);
  content->setObjectName("VQTabletOrderHomePageContent");
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(wi(40), 0, wi(40), hi(30));
  column->setSpacing(0);
  column->addSpacing(int(ScreenUtil::screenHeight() / 4));
  auto* logo = new VqLogo(content);
  logo->setFixedSize(wi(130), hi(181));
  column->addWidget(logo, 0, Qt::AlignHCenter);
  column->addStretch(1);

  // Until init() has ended there is neither a Start button nor a language selector, so no order
  // can be started on a setting that is still being prepared.
  if (!_ready) {
    auto* ring = new SpinnerRing(
        content, [] { return wi(40); }, [] { return KitStyle::ink(KitStyle::Ink::onPrimary); }, [] { return wi(5); });
    ring->setObjectName("VQTabletOrderHomePageProgress");
    ring->setFixedSize(wi(60), wi(60));
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addSpacing(hi(160));
  } else {
    // The language selector drops its list over the Start button, so it stands in a slot of
    // its own above it: the list is a second row of the selector.
    auto* start = new Button({.key = "VQTabletOrderHomePageStart",
                              .height = hi(50),
                              .width = wi(300),
                              .onPressed = [this] { onStart(); },
                              .radius = ri(8),
                              .noBorder = true,
                              .elevation = 0,
                              .text = say("kiosk.startPage.start", "Start"),
                              .fontSize = spi(20),
                              .fontWeight = QFont::Bold,
                              .backgroundInk = KitStyle::Ink::cardFill,
                              .textInk = KitStyle::Ink::primary},
                             content);
    column->addWidget(start, 0, Qt::AlignHCenter);
    column->addSpacing(hi(16));
    auto* selector = new QWidget(content);
    selector->setObjectName("VQTabletOrderHomePageLanguage");
    selector->setFixedWidth(wi(300));
    auto* rows = new QVBoxLayout(selector);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* current = new QPushButton(selector);
    current->setObjectName("VQTabletOrderHomePageLanguageCurrent");
    KitStyle::flatButton(current);
    KitStyle::fill(current, KitStyle::Ink::primary);
    current->setAutoFillBackground(true);
    current->setFixedHeight(hi(50));
    auto* face = new QHBoxLayout(current);
    face->setContentsMargins(wi(16), 0, wi(16), 0);
    auto* globe = new QLabel(current);
    const QString globeFile = AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/language.png"));
    if (QFile::exists(globeFile)) globe->setPixmap(QPixmap(globeFile).scaled(wi(24), wi(24), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else globe->setFixedWidth(wi(24));
    face->addWidget(globe);
    face->addStretch(1);
    auto* name = new QLabel(VqLanguage::homeLanguageName(), current);
    name->setObjectName("VQTabletOrderHomePageLanguageName");
    name->setFont(KitStyle::boldFont(theme, spi(18)));
    KitStyle::inkText(name, KitStyle::Ink::onPrimary);
    face->addWidget(name);
    face->addStretch(1);
    auto* arrow = new IconLabel(AppIcons::arrowDropDown, spi(24), KitStyle::ink(KitStyle::Ink::onPrimary), current);
    arrow->setVisible(!_languageOpen);
    arrow->setFixedWidth(spi(24));
    face->addWidget(arrow);
    // The globe, name and arrow lie on top of the push button and would catch the taps meant for
    // it; letting the mouse through makes the whole face one button.
    for (QWidget* w : current->findChildren<QWidget*>()) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(current, &QPushButton::clicked, this, [this] {
      // The open state lives in the page and not in the selector, because build() replaces the
      // selector's widgets.
      _languageOpen = !_languageOpen;
      build();
    });
    rows->addWidget(current);
    if (_languageOpen) {
      // Captured by value below, so a tap selects the very name that the button shows.
      const QString other = VqLanguage::homeSecondLanguageName();
      auto* second = new Button({.key = "VQTabletOrderHomePageLanguageSecond",
                                 .height = hi(50),
                                 .width = wi(300),
                                 .onPressed = [this, other] { _selectedLanguage(other); },
                                 .noBorder = true,
                                 .elevation = 0,
                                 .text = other,
                                 .fontSize = spi(18),
                                 .backgroundInk = KitStyle::Ink::cardFill,
                                 .textInk = KitStyle::Ink::primary},
                                selector);
      rows->addWidget(second);
    }
    column->addWidget(selector, 0, Qt::AlignHCenter);
    // Keeps the height the same in both states, so that nothing jumps when the list opens: closed
    // it is 50 for the row plus 74, open it is two rows of 50 plus 24, 124 each time.
    column->addSpacing(_languageOpen ? hi(24) : hi(74));
  }

  auto* foot = new QHBoxLayout();
  foot->addStretch(1);
  auto* mark = new QLabel(content);
  const QString markFile = AssetPaths::path(kMarkPicture);
  if (QFile::exists(markFile)) mark->setPixmap(QPixmap(markFile).scaledToHeight(hi(24), Qt::SmoothTransformation));
  else mark->setPixmap(IconProvider::instance().glyph(AppIcons::brelmMark, spi(22), KitStyle::ink(KitStyle::Ink::onPrimary), devicePixelRatioF()));
  foot->addWidget(mark, 0, Qt::AlignVCenter);
  foot->addSpacing(wi(8));
  auto* powered = new QLabel(QStringLiteral("Powered By BrelmPOS"), content);
  powered->setObjectName("VQTabletOrderHomePagePoweredBy");
  powered->setFont(KitStyle::font(theme, spi(16), QFont::Medium));
  KitStyle::inkText(powered, KitStyle::Ink::onPrimary);
  foot->addWidget(powered, 0, Qt::AlignVCenter);
  foot->addStretch(1);
  column->addLayout(foot);
  grid->addWidget(content, 0, 0);

  auto* gear = new IconButton({.key = QStringLiteral("VQTabletOrderHomePageSetting"),
                               .svgPath = QStringLiteral("assets/icons/settings.svg"),
                               .size = spi(60),
                               .iconSize = spi(40),
                               .ink = KitStyle::Ink::onPrimary,
                               .onPressed = [this] { onGear(); }},
                              this);
  grid->addWidget(gear, 0, 0, Qt::AlignRight | Qt::AlignBottom);
}

// Prepares the tablet in a fixed order: program mode, store data, serving staff member, order
// setting. The staff member is searched in the fetched data, and the setting is stored last
// because it takes over that member's id. A std::exception on the way ends in one message to the
// user and does not leave this method.
QCoro::Task<> VQTabletOrderHomePage::init() {
  QPointer<VQTabletOrderHomePage> self(this);
  try {
    // The mode is written only when it differs. If it cannot be stored, the sequence stops before
    // anything is fetched.
    if (LocalStorage::posMode() != QLatin1String("tablet_order") && !LocalStorage::setPosMode(QStringLiteral("tablet_order")))
      throw std::runtime_error("the program mode could not be stored");
    // The theme is started and not waited for, so a slow theme does not hold up the store data.
    if (Providers::exists(QString::fromLatin1(ThemeService::kProviderName)))
      spawn(Providers::read<ThemeService>(QString::fromLatin1(ThemeService::kProviderName))->setThemeSetting(), nullptr);
    const bool loaded = co_await DataService::read()->getDataFromPos();
    if (!self || !loaded) co_return;  // the data service has said why
    const std::shared_ptr<const Data> data = DataService::storeData();
    if (!data) throw std::runtime_error("no store data after the fetch");
    const std::shared_ptr<TabletOrderMode> mode = _modeHolder();
    TabletOrderSetting setting = mode->state();
    std::optional<Staff> found;
    const bool staffMode = setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode);
    for (const Staff& member : data->staffs) {
      // In staff order mode the member is the one whose id the setting holds; without an id nobody
      // matches. In every other mode it is the member with the nickname "Self order". The first
      // match is taken.
      if (staffMode ? (setting.staffId && member.id == setting.staffId) : member.nickName == QLatin1String("Self order")) {
        found = member;
        break;
      }
    }
    co_await StaffService::read()->setStaff(found);
    if (!self) co_return;
    // _startWork() has no branch for the self order mode and would drop the tap, so that mode is
    // turned into the table-side one here.
    if (setting.mode == QLatin1String(TabletOrderSetting::selfOrderMode))
      setting.mode = QString::fromLatin1(TabletOrderSetting::tableSideMode);
    // The id follows the search, also when it found nobody. A stored id that is no longer among
    // the staff is thereby cleared, and Start then asks for a passcode.
    setting.staffId = found ? found->id : std::nullopt;
    co_await mode->setSetting(setting);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the branded home page could not be prepared:" << e.what();
    if (self) LoadingWidget::showMessage(say("tabletOrder.error.serverDown", kServerDown), 3000, LoadingWidget::Position::center);
  }
}

void VQTabletOrderHomePage::onStart() { _start->trigger(); }

// Chooses the road by the mode. Staff mode goes on directly or through the passcode page,
// table-side mode needs a table fixed in the setting, and other modes do nothing. The setting is
// copied at the start, so one run decides on one state.
QCoro::Task<ActionAnswer> VQTabletOrderHomePage::_startWork(GuardedRun&) {
  QPointer<VQTabletOrderHomePage> self(this);
  const TabletOrderSetting setting = _modeHolder()->state();
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return ActionAnswer::dropped();
  if (setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode)) {
    if (!setting.passwordProtection) {
      const std::shared_ptr<const Data> data = DataService::storeData();
      std::optional<Staff> serving;
      int matches = 0;
      if (data && setting.staffId)
        for (const Staff& member : data->staffs)
          if (member.id == setting.staffId) {
            serving = member;
            ++matches;
          }
      // Without password protection nobody enters a code, so the stored member's right to take
      // orders is checked here. No data, no single match or a missing right falls through to the
      // passcode page.
      if (matches == 1 && StaffService::hasPermission(serving, StaffPermission::takeOrder)) {
        co_return co_await _staffOrdering();
      }
    }
    // The code arrives through the callback long after this run has ended. The run therefore
    // counts as accepted once the page is open, and _startStaffOrdering() carries on from there.
    nav->pushRoute(TabletOrderRouter::passcode([self](QLineEdit* entry) {
      if (self) self->_startStaffOrdering(entry);
    }));
    co_return ActionAnswer::accepted();
  }
  // A guest at a fixed table is not asked for the party size here; the empty count is passed on to
  // the membership page if the table has no usable party.
  if (setting.mode == QLatin1String(TabletOrderSetting::tableSideMode)) {
    if (setting.userLockedTableSection && setting.userLockedTableSection->name &&
        !setting.userLockedTableSection->name->isEmpty())
      co_return co_await _orderByTable(*setting.userLockedTableSection->name, std::nullopt);
    nav->pushDialog(new VqHomeNotice(QStringLiteral("VqTabletOrderHomePageTableNotSetDialog"),
                                     say("tabletOrder.error.tableNotSet", "This tablet has no table yet. Please ask a server.")),
                    DialogOptions().named(QStringLiteral("VqTabletOrderHomePageTableNotSetDialog")).dismissible(false));
    co_return ActionAnswer::dropped();
  }
  co_return ActionAnswer::dropped();  // digital menu, and a mode the start sequence has not set yet
}

// Shared by the staff and settings entries. The field is emptied so that the next attempt does not
// begin with the refused digits, and the answer selects the text.
void VQTabletOrderHomePage::_passcodeRefused(QLineEdit* entry, SettingsAccessCode::Answer answer) {
  if (entry) entry->clear();
  LoadingWidget::showMessage(SettingsAccessCode::refusedText(answer), 3000, LoadingWidget::Position::top);
}

void VQTabletOrderHomePage::_startStaffOrdering(QLineEdit* entry) {
  if (!entry) return;
  // A staff code: counted with the settings code's wrong attempts, under the same lock.
  SettingsAccessCode::Answer answer = SettingsAccessCode::Answer::refused;
  try {
    const std::shared_ptr<const Data> data = DataService::storeData();
    // The code must belong to one member and that member must hold the right to take orders. An
    // unknown code, a missing right and missing store data all count as a refusal, as does an
    // exception during the check.
    answer = SettingsAccessCode::checkStaff(entry->text(), [&data](const QString& text) {
      return data && StaffService::hasPermission(staffByPasscode(*data, text), StaffPermission::takeOrder);
    });
  } catch (const std::exception&) {
    answer = SettingsAccessCode::Answer::refused;
  }
  if (answer != SettingsAccessCode::Answer::accepted) {
    _passcodeRefused(entry, answer);
    return;
  }
  _staff->trigger();
}

// Goes straight to the locked table, or opens the chooser when the lock is off or no table is
// stored with it. Both are needed: a stored table alone is ignored while lockTable is false.
QCoro::Task<ActionAnswer> VQTabletOrderHomePage::_staffOrdering() {
  QPointer<VQTabletOrderHomePage> self(this);
  LogService::info(QStringLiteral("start new table order -- Staff Ordering Mode"));
  const TabletOrderSetting setting = _modeHolder()->state();
  if (!setting.lockTable || !setting.lockedTableSection) {
    _chooseTable();
    co_return ActionAnswer::accepted();
  }
  const QString name = setting.lockedTableSection->name.value_or(QString());
  std::optional<qint64> guests;
  // The party size is asked only when there is no party to join. _orderByTable() looks the party
  // up again, so what counts is the table's state after the dialog, which may have stood open for
  // a while.
  if (!co_await containOrder(name)) {
    if (!self) co_return ActionAnswer::dropped();
    guests = co_await _askPartySize();
  }
  if (!self) co_return ActionAnswer::dropped();
  co_return co_await _orderByTable(name, guests);
}

// Opens the chooser with two callbacks, one for a picked table and one for going back. The second
// holds the navigator itself, so it can close the chooser without the page.
void VQTabletOrderHomePage::_chooseTable() {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  QPointer<VQTabletOrderHomePage> self(this);
  QPointer<Navigator> navigator(nav);
  nav->pushRoute(TabletOrderRouter::tablesThumbnail(
      std::make_shared<FloorSectionTable>(),
      [self](const FloorSectionTable& table) {
        if (!self) return;
        // The setting is read anew at the moment of the pick and only its selected table is
        // changed, so changes made while the chooser stood open are kept.
        TabletOrderSetting chosen = _modeHolder()->state();
        chosen.selectedTableSection = std::make_shared<FloorSectionTable>(table);
        // Storing the choice is not waited for. The order run does not depend on it, as it takes
        // the table's name from _pickedTable.
        spawn(_modeHolder()->setSetting(chosen), nullptr);
        self->_pickedTable = table.name.value_or(QString());
        // The chooser stays; what opens next opens above it.
        self->_picked->trigger();
      },
      [navigator] {
        if (navigator) navigator->pop(false);
      }));
}

// The name is taken by value and so lives in the coroutine's frame; a later change of _pickedTable
// does not alter a run under way. From here the steps are those of a locked table: ask for the
// size if needed, then order.
QCoro::Task<ActionAnswer> VQTabletOrderHomePage::_tablePicked(QString tableName) {
  QPointer<VQTabletOrderHomePage> self(this);
  std::optional<qint64> guests;
  if (!co_await containOrder(tableName)) {
    if (!self) co_return ActionAnswer::dropped();
    guests = co_await _askPartySize();
  }
  if (!self) co_return ActionAnswer::dropped();
  co_return co_await _orderByTable(tableName, guests);
}

// Gives nothing when there is no navigator or the dialog's answer holds no size. The callers do
// not stop on that; they go on with an unknown number of guests.
QCoro::Task<std::optional<qint64>> VQTabletOrderHomePage::_askPartySize() {
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return std::nullopt;
  const QVariant answer =
      co_await nav->showDialog(new UpdateNumOfGuest, DialogOptions().named(QStringLiteral("UpdateNumOfGuest")).dismissible(false));
  const std::optional<int> size = UpdateNumOfGuest::sizeOf(answer);
  if (!size) co_return std::nullopt;
  co_return qint64(*size);
}

// True also for a single party that has no order yet, since the test is _usable(). For the
// callers, true means that no party size has to be asked.
QCoro::Task<bool> VQTabletOrderHomePage::containOrder(QString tableName) {
  const QList<Party> parties = co_await PartyService::read()->getPartiesByTableName(tableName, PartyService::kDineIn);
  co_return _usable(parties);
}

// Ends in one of four ways: the membership page for a table without a usable party, the menu for
// an open order, a notice for an occupied table, or no change when the page is gone or the order
// could not be fetched. Dropped is answered wherever no new page was opened.
QCoro::Task<ActionAnswer> VQTabletOrderHomePage::_orderByTable(QString tableName, std::optional<qint64> guests) {
  QPointer<VQTabletOrderHomePage> self(this);
  const QList<Party> parties = co_await PartyService::read()->getPartiesByTableName(tableName, PartyService::kDineIn);
  if (!self) co_return ActionAnswer::dropped();
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return ActionAnswer::dropped();
  if (!_usable(parties)) {
    // Waited for before the page opens, so that the membership page does not start with the
    // previous guest still signed in.
    co_await CustomerService::read()->resetCustomer();
    if (!self) co_return ActionAnswer::dropped();
    nav->pushRoute(TabletOrderRouter::vqMembership(guests));
    co_return ActionAnswer::accepted();
  }
  // The reference points into the local list, which the coroutine keeps until it returns, so it
  // stays valid across the waits below.
  const Party& party = parties.first();
  Order::Ptr order;
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  // The guest is told that the table is taken: its order is held elsewhere, paid or void.
  const auto occupied = [](Navigator* to) {
    to->pushDialog(new VqHomeNotice(QStringLiteral("VQTabletOrderHomePageTableOccupiedDialog"),
                                    say("kiosk.tableOccupy", "This table is occupied. Please ask a server for help.")),
                   DialogOptions().named(QStringLiteral("VQTabletOrderHomePageTableOccupiedDialog")).dismissible(false));
  };
  // A party without an order skips the lock, leaves order null and ends at the occupied notice
  // below.
  if (!party.orders.isEmpty()) {
    bool heldElsewhere = false;
    try {
      order = co_await taking->subscribeToOrder(party.orders.first().orderID.value_or(QString()));
    } catch (const OrderNotHeld& e) {
      // Refused (not lost): another terminal holds the table's order; nothing is taken here, and
      // the guest is told that the table is taken (a refused lock shows nothing by itself).
      qCWarning(lcUi) << "tablet: the table's order is held elsewhere:" << e.what();
      // The refusal is only noted here and shown after the catch blocks, once it is certain that
      // the page still exists.
      heldElsewhere = !e.lost;
      if (e.lost) co_return ActionAnswer::dropped();  // the store client has said so
    } catch (const std::exception& e) {
      // The store client has said why; the page stays as it is.
      qCWarning(lcUi) << "tablet: the table's order could not be locked:" << e.what();
      co_return ActionAnswer::dropped();
    }
    if (!self) co_return ActionAnswer::dropped();
    if (heldElsewhere) {
      if (Navigator* to = Navigator::of(this)) occupied(to);
      co_return ActionAnswer::dropped();
    }
  }
  // Only the status "open" leads to the menu. An order with a member loads that member in the
  // background while the menu opens; without one, the reset is finished first.
  if (order && order->orderStatus == QLatin1String("open")) {
    // The member is the order's own: an order without one starts with nobody signed in, whoever
    // sat at the table before.
    if (order->customerID && !order->customerID->isEmpty())
      spawn(CustomerService::read()->setCustomerById(*order->customerID), nullptr);
    else
      co_await CustomerService::read()->resetCustomer();
    if (!self) co_return ActionAnswer::dropped();
    nav->pushRoute(RouteSettings::named(QStringLiteral("/vq-menu")));
    co_return ActionAnswer::accepted();
  }
  // Nothing to order on (a paid or void order, or a party without one): the lock is given back.
  if (order) {
    // Reached with an order in hand, for example a paid one that was locked above only to read its
    // status. Leaving is not waited for, so the notice appears at once.
    const std::shared_ptr<OrderSession> session = OrderSession::read();
    spawn(session->leaveShown(Road::back, true), session.get());
  }
  if (Navigator* to = Navigator::of(this)) occupied(to);
  co_return ActionAnswer::dropped();
}

void VQTabletOrderHomePage::onGear() {
  QPointer<VQTabletOrderHomePage> self(this);
  // A burst of taps opens one passcode page instead of several on top of each other. The page is
  // checked again after the delay and once more when the code comes in.
  Debouncer::debounce(kGearTag, kGearDebounceMs, this, [self] {
    if (!self) return;
    if (Navigator* nav = Navigator::of(self)) nav->pushRoute(TabletOrderRouter::passcode([self](QLineEdit* entry) {
      if (self) self->_navigateToSettingPage(entry);
    }));
  });
}

void VQTabletOrderHomePage::_navigateToSettingPage(QLineEdit* entry) {
  Navigator* nav = Navigator::of(this);
  if (!nav || !entry) return;
  // The guest terminals' settings code, or a staff member's own code with the settings right;
  // five refused codes in a row lock the entry for a minute, as on the standard tablet.
  SettingsAccessCode::Answer answer = SettingsAccessCode::Answer::refused;
  try {
    const std::shared_ptr<const Data> data = DataService::storeData();
    // A member's own code needs the terminal settings right here; the right to take orders, which
    // is enough for staff ordering, does not open this page.
    answer = SettingsAccessCode::check(entry->text(), [&data](const QString& text) {
      return data && StaffService::hasPermission(staffByPasscode(*data, text), StaffPermission::terminalSetting);
    });
  } catch (const std::exception&) {
    answer = SettingsAccessCode::Answer::refused;
  }
  if (answer == SettingsAccessCode::Answer::accepted) {
    // Emptied before the settings open, so the accepted code does not stay behind in the field.
    entry->clear();
    nav->pushRoute(RouteSettings::named(QStringLiteral("/vq-setting")));
    return;
  }
  _passcodeRefused(entry, answer);
}

// The page's texts are looked up while it is built, so the new language shows only after a
// rebuild. The list is closed first, because build() draws it from _languageOpen.
void VQTabletOrderHomePage::_selectedLanguage(const QString& name) {
  VqLanguage::select(name);
  _languageOpen = false;
  build();
}

}  // namespace tablet
