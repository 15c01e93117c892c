/*
 * Reads a terminal settings file as UTF-8 JSON, maps it onto a copy of the current settings and,
 * once the user agrees, stores the result. offer() reads the text and asks; its Yes action calls
 * import(), which relies on map() for the whole conversion. A bad key throws BadKey inside map()
 * and is turned into an error there, so the live settings are touched only after every key has
 * been read.
 */
#include "ui/shared_pages/start_up_page/legacy_terminal_settings.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/runtime/navigator.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/log_categories.h"

namespace {

// A key that does not read: the import stops there.
struct BadKey {
  QString reason;
};

// Treats a missing key and a null value alike, as absent, while a value of the wrong type throws
// BadKey. It keeps only a reference, so the JSON object must outlive it.
class Reader {
 public:
  explicit Reader(const Json& object) : _o(object) {}

  std::optional<QString> text(const char* key) const {
    const Json* v = _find(key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw BadKey{QString("\"%1\" is not a text").arg(key)};
    return QString::fromStdString(v->get<std::string>());
  }
  bool boolean(const char* key, bool fallback) const {
    const Json* v = _find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) throw BadKey{QString("\"%1\" is not a boolean").arg(key)};
    return v->get<bool>();
  }
  std::optional<qint64> integer(const char* key) const {
    const Json* v = _find(key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<qint64>();
    if (v->is_number_float()) {
      const double d = v->get<double>();
      // Accepts 14.0 as 14 but refuses 14.5. The limit lies just below 2^53, up to which a double
      // holds every whole number exactly, and it keeps the cast within the range of qint64.
      if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15) return qint64(d);
    }
    throw BadKey{QString("\"%1\" is not a whole number").arg(key)};
  }
  // The fallback covers absent keys only: a null "MenuFontSize" gives 14, but the text "14" stops
  // the import.
  qint64 integer(const char* key, qint64 fallback) const { return integer(key).value_or(fallback); }
  qint64 required(const char* key) const {
    const std::optional<qint64> v = integer(key);
    if (!v) throw BadKey{QString("\"%1\" is missing").arg(key)};
    return *v;
  }

 private:
  const Json* _find(const char* key) const {
    const auto it = _o.find(key);
    if (it == _o.end() || it->is_null()) return nullptr;
    return &*it;
  }
  const Json& _o;
};

// Numbers count from 1, so 1 gives "dejavoo" and 9 "codepay"; 0, 10 or a negative number gives
// "none" without stopping the import.
QString _terminalType(qint64 number) {
  static const char* const kTypes[] = {"dejavoo", "pax",   "clover", "cardconnect", "adyenTerminal",
                                       "sunmi",   "magtek", "spin",  "codepay"};
  if (number >= 1 && number <= 9) return QString::fromLatin1(kTypes[number - 1]);
  return QStringLiteral("none");
}

QString _destination(qint64 number) {
  if (number == 1) return QStringLiteral("Home");
  if (number == 2) return QStringLiteral("Previous Page");
  return QStringLiteral("New Order");
}

}  // namespace

// A configured folder wins outright. Otherwise the path is built from the user profile, and
// without a profile the result is empty, which filePath() and readText() pass on as nothing to
// read.
QString LegacyTerminalSettings::folder() {
  const QString configured = qEnvironmentVariable("POS_LEGACY_TERMINAL_DIR");
  if (!configured.isEmpty()) return configured;
  const QString profile = qEnvironmentVariable("USERPROFILE");
  if (profile.isEmpty()) return {};
  QString package = qEnvironmentVariable("POS_LEGACY_TERMINAL_PACKAGE");
  if (package.isEmpty()) package = kDefaultPackageFolder;
  return profile + "\\AppData\\Local\\Packages\\" + package + "\\LocalState";
}

QString LegacyTerminalSettings::filePath() {
  const QString dir = folder();
  if (dir.isEmpty()) return {};
  // The separator follows the folder's own style: "/tmp/pos" gives "/tmp/pos/terminal", while a
  // folder with a backslash, or with no separator at all, gets a backslash.
  const bool slashes = dir.contains('/') && !dir.contains('\\');
  return dir + (slashes ? "/terminal" : "\\terminal");
}

