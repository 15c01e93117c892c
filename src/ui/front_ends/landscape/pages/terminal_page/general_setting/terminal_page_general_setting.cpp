/*
 * Builds the five sections of the General tab and lays them out in two columns. The sections share
 * the general setting held by PosTerminalSettings and keep no copy of it between calls. An edit
 * runs from a row's change callback to a freshly read state, a copy with one field changed, and
 * the setter for that section. In the other direction, a followed change to the settings runs the
 * section's _refresh, which pushes titles and held values back into the rows. The General section
 * departs from this: its rows get their values in the constructor, and its _refresh renews the
 * titles and the branch name.
 */
#include "ui/front_ends/landscape/pages/terminal_page/general_setting/terminal_page_general_setting.h"

#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/translations.h"

namespace landscape {

namespace {

// The key is the part after the common prefix, so "order.title" looks up
// "pos.terminalSettingPage.generalSetting.order.title".
QString _generalText(const QString& key) { return i18n("pos.terminalSettingPage.generalSetting." + key); }
std::shared_ptr<PosTerminalSettings> _generalSettings() { return PosTerminalSettings::read(); }
// Hands out a reference, not a copy, and the pointer read here is released on return, so the
// result does not keep the settings alive. The _refresh methods that need several fields copy
// their part first.
const PosTerminalGeneralSetting& _generalHeld() { return _generalSettings()->state().generalSetting; }

// Passing the section to the layout's constructor installs the column as that section's layout.
// With margins and spacing at zero, the height of a section comes from its rows alone.
QVBoxLayout* _generalColumn(QWidget* section) {
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

// The refresh closures given here capture a bare this, so they may run only while the section
// exists. The section itself is passed along as the first argument to follow.
void _followGeneral(QWidget* section, std::function<void()> refresh) {
  ScreenWatch::follow(section, {.holders = {PosTerminalSettings::providerName}}, std::move(refresh), [] {});
}

}  // namespace

TerminalPageGeneralSetting::TerminalPageGeneralSetting(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageGeneralSetting");
  auto* left = new TerminalPageContentLeftPart("TerminalPageGeneralSettingLeft");
  left->add(new TerminalPageGeneralSettingGeneral);
  left->add(new TerminalPageGeneralSettingOrder);
  auto* right = new TerminalPageContentRightPart("TerminalPageGeneralSettingRight");
  right->add(new TerminalPageGeneralSettingNotification);
  right->add(new TerminalPageGeneralSettingOther);
  right->add(new TerminalPageGeneralSettingHome);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(terminalPageTwoColumns("TerminalPageGeneralSettingColumns", left, right));
}

// ---- General ----

TerminalPageGeneralSettingGeneral::TerminalPageGeneralSettingGeneral(QWidget* parent) : QWidget(parent) {
  // The other sections create bare rows and let _refresh fill them. This one passes titles and
  // values straight to the rows, which is why the constructor ends without a call to _refresh.
  setObjectName("TerminalPageGeneralSettingGeneral");
  auto* column = _generalColumn(this);
  const PosTerminalGeneralSettingGeneral& general = _generalHeld().general;
  _title = new TerminalPageSettingTitle(_generalText("general.title"), this);
  column->addWidget(_title);
  _branch = new TerminalPageTextInput({.key = "GeneralBranchName",
                                       .title = _generalText("general.branchName"),
                                       .value = general.branchName,
                                       .readOnly = true},
                                      this);
  column->addWidget(_branch);
  _terminal = new TerminalPageTextInput({.key = "GeneralTerminalName",
                                         .title = _generalText("general.terminalName"),
                                         .value = general.terminalName,
                                         .onChanged =
                                             [](const QString& name) {
                                               // The state is read again when the edit arrives,
                                               // instead of using the section seen at construction.
                                               // terminalName and googleAPIKey sit in the same
                                               // struct, so a write from an old copy would undo a
                                               // change made to the other since the tab opened.
                                               const auto s = _generalSettings();
                                               s->setGeneralSettingGeneral(s->state().generalSetting.general.copyWith(
                                                   [&](PosTerminalGeneralSettingGeneral& g) { g.terminalName = name; }));
                                             }},
                                        this);
  column->addWidget(_terminal);
  // The device id comes from LocalStorage and not from the followed settings, so a settings change
  // says nothing about it, and _refresh renews just its title.
  _device = new TerminalPageTextInput({.key = "GeneralDeviceId",
                                       .title = _generalText("general.deviceId"),
                                       .value = LocalStorage::deviceId(),
                                       .readOnly = true},
                                      this);
  column->addWidget(_device);
  _googleKey = new TerminalPageTextInput({.key = "googleAPIKey",
                                          .title = _generalText("general.googleAPIKey"),
                                          .value = general.googleAPIKey,
                                          .onChanged =
                                              [](const QString& key) {
                                                // Same pattern as the terminal name: start from the
                                                // section as held now and replace one field, so that
                                                // the branch and terminal names are carried over
                                                // unchanged.
                                                const auto s = _generalSettings();
                                                s->setGeneralSettingGeneral(s->state().generalSetting.general.copyWith(
                                                    [&](PosTerminalGeneralSettingGeneral& g) { g.googleAPIKey = key; }));
                                              },
                                          .secret = true},
                                         this);
  column->addWidget(_googleKey);
  _followGeneral(this, [this] { _refresh(); });
}

// The two editable rows get new titles but no new text, since resetting them here could replace
// what the user is typing. It follows that a terminal name or API key changed elsewhere is not
// pushed into rows that are already open.
void TerminalPageGeneralSettingGeneral::_refresh() {
  _title->setTitle(_generalText("general.title"));
  _branch->setTitle(_generalText("general.branchName"));
  // The branch name is filled in by the page after it opened; the read-only row follows it.
  _branch->resetText(_generalHeld().general.branchName);
  _terminal->setTitle(_generalText("general.terminalName"));
  _device->setTitle(_generalText("general.deviceId"));
  _googleKey->setTitle(_generalText("general.googleAPIKey"));
}

// ---- Order ----

TerminalPageGeneralSettingOrder::TerminalPageGeneralSettingOrder(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageGeneralSettingOrder");
  auto* column = _generalColumn(this);
  // The title stays empty until the _refresh at the end of the constructor sets it. The rows below
  // likewise start with nothing but their key.
  _title = new TerminalPageSettingTitle(QString(), this);
  column->addWidget(_title);
  _sendTime = new TerminalPageSwitch({.key = "OrderShowSendTime"}, this);
  column->addWidget(_sendTime);
  _combinedSplits = new TerminalPageSwitch({.key = "OrderShowCombinedSplits"}, this);
  column->addWidget(_combinedSplits);
  _followGeneral(this, [this] { _refresh(); });
  // Fills the rows at once, so the section has its titles and values without waiting for a
  // settings change. It has to come after the rows are created, because _refresh uses them without
  // a null check.
  _refresh();
}

void TerminalPageGeneralSettingOrder::_refresh() {
  // Taken by value, so the rows below are filled from one and the same snapshot.
  const PosTerminalGeneralSettingOrder order = _generalHeld().order;
  // Captures nothing and is copied into each row's callback, so it stays usable long after this
  // call has returned. The state is read inside it, at the time of the click: with showSendTime
  // off and showCombinedSplits on, switching the first on writes both as on.
  const auto write = [](std::function<void(PosTerminalGeneralSettingOrder&)> change) {
    const auto s = _generalSettings();
    s->setGeneralSettingOrder(s->state().generalSetting.order.copyWith(change));
  };
  _title->setTitle(_generalText("order.title"));
  // update takes the whole description of the row, so the key is repeated with the same text the
  // constructor used.
  _sendTime->update({.key = "OrderShowSendTime",
                     .title = _generalText("order.showSendTime"),
                     .value = order.showSendTime,
                     .onChanged = [write](bool on) { write([on](PosTerminalGeneralSettingOrder& o) { o.showSendTime = on; }); }});
  _combinedSplits->update(
      {.key = "OrderShowCombinedSplits",
       .title = _generalText("order.showCombinedSplits"),
       .value = order.showCombinedSplits,
       .onChanged = [write](bool on) { write([on](PosTerminalGeneralSettingOrder& o) { o.showCombinedSplits = on; }); }});
}

// ---- Notification ----

TerminalPageGeneralSettingNotification::TerminalPageGeneralSettingNotification(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageGeneralSettingNotification");
  auto* column = _generalColumn(this);
  _title = new TerminalPageSettingTitle(QString(), this);
  column->addWidget(_title);
  _sound = new TerminalPageSwitch({.key = "NotificationSound"}, this);
  column->addWidget(_sound);
  _continuous = new TerminalPageSwitch({.key = "NotificationContinuousSound"}, this);
  column->addWidget(_continuous);
  _playCount = new TerminalPageDropdown({.key = "NotificationPlayCount"}, this);
  column->addWidget(_playCount);
  _followGeneral(this, [this] { _refresh(); });
  _refresh();
}

void TerminalPageGeneralSettingNotification::_refresh() {
  // A snapshot for display and for the visibility rules below; the callbacks do not use it and
  // read the state anew.
  const PosTerminalGeneralSettingNotification n = _generalHeld().notification;
  const auto write = [](std::function<void(PosTerminalGeneralSettingNotification&)> change) {
    const auto s = _generalSettings();
    s->setGeneralSettingNotification(s->state().generalSetting.notification.copyWith(change));
  };
  _title->setTitle(_generalText("notification.title"));
  _sound->update({.key = "NotificationSound",
                  .title = _generalText("notification.notificationSound"),
                  .value = n.notificationSound,
                  .onChanged = [write](bool on) {
                    write([on](PosTerminalGeneralSettingNotification& x) { x.notificationSound = on; });
                  }});
  _continuous->update({.key = "NotificationContinuousSound",
                       .title = _generalText("notification.continuousSound"),
                       .value = n.continuousSound,
                       .onChanged = [write](bool on) {
                         write([on](PosTerminalGeneralSettingNotification& x) { x.continuousSound = on; });
                       }});
  // The choices are qint64 variants and the pick is read back with toLongLong, so the count never
  // passes through text. A variant that holds no number would give 0, which lies outside the 1 to
  // 5 offered.
  _playCount->update({.key = "NotificationPlayCount",
                      .title = _generalText("notification.notificationPlayCount"),
                      .items = {qint64(1), qint64(2), qint64(3), qint64(4), qint64(5)},
                      .value = n.notificationPlayCount,
                      .onChanged = [write](const QVariant& count) {
                        const qint64 c = count.toLongLong();
                        write([c](PosTerminalGeneralSettingNotification& x) { x.notificationPlayCount = c; });
                      }});
  // With sound on and continuous off, both rows show; with both on, the play count hides; with
  // sound off, both hide whatever the continuous flag says. Hiding writes nothing, so the hidden
  // values return when the sound is switched on again. The rows already have this section as
  // parent, so setVisible(true) does not open them as separate windows.
  _continuous->setVisible(n.notificationSound);
  _playCount->setVisible(n.notificationSound && !n.continuousSound);
}

// ---- Other ----

TerminalPageGeneralSettingOther::TerminalPageGeneralSettingOther(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageGeneralSettingOther");
  auto* column = _generalColumn(this);
  _title = new TerminalPageSettingTitle(QString(), this);
  column->addWidget(_title);
  _destination = new TerminalPageDropdown({.key = "OtherDestinationAfterOrder"}, this);
  column->addWidget(_destination);
  _stay = new TerminalPageSwitch({.key = "OtherNavigationAfterSend"}, this);
  column->addWidget(_stay);
  _followGeneral(this, [this] { _refresh(); });
  // Needed for the first display: the dropdown has no choices until _refresh hands them over.
  _refresh();
}

void TerminalPageGeneralSettingOther::_refresh() {
  const PosTerminalGeneralSettingOther other = _generalHeld().other;
  const auto write = [](std::function<void(PosTerminalGeneralSettingOther&)> change) {
    const auto s = _generalSettings();
    s->setGeneralSettingOther(s->state().generalSetting.other.copyWith(change));
  };
  _title->setTitle(_generalText("other.title"));
  // The strings shown as choices are also what gets stored in destinationAfterOrder. They are
  // fixed text and not looked up, so rewording one changes the stored value and leaves older
  // settings without a matching choice.
  _destination->update({.key = "OtherDestinationAfterOrder",
                        .title = _generalText("other.destinationAfterOrder"),
                        .items = {QStringLiteral("New Order"), QStringLiteral("Home"), QStringLiteral("Previous Page")},
                        .value = other.destinationAfterOrder,
                        .onChanged = [write](const QVariant& d) {
                          const QString destination = d.toString();
                          write([destination](PosTerminalGeneralSettingOther& o) { o.destinationAfterOrder = destination; });
                        }});
  // The off text is the held destination itself: with "Home" chosen, the switch reads "Home" when
  // off. A new destination therefore has to refresh this row too, which is why both rows are
  // updated in the same pass.
  _stay->update({.key = "OtherNavigationAfterSend",
                 .title = _generalText("other.navigationAfterSend"),
                 .value = other.stayOnOrderAfterSend,
                 .onChanged = [write](bool on) { write([on](PosTerminalGeneralSettingOther& o) { o.stayOnOrderAfterSend = on; }); },
                 .onText = _generalText("other.stayOnOrder"),
                 .offText = other.destinationAfterOrder});
}

// ---- Home ----

TerminalPageGeneralSettingHome::TerminalPageGeneralSettingHome(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageGeneralSettingHome");
  auto* column = _generalColumn(this);
  _title = new TerminalPageSettingTitle(QString(), this);
  column->addWidget(_title);
  _autoLogout = new TerminalPageSwitch({.key = "HomeAutoLogout"}, this);
  column->addWidget(_autoLogout);
  _followGeneral(this, [this] { _refresh(); });
  _refresh();
}

void TerminalPageGeneralSettingHome::_refresh() {
  _title->setTitle(_generalText("home.title"));
  // Unlike the other sections, this write builds the home part from scratch instead of copying the
  // held one. Any field of that struct other than autoLogout would fall back to its default on
  // each toggle, so a second setting here would need the copyWith pattern.
  _autoLogout->update({.key = "HomeAutoLogout",
                       .title = _generalText("home.autoLogout"),
                       .value = _generalHeld().home.autoLogout,
                       .onChanged = [](bool on) { _generalSettings()->setGeneralSettingHome(PosTerminalGeneralSettingHome{.autoLogout = on}); }});
}

}  // namespace landscape
