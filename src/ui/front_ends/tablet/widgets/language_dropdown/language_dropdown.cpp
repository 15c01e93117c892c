/*
 * Lets the guest choose between English and the store's second language. The drop-down shows the
 * current language and opens a dialog with two rows; a chosen name goes to VqLanguage::select,
 * which sets the translations' locale and then the language number. The locale is the shared
 * state: labels and check marks are worked out from it, and the drop-down rewrites its label when
 * the locale changes. Display names, short labels and locale codes are separate sets of strings,
 * so a new language has to be added to each mapping.
 */
#include "ui/front_ends/tablet/widgets/language_dropdown/language_dropdown.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"

namespace tablet {

namespace {
// The language code of the translations' own locale.
QString _code() { return LanguageUtils::getCurrentLanguageCode(Translations::instance().locale()); }
}  // namespace

namespace VqLanguage {

// The default covers only missing data; a stored value is returned as it stands, even when it is
// empty.
QString secondLanguageCode() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !data->posDisplaySetting || !data->posDisplaySetting->secondLanguage) return QStringLiteral("zh-Hant");
  return *data->posDisplaySetting->secondLanguage;
}

// Turns a display name into a locale and a number. The false returns come before anything is
// changed, so an unknown name leaves the language as it was.
bool select(const QString& name) {
  QString locale;
  qint64 number = 2;
  if (name == QLatin1String("English")) {
    locale = QStringLiteral("en_US");
    number = 1;
  } else if (name == QString::fromUtf8("中文")) {
    // One name stands for two scripts, so the language utilities decide: "简体" gives "zh-Hans" and
    // "繁體" gives "zh-Hant". Any other answer refuses the choice.
    const QString second = LanguageUtils::getSecondLanguage();
    if (second == QString::fromUtf8("简体")) locale = QStringLiteral("zh-Hans");
    else if (second == QString::fromUtf8("繁體")) locale = QStringLiteral("zh-Hant");
    else return false;
  } else if (name == QString::fromUtf8("Español")) {
    locale = QStringLiteral("es-MX");
  } else {
    return false;
  }
  // The locale is set before the number, because the number makes pages build their texts again
  // and they must find the new locale by then.
  Translations::instance().setLocale(locale);
  // The number renews the language refresh key too, so the pages build their texts again.
  LanguageCode::read()->setLanguageCode(number);
  return true;
}

// Names the language in use. A code that is neither Chinese nor Mexican Spanish is reported as
// English.
QString homeLanguageName() {
  const QString code = _code();
  if (code == QLatin1String("zh-Hans") || code == QLatin1String("zh-Hant")) return QString::fromUtf8("中文");
  if (code == QLatin1String("es-MX")) return QString::fromUtf8("Español");
  return QStringLiteral("English");
}

// Names the language to switch to: under "zh-Hant" it is "English"; under English it is "Español"
// for a store with "es-MX" and "中文" for any other second language.
QString homeSecondLanguageName() {
  if (_code() != QLatin1String("en")) return QStringLiteral("English");
  return secondLanguageCode() == QLatin1String("es-MX") ? QString::fromUtf8("Español") : QString::fromUtf8("中文");
}

}  // namespace VqLanguage

// --- LanguageDialog ---

