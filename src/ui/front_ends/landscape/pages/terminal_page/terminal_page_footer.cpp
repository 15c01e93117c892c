/*
 * Draws the bar with its three buttons and runs their actions on the held terminal settings. Save
 * is split over two guarded runs: the outer one checks the record and shows the alerts, the inner
 * one does the rename and the storing under the mask. The inner run leaves its reason for failing
 * in _saveFailure, which the outer run reads once the inner one has ended. The buttons are thrown
 * away and made anew on each rebuild, while the guards live as long as the footer and are attached
 * to the new buttons. Coroutines that use the footer after a wait check first that it still
 * exists.
 */
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page_footer.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/staff_service/staff_service.h"
#include "services/theme_service/pos_theme_service.h"
#include "services/store/data/data_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// An absent value and an empty one count the same. Spaces are not trimmed, so " " counts as filled
// in.
bool _footerEmpty(const std::optional<QString>& text) { return !text || text->isEmpty(); }

// Opens a status alert on the page's navigator and completes when it has closed.
QCoro::Task<> _footerAlert(QPointer<QWidget> context, const StatusAlertStyle& style, QString message,
                           bool barrierDismissible) {
  // Without a footer or a navigator there is nowhere to show the alert, and the caller simply goes
  // on.
  Navigator* nav = context ? Navigator::rootOf(context) : nullptr;
  if (!nav) co_return;
  const int screenWidth = nav->window() ? nav->window()->width() : nav->width();
  DialogOptions options;
  options.name = style.objectName;
  options.barrierDismissible = barrierDismissible;
  auto* view = new StatusAlertView(style, message, screenWidth);
  co_await nav->showDialog(view, options);
}

}  // namespace

TerminalPageFooter::TerminalPageFooter(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageFooter");
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  // This run lasts from the press until the closing alert has gone, so it goes without a mask; the
  // mask belongs to the inner run, which has no dialogs of its own.
  _saveAsk = new GuardedAction(this, {.name = QStringLiteral("TerminalPageSaveAsk"),
                                      .work = [this](GuardedRun&) { return _checkAndSave(); },
                                      .mask = false});
  _saveRun = new GuardedAction(this, {.name = QStringLiteral("TerminalPageSaveRun"),
                                      .work = [this](GuardedRun&) { return _renameAndSave(); }});
  // Reload POS: one reload at a time under its own mask, then home.
  _reloadRun = new GuardedAction(this, {.name = QStringLiteral("TerminalPageReloadRun"),
                                        .work = [this](GuardedRun&) { return _reloadAll(); },
                                        .mask = false});
  ScreenWatch::follow(this, {}, [this] { _build(); });
  // Comes after the three guards are made, because _build attaches the new buttons to them.
  _build();
}

QString TerminalPageFooter::missingIpText() { return i18n("pos.terminalSettings.missingIp"); }
QString TerminalPageFooter::missingSerialText() { return i18n("pos.terminalSettings.missingSerial"); }
QString TerminalPageFooter::missingLocalServerText() { return i18n("pos.terminalSettings.missingLocalServer"); }
QString TerminalPageFooter::localServerNotAnAddressText() { return i18n("pos.terminalSettings.localServerNotAnAddress"); }
QString TerminalPageFooter::badEventKeyText() { return i18n("pos.terminalSettings.badEventKey"); }
QString TerminalPageFooter::notStoredText() { return i18n("pos.terminalSettings.notStored"); }
QString TerminalPageFooter::mappingNotSavedText() { return i18n("pos.terminalSettings.mappingNotSaved"); }
QString TerminalPageFooter::savedText() { return i18n("pos.terminalSettings.saved"); }

// Runs once from the constructor and again from the ScreenWatch callback, so it has to clear the
// earlier row first. On the first run the three pointers are null and the deletes do nothing.
// Deleting a button takes its item out of the layout; the loop then removes what is left, the
// stretch and the spacer, which would otherwise pile up with each rebuild.
void TerminalPageFooter::_build() {
  delete _reload;
  delete _cancel;
  delete _save;
  auto* row = static_cast<QHBoxLayout*>(layout());
  while (QLayoutItem* item = row->takeAt(0)) delete item;
  setFixedHeight(hi(kHeight));
  // The margins leave exactly the button height: 200 - 25 - 25 = 150, before scaling.
  row->setContentsMargins(wi(40), hi(25), wi(40), hi(25));
  const int font = spi(34);
  QPointer<TerminalPageFooter> self(this);
  // The empty handler is intended: the press reaches the action through the guard attached below,
  // and a handler here as well would start it outside the guard. Save is wired the same way.
  _reload = DialogParts::button(this, "TerminalPageReloadPOS", i18n("reloadPOS"), font, QFont::Bold,
                                DialogParts::outlined(ri(10)), {});
  _reloadRun->attach(_reload);
  _cancel = DialogParts::button(this, "TerminalPageCancel", i18n("cancel"), font, QFont::Bold,
                                DialogParts::outlined(ri(10)), [self] {
                                  if (self) self->cancel();
                                });
  _save = DialogParts::button(this, "TerminalPageSave", i18n("save"), font, QFont::Bold, DialogParts::filled(ri(10)),
                              {});
  _saveAsk->attach(_save);
  for (QPushButton* b : {_reload, _cancel, _save}) b->setFixedSize(wi(kButtonWidth), hi(kButtonHeight));
  row->addWidget(_reload);
  row->addStretch(1);
  row->addWidget(_cancel);
  row->addSpacing(wi(30));
  row->addWidget(_save);
}

void TerminalPageFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), KitStyle::ink(KitStyle::Ink::cardFill));
  // The shadow above the bar: the theme's shadow a little deeper, fading out.
  QColor top = KitStyle::ink(KitStyle::Ink::shadow);
  // Integer arithmetic, capped at the highest alpha: 40 becomes 50, while 220 would give 275 and
  // becomes 255.
  top.setAlpha(std::min(255, top.alpha() * 5 / 4));
  // The same colour with no opacity, so the gradient changes only in strength and not in hue.
  QColor clear = top;
  clear.setAlpha(0);
  QLinearGradient shade(0, 0, 0, 8);
  shade.setColorAt(0, top);
  shade.setColorAt(1, clear);
  p.fillRect(QRect(0, 0, width(), 8), shade);
}

// The type decides which fields must be filled. Where both are needed the address is checked
// first, so with both missing the address message is the one returned. A type not listed here
// passes without a check.
std::optional<QString> TerminalPageFooter::checkPaymentSetting(const PosTerminalPaymentSetting& payment) {
  const QString& type = payment.terminalType;
  if (type == "pax" || type == "dejavoo") {
    if (_footerEmpty(payment.ipAddress)) return missingIpText();
  } else if (type == "cardconnect") {
    if (_footerEmpty(payment.hardwareSerialNumber)) return missingSerialText();
  } else if (type == "adyenTerminal") {
    if (_footerEmpty(payment.ipAddress)) return missingIpText();
    if (_footerEmpty(payment.hardwareSerialNumber)) return missingSerialText();
  }
  return std::nullopt;
}

std::optional<QString> TerminalPageFooter::checkLocalServer(const PosTerminalServerSetting& server) {
  // Goes first because the next line dereferences the optional.
  if (_footerEmpty(server.localServer)) return missingLocalServerText();
  if (!StringExtension::isIpAddress(*server.localServer)) return localServerNotAnAddressText();
  return std::nullopt;
}

std::optional<QString> TerminalPageFooter::checkStoreEventKey(const std::optional<QString>& entered) {
  // An absent value means that no key was entered, which is no reason to refuse the save.
  if (!entered) return std::nullopt;
  if (!StoreEventCipher::isValidKey(*entered)) return badEventKeyText();
  return std::nullopt;
}

bool TerminalPageFooter::hasTerminalName(const PosTerminalSetting& setting) {
  return !_footerEmpty(setting.generalSetting.general.terminalName);
}

// The message is taken by value, so the coroutine keeps its own copy while the alert is open.
QCoro::Task<> TerminalPageFooter::_showFailedAlert(QString message) {
  const QPointer<QWidget> context(this);
  co_await _footerAlert(context, FailedAlert::style(), message, true);
}

// Needs a setting that hasTerminalName accepted, since the name is dereferenced unchecked. True
// means the save may go on: either the stored record already has this name and no request is sent,
// or the store server took the new one. With "Front 1" stored, "Front 1" returns at once and
// "Front 2" is sent.
QCoro::Task<bool> TerminalPageFooter::_checkTerminalName(PosTerminalSetting setting) {
  const QString name = *setting.generalSetting.general.terminalName;
  std::optional<PosTerminalSetting> stored;
  try {
    stored = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "terminal settings: the stored record does not read:" << e.what();
  }
  // When the stored record is absent or could not be read, the name counts as changed and is sent.
  if (stored && stored->generalSetting.general.terminalName == name) co_return true;
  try {
    const std::shared_ptr<TerminalService> terminal = TerminalService::read();
    const bool renamed = co_await terminal->setTerminalName(name);
    co_return renamed;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "terminal settings: the rename failed:" << e.what();
    co_return false;
  }
}

// Goes through the same guard as the button, so a call from code and a press cannot run side by
// side.
QCoro::Task<> TerminalPageFooter::onSave() { co_await _saveAsk->run(); }

