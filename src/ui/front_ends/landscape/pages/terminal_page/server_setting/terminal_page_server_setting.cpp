/*
 * Builds the server tab: the local server address with a shortcut to localhost, the store event
 * key and the log upload on the left, and a note on the right. Edits go straight into
 * PosTerminalSettings, with no save step on this page. The constructor makes the widgets once, and
 * _refresh then sets their texts, fonts and colours, again on each call from the screen watch. The
 * address row is the exception: it is made anew when the address is changed by the shortcut
 * instead of by typing.
 */
#include "ui/front_ends/landscape/pages/terminal_page/server_setting/terminal_page_server_setting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/http/log/log_service.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

namespace landscape {

namespace {

QString _serverText(const char* key) { return i18n(QStringLiteral("pos.terminalSettingPage.serverSetting.") + key); }

// Replaces the whole server setting with one built from this address alone.
void _setLocalServer(const QString& address) {
  PosTerminalSettings::read()->setServerSetting(PosTerminalServerSetting{address});
}

}  // namespace

TerminalPageServerSetting::TerminalPageServerSetting(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageServerSetting");
  auto* left = new TerminalPageContentLeftPart("TerminalPageServerSettingLeft");
  auto* right = new TerminalPageContentRightPart("TerminalPageServerSettingRight");

  // The address row has a container of its own so that a remade row lands in the same place, above
  // the localhost link.
  auto* slot = new QWidget;
  slot->setObjectName("LocalServerSlot");
  _serverSlot = new QVBoxLayout(slot);
  _serverSlot->setContentsMargins(0, 0, 0, 0);
  left->add(slot);
  _makeLocalServerRow();

  auto* linkRow = new QWidget;
  linkRow->setFixedWidth(TerminalPageSettingRow::rowWidth());
  auto* link = new QHBoxLayout(linkRow);
  link->setContentsMargins(wi(20), 0, wi(20), 0);
  link->addStretch(1);
  _localhost = new QPushButton("Set server to localhost", linkRow);
  _localhost->setObjectName("SetServerToLocalhost");
  _localhost->setFlat(true);
  _localhost->setFocusPolicy(Qt::NoFocus);
  _localhost->setCursor(Qt::PointingHandCursor);
  link->addWidget(_localhost);
  left->add(linkRow);
  connect(_localhost, &QPushButton::clicked, this, [this] {
    // The address is stored first because the new row reads its text from the held setting.
    // Without a new row the field would go on showing the old address, since _refresh changes only
    // its title.
    _setLocalServer(QStringLiteral("127.0.0.1"));
    ++_keyVersion;
    _makeLocalServerRow();
  });

  // No value is passed in, so the field starts empty even when a key is held; the placeholder set
  // in _refresh tells the user whether there is one.
  _eventKey = new TerminalPageTextInput({.key = "StoreEventKey",
                                         .title = _serverText("storeEventKey"),
                                         .onChanged = [](const QString& key) { PosTerminalSettings::read()->setStoreEventKey(key); },
                                         .secret = true});
  left->add(_eventKey);

  auto* gap = new QWidget;
  gap->setFixedHeight(hi(110));
  left->add(gap);
  auto* uploadRow = new QWidget;
  uploadRow->setFixedWidth(TerminalPageSettingRow::rowWidth());
  auto* upload = new QHBoxLayout(uploadRow);
  upload->setContentsMargins(0, 0, 0, 0);
  _upload = new QPushButton("Upload Logs", uploadRow);
  _upload->setObjectName("UploadLogs");
  _upload->setFocusPolicy(Qt::NoFocus);
  upload->addStretch(1);
  upload->addWidget(_upload);
  upload->addStretch(1);
  left->add(uploadRow);
  connect(_upload, &QPushButton::clicked, this, [this] { spawn(uploadLogs(), this); });

  _note = new QLabel;
  _note->setObjectName("ServerSettingAlertNote");
  _note->setWordWrap(true);
  KitStyle::inkText(_note, KitStyle::Ink::text);
  right->add(_note);

  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(terminalPageTwoColumns("TerminalPageServerSettingColumns", left, right));
  // Watching the settings provider lets the key's placeholder follow a key that has just been
  // entered.
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName}}, [this] { _refresh(); }, [this] { _refresh(); });
  _refresh();
}

void TerminalPageServerSetting::_makeLocalServerRow() {
  // A new key: the row starts afresh with the held address.
  delete _localServer;
  // The version in the key gives every remade row a different name: localServer_1 after
  // localServer_0, for instance.
  _localServer = new TerminalPageTextInput(
      {.key = "localServer_" + QString::number(_keyVersion),
       .title = _serverText("localServer"),
       .value = PosTerminalSettings::read()->state().serverSetting.localServer,
       .onChanged = [](const QString& address) { _setLocalServer(address); }});
  _serverSlot->addWidget(_localServer);
}

// Needs both inputs to exist, so the constructor calls it last. It leaves their text alone, which
// keeps a refresh during typing from overwriting the user's input.
void TerminalPageServerSetting::_refresh() {
  const AppTheme theme = ThemeScope::current();
  _localServer->setTitle(_serverText("localServer"));
  _eventKey->setTitle(_serverText("storeEventKey"));
  const bool entered = PosTerminalSettings::read()->enteredStoreEventKey().has_value();
  // The condition covers the whole `||`: a key entered in the settings or one already stored gives
  // the "stored" placeholder, and only when both are absent does the "missing" one appear.
  _eventKey->field()->setPlaceholderText(entered || !StoreEventCipher::storedKey().isEmpty() ? _serverText("storeEventKeyStored")
                                                                                             : _serverText("storeEventKeyMissing"));
  _localhost->setFont(KitStyle::font(theme, spi(30)));
  KitStyle::flatTextButton(_localhost, KitStyle::Ink::primary);
  // A quarter of the screen's width, so 480 on a screen 1920 wide.
  _upload->setFixedSize(int(ScreenUtil::screenWidth() / 4), hi(110));
  _upload->setFont(KitStyle::font(theme, spi(30)));
  KitStyle::frame(_upload, {.fill = KitStyle::Ink::primary, .radius = ri(10), .text = KitStyle::Ink::onPrimary});
  _note->setText(_serverText("alertNote"));
  _note->setFont(KitStyle::font(theme, spi(25)));
  _note->setFixedWidth(TerminalPageSettingRow::rowWidth());
  _note->setContentsMargins(wi(20), hi(10), wi(20), hi(10));
}

// Uploads the logs and then shows one alert with the outcome. A false result and a thrown
// std::exception end in the same failure alert, so the user is told either way.
QCoro::Task<> TerminalPageServerSetting::uploadLogs() {
  // The page can be closed while the upload is running. The guarded pointer turns null in that
  // case, and the coroutine ends before it uses `this` as the alert's parent.
  QPointer<TerminalPageServerSetting> self(this);
  bool uploaded = false;
  try {
    uploaded = co_await LogService::upload();
  } catch (const std::exception&) {
    uploaded = false;
  }
  if (!self) co_return;
  // Named locals live in the coroutine's frame, so the texts last until the awaited alert has
  // finished.
  const QString uploadedText = QStringLiteral("Logs Uploaded!");
  const QString failedText = QStringLiteral("Upload Failed.");
  if (uploaded) co_await SuccessfulAlert::show(this, uploadedText);
  else co_await FailedAlert::show(this, failedText);
}

}  // namespace landscape