std::optional<QString> LegacyTerminalSettings::readText() {
  const QString path = filePath();
  if (path.isEmpty()) return std::nullopt;
  // Only a regular file of a sane size: a pipe would hold start-up for good, a device or a
  // huge file would take all the memory. The real file is a few kilobytes.
  const QFileInfo info(path);
  // A missing file is passed over silently; only one that exists but is of the wrong kind or size
  // is logged.
  if (!info.exists() || !info.isFile() || info.size() > kMaxFileBytes) {
    if (info.exists()) qCWarning(lcUi).noquote() << "legacy settings import: the file is not a small regular file";
    return std::nullopt;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Read at most one byte past the cap, in case the file grew since it was looked at.
  const QByteArray bytes = file.read(kMaxFileBytes + 1);
  if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileBytes) return std::nullopt;
  QStringDecoder decoder(QStringDecoder::Utf8);
  // decode() does its work when its result is turned into a QString, so the text must be stored
  // before hasError() is asked.
  QString text = decoder.decode(bytes);
  // Bytes that are not valid UTF-8 reject the whole file, so no replacement characters end up in
  // the settings.
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// Changes nothing outside its result, which holds either a complete setting or an error text.
// Fields not assigned below keep their value from `current`, but a key absent from the file does
// not: its field becomes empty or takes the default given here.
LegacyTerminalSettings::Result LegacyTerminalSettings::map(const QString& given, const PosTerminalSetting& current) {
  QString text = given;
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  const QByteArray utf8 = text.toUtf8();
  const Json root = parseJsonTextOrDiscarded(utf8.constData(), utf8.constData() + utf8.size());
  if (root.is_discarded()) return {std::nullopt, QStringLiteral("not JSON")};
  if (!root.is_object()) return {std::nullopt, QStringLiteral("not a JSON object")};
  const Reader in(root);
  try {
    PosTerminalSetting s = current;
    PosTerminalGeneralSetting& g = s.generalSetting;
    g.general.googleAPIKey = in.text("GoogleAPIKey");
    g.home.autoLogout = in.boolean("HomeLogout", false);
    g.menu.showCategoryIcons = in.boolean("ShowMenuIcons", true);
    g.menu.showItemImages = in.boolean("ShowMenuImages", true);
    g.menu.showItemPrices = in.boolean("ShowMenuPrices", true);
    g.menu.menuFontSize = in.integer("MenuFontSize", 14);
    g.menu.categoryFontSize = in.integer("CategoryFontSize", 14);
    g.menu.itemFontSize = in.integer("ItemFontSize", 14);
    g.menu.modifierFontSize = in.integer("ModifierFontSize", 14);
    g.notification.notificationSound = in.boolean("ShowOONotification", true);
    const qint64 plays = in.required("NotificationPlayCount");
    // Checked before the addition below, so a huge number cannot overflow. A count of 2 in the
    // file is stored as 3.
    if (plays > LegacyTerminalSettings::kMaxLegacyPlayCount) throw BadKey{QStringLiteral("\"NotificationPlayCount\" is out of range")};
    g.notification.notificationPlayCount = plays + 1;
    g.order.showSendTime = in.boolean("ShowItemSendTime", false);
    g.order.showCombinedSplits = in.boolean("ShowCombinedSplits", false);
    g.other.destinationAfterOrder = _destination(in.required("JumpToAfterOrder"));
    g.other.stayOnOrderAfterSend = in.boolean("StayOnPageAfterSend", false);
    PosTerminalDeviceSetting& d = s.deviceSetting;
    d.callerId = in.text("CallerIDPort");
    d.secondDisplay = in.text("SecondDisplayPort");
    d.weightScale = in.text("WeightScalePort");
    d.lineDisplay = in.text("LineDisplayPort");
    d.lineDisplayCommandSet = in.text("LineDisplayCommandSet");
    PosTerminalPaymentSetting& p = s.paymentSetting;
    p.ipAddress = in.text("CreditTerminalIP");
    p.hardwareSerialNumber = in.text("CreditTerminalNumber");
    // The key itself must be present, though an unknown number in it still maps to "none".
    p.terminalType = _terminalType(in.required("CreditTerminalType"));
    p.requestTip = in.boolean("RequestCCTip", false);
    p.requestSignature = in.boolean("RequestCCSignature", false);
    return {std::move(s), {}};
  } catch (const BadKey& bad) {
    return {std::nullopt, bad.reason};
  }
}

// Maps first and returns false before any setter runs, so a failed import leaves the settings as
// they were.
bool LegacyTerminalSettings::import(const QString& text, PosTerminalSettings& settings) {
  const Result mapped = map(text, settings.state());
  if (!mapped.setting) {
    qCWarning(lcUi).noquote() << "legacy settings import: the file does not import:" << mapped.error;
    return false;
  }
  const PosTerminalSetting& s = *mapped.setting;
  // Whole groups are replaced. That loses nothing the file does not cover, because map() started
  // from the current state.
  settings.setGeneralSettingGeneral(s.generalSetting.general);
  settings.setGeneralSettingHome(s.generalSetting.home);
  settings.setGeneralSettingMenu(s.generalSetting.menu);
  settings.setGeneralSettingNotification(s.generalSetting.notification);
  settings.setGeneralSettingOrder(s.generalSetting.order);
  settings.setGeneralSettingOther(s.generalSetting.other);
  settings.setDeviceSetting(s.deviceSetting);
  settings.setPaymentSetting(s.paymentSetting);
  // Saved once, after all groups are set, so the saved state includes the whole import.
  settings.savePosTerminalSetting();
  return true;
}

// Asks nothing when there is no readable text, the text is empty or there is no navigator.
QCoro::Task<> LegacyTerminalSettings::offer(Navigator* navigator) {
  const std::optional<QString> text = readText();
  if (!text || text->isEmpty() || !navigator) co_return;
  const QString content = *text;
  // The action carries its own copy of the text, so it imports what was read before the question,
  // even if the file changes meanwhile.
  ConfirmDialog::YesAction onYes = [content] {
    // Looked up when Yes is chosen, so the import builds on the settings of that moment. Without
    // settings the action yields false.
    const auto settings = PosTerminalSettings::read();
    return settings && import(content, *settings);
  };
  QCoro::Task<std::optional<bool>> question = ConfirmDialog::show(
      navigator, QStringLiteral("Setting Import"), QStringLiteral("Want to import current POS setting?"), false,
      std::move(onYes));
  // Waits for the question to close; the answer is not needed here, since the Yes action does the
  // import.
  co_await std::move(question);
}