QCoro::Task<ActionAnswer> TerminalPageFooter::_checkAndSave() {
  QPointer<TerminalPageFooter> self(this);
  // What was typed just before the press belongs to this save.
  TerminalPageTextInput::flushAll();
  const std::shared_ptr<PosTerminalSettings> settings = PosTerminalSettings::read();
  // Read after the flush, or the last typed text would be missing from the checks.
  const PosTerminalSetting record = settings->state();
  std::optional<QString> refused;
  if (!hasTerminalName(record)) refused = i18n("pos.terminalSettingPage.generalSetting.missingTerminalName");
  // Each check runs only while nothing has been refused, so the first message is kept and the user
  // sees one at a time.
  if (!refused) refused = checkPaymentSetting(record.paymentSetting);
  if (!refused) refused = checkLocalServer(record.serverSetting);
  if (!refused) refused = checkStoreEventKey(settings->enteredStoreEventKey());
  if (refused) {
    co_await _showFailedAlert(*refused);
    co_return ActionAnswer::dropped();
  }
  // Clears the reason left by an earlier attempt, which would otherwise be shown for this one.
  _saveFailure.reset();
  const ActionEnd saved = co_await _saveRun->run();
  if (!self) co_return ActionAnswer::dropped();
  if (saved != ActionEnd::accepted) {
    // The reason is empty when the rename was what failed; the page then stays open without a
    // second alert.
    if (_saveFailure) co_await _showFailedAlert(*_saveFailure);
    co_return ActionAnswer::dropped();
  }
  // Taken before the alert, because the footer may be gone when it closes while the navigator is
  // still needed for going home.
  QPointer<Navigator> nav = Navigator::rootOf(this);
  const QPointer<QWidget> context(this);
  const QString told = savedText();
  co_await _footerAlert(context, SuccessfulAlert::style(), told, false);
  if (nav) LandscapePosRouter::replaceAllWithMain(nav);
  co_return ActionAnswer::dropped();
}

QCoro::Task<ActionAnswer> TerminalPageFooter::_renameAndSave() {
  QPointer<TerminalPageFooter> self(this);
  const std::shared_ptr<PosTerminalSettings> settings = PosTerminalSettings::read();
  // One copy serves both the rename and the save, so a change to the held record during the rename
  // request cannot make the stored name differ from the one sent.
  const PosTerminalSetting record = settings->state();
  // A refused rename has been reported by the HTTP layer already.
  const bool renamed = co_await _checkTerminalName(record);
  if (!self || !renamed) co_return ActionAnswer::dropped();
  const PosTerminalSettings::SaveOutcome outcome = co_await settings->save(record);
  if (!self) co_return ActionAnswer::dropped();
  if (!outcome.stored || !outcome.mappingSaved || !outcome.eventKeyStored) {
    // One message is chosen by rank: record not written, then event key, then mapping. If the
    // record was stored but both the key and the mapping failed, the key message is shown.
    _saveFailure = !outcome.stored ? notStoredText() : !outcome.eventKeyStored ? badEventKeyText() : mappingNotSavedText();
    co_return ActionAnswer::dropped();
  }
  co_return ActionAnswer::accepted();
}

void TerminalPageFooter::cancel() {
  // The pending text goes first, so that it cannot reach the held settings after they have been
  // put back.
  TerminalPageTextInput::cancelAll();
  PosTerminalSettings::read()->discardEdits();
  // With nothing to pop the page stays open, but the edits have been dropped all the same.
  if (Navigator* nav = Navigator::of(this); nav && nav->canPop()) nav->pop();
}

QCoro::Task<> TerminalPageFooter::reloadPOS() { co_await _reloadRun->run(); }

QCoro::Task<ActionAnswer> TerminalPageFooter::_reloadAll() {
  // The navigator is fetched before the first wait; nothing after it uses the footer, so the
  // reload finishes even if the footer goes meanwhile.
  QPointer<Navigator> nav = Navigator::rootOf(this);
  LoadingWidget::showReloadPOS();
  const std::shared_ptr<DataService> data = DataService::read();
  try {
    co_await data->reloadData();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "terminal settings: the store server did not reload:" << e.what();
  }
  // Whatever the server answered, the store data is fetched again.
  try {
    // These steps depend on each other's success: if the fetch throws, neither the theme refresh
    // nor the sign-out below is reached.
    co_await data->getDataFromPos();
    const std::shared_ptr<PosThemeService> theme = Providers::read<PosThemeService>(PosThemeService::kProviderName);
    co_await theme->refreshTheme();
    const std::shared_ptr<StaffService> staff = StaffService::read();
    const std::optional<Staff> nobody;
    co_await staff->setStaff(nobody);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "terminal settings: the reload did not finish:" << e.what();
  }
  // Outside both try blocks, so the mask is taken down and the way home is taken after a failed
  // reload too.
  LoadingWidget::dismiss();
  if (nav) LandscapePosRouter::replaceAllWithMain(nav);
  co_return ActionAnswer::accepted();
}

}  // namespace landscape