LanguageDialog::LanguageDialog(std::function<QString()> currentLanguage, std::function<void(const QString&)> choose,
                               QWidget* parent)
    : DialogCard({.key = QStringLiteral("LanguageDialog"), .titleLook = TitleLook::none, .radius = ri(16), .width = wi(420),
                  .padding = QMargins(wi(20), hi(24), wi(20), hi(16))},
                 parent),
      _current(std::move(currentLanguage)),
      _choose(std::move(choose)) {
  auto* title = new QLabel(QStringLiteral("Language"), this);
  title->setObjectName("LanguageDialogTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(KitStyle::boldFont(ThemeScope::current(), spi(20)));
  KitStyle::inkText(title, KitStyle::Ink::text);
  body()->addWidget(title);
  body()->addSpacing(hi(12));
  _list = new QWidget(this);
  // The layout belongs to _list and is created once; _rows() fetches it again on each rebuild.
  new QVBoxLayout(_list);
  _list->layout()->setContentsMargins(0, 0, 0, 0);
  body()->addWidget(_list);
  _rows();
}

// Rebuilds the whole list instead of moving the check mark. Only child widgets are deleted; the
// layout is not a widget and stays for the new rows.
void LanguageDialog::_rows() {
  qDeleteAll(_list->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* rows = static_cast<QVBoxLayout*>(_list->layout());
  const QString second = VqLanguage::secondLanguageCode() == QLatin1String("es-MX") ? QString::fromUtf8("Español")
                                                                                    : QString::fromUtf8("中文");
  // The current language must come as the short label "EN" for English, the form
  // getCurrentLanguage returns. Without a function, or with any other label, the second row is
  // checked.
  const bool english = _current && _current() == QLatin1String("EN");
  const QFont font = KitStyle::font(ThemeScope::current(), spi(16));
  for (const QString& name : {QStringLiteral("English"), second}) {
    const bool isEnglish = name == QLatin1String("English");
    auto* row = new QPushButton(_list);
    row->setObjectName(QStringLiteral("LanguageDialogRow-") + name);
    KitStyle::flatButton(row);
    row->setFixedHeight(hi(56));
    auto* face = new QHBoxLayout(row);
    face->setContentsMargins(0, 0, 0, 0);
    face->setSpacing(0);
    const int textWidth = QFontMetrics(font).horizontalAdvance(name);
    const int check = spi(18);
    // The name stands centred; the check mark 12 right of its end, balanced on the left.
    face->addStretch(1);
    face->addSpacing(check + wi(12));
    auto* text = new QLabel(name, row);
    text->setFont(font);
    // Fixed at the measured width plus 2 pixels, so that the layout cannot squeeze the name.
    text->setFixedWidth(textWidth + 2);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    KitStyle::inkText(text, KitStyle::Ink::text);
    face->addWidget(text);
    face->addSpacing(wi(12));
    // True when row and language are both English or both not, so exactly one of the two rows is
    // checked.
    const bool checked = isEnglish == english;
    auto* mark = new IconLabel(AppIcons::check, check, KitStyle::ink(KitStyle::Ink::primary), row);
    mark->setObjectName(checked ? QStringLiteral("LanguageDialogCheck") : QString());
    mark->setFixedWidth(check);
    QSizePolicy keep = mark->sizePolicy();
    // The hidden mark keeps its space; otherwise the name in the unchecked row would be centred
    // differently from the one in the checked row.
    keep.setRetainSizeWhenHidden(true);
    mark->setSizePolicy(keep);
    mark->setVisible(checked);
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    face->addWidget(mark);
    face->addStretch(1);
    connect(row, &QPushButton::clicked, this, [this, name] {
      // The choice is made before the rows are rebuilt, so that _current() already reports the new
      // language and the check mark moves.
      if (_choose) _choose(name);
      _rows();
    });
    rows->addWidget(row);
    if (isEnglish) rows->addWidget(KitStyle::divider(Qt::Horizontal, _list));
  }
}

// --- LanguageDropdown ---

QString LanguageDropdown::getLanguageState() {
  // Works from the locale alone, unlike getCurrentLanguage, which uses the store's second language
  // for anything but English. Under "zh-Hans" in a store set to "es-MX", this gives "中文" and the
  // other gives "ES".
  const QString code = _code();
  if (code == QLatin1String("zh-Hans") || code == QLatin1String("zh-Hant")) return QString::fromUtf8("中文");
  if (code == QLatin1String("es-MX")) return QStringLiteral("ES");
  return QStringLiteral("EN");
}

QString LanguageDropdown::getCurrentLanguage() {
  if (_code() == QLatin1String("en")) return QStringLiteral("EN");
  return VqLanguage::secondLanguageCode() == QLatin1String("es-MX") ? QStringLiteral("ES") : QString::fromUtf8("中文");
}

LanguageDropdown::LanguageDropdown(int fontSize, QColor arrowColor, QColor textColor, QWidget* parent)
    : QPushButton(parent), _label(getLanguageState()) {
  setObjectName("LanguageDropdown");
  KitStyle::flatButton(this);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(6));
  _text = new QLabel(_label, this);
  _text->setObjectName("LanguageDropdownLabel");
  // Label and arrow let clicks through, so the whole face of the button opens the dialog.
  _text->setAttribute(Qt::WA_TransparentForMouseEvents);
  _text->setFont(KitStyle::font(ThemeScope::current(), fontSize));
  KitStyle::inkText(_text, textColor);
  row->addWidget(_text);
  auto* arrow = new IconLabel(AppIcons::arrowDropDown, fontSize, arrowColor, this);
  arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(arrow);
  connect(this, &QPushButton::clicked, this, [this] { showLanguageDialog(); });
  // The label follows the language, whoever chose it.
  connect(&Translations::instance(), &Translations::localeChanged, this, [this] {
    _label = getLanguageState();
    if (_text) _text->setText(_label);
  });
}

void LanguageDropdown::showLanguageDialog() {
  Navigator* nav = Navigator::of(this);
  // Without a navigator there is nowhere to show the dialog, so none is created.
  if (!nav) return;
  // The dialog chooses by itself: the page below, this drop-down with it, is made again on each
  // choice while the dialog stays open for another.
  auto* dialog = new LanguageDialog([] { return getCurrentLanguage(); },
                                    [](const QString& name) { VqLanguage::select(name); });
  nav->pushDialog(dialog, DialogOptions().named(QStringLiteral("LanguageDialog")));
}

void LanguageDropdown::selectLanguage(const QString& name) {
  // A refused name leaves the label untouched. After a successful choice the label is set here
  // directly as well as through localeChanged.
  if (!VqLanguage::select(name)) return;
  _label = getLanguageState();
  if (_text) _text->setText(_label);
}

}  // namespace tablet
