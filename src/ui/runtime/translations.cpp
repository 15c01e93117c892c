#include "ui/runtime/translations.h"
#include "utils/json_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/asset_paths.h"
#include "utils/json.h"
#include "utils/translation_hook.h"
#include "utils/log_categories.h"

namespace {
void _flatten(const Json& node, const QString& prefix, QHash<QString, QString>& out) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const QString key = prefix.isEmpty() ? QString::fromStdString(it.key())
                                         : prefix + '.' + QString::fromStdString(it.key());
    if (it->is_object()) _flatten(*it, key, out);
    else if (it->is_string()) out.insert(key, QString::fromStdString(it->get<std::string>()));
    else if (!it->is_null()) out.insert(key, QString::fromStdString(it->dump()));
  }
}
}  // namespace

const QStringList& Translations::supportedLocales() {
  static const QStringList locales{"en_US", "zh_CH", "zh-Hans", "zh-Hant", "es-MX"};
  return locales;
}

Translations& Translations::instance() {
  static Translations* t = [] {
    auto* created = new Translations(QCoreApplication::instance());
    // The foundation's label keys translate through the same tables.
    TranslationHook::install([created](const QString& key) { return created->text(key); });
    return created;
  }();
  return *t;
}

bool Translations::loadTable(const QString& locale, const QByteArray& json, QString* error) {
  const Json doc = parseJsonTextOrDiscarded(json.constData(), json.constData() + json.size());
  if (doc.is_discarded() || !doc.is_object()) {
    if (error) *error = locale + ": not a JSON object";
    return false;
  }
  QHash<QString, QString> table;
  _flatten(doc, {}, table);
  _tables.insert(locale, table);
  return true;
}

bool Translations::load(const QString& folder) {
  const QDir dir(folder.isEmpty() ? AssetPaths::path("i18n") : folder);
  _errors.clear();
  bool fallbackOk = false;
  for (const QString& locale : supportedLocales()) {
    QFile file(dir.filePath(locale + ".json"));
    QString error;
    if (!file.open(QIODevice::ReadOnly)) {
      error = file.fileName() + ": " + file.errorString();
    } else if (loadTable(locale, file.readAll(), &error)) {
      if (locale == kFallbackLocale) fallbackOk = true;
      continue;
    }
    _tables.insert(locale, {});
    _errors.append(error);
    qCWarning(lcUiruntime).noquote() << "translations:" << error;
  }
  return fallbackOk;
}

bool Translations::setLocale(const QString& locale) {
  if (!supportedLocales().contains(locale)) return false;
  if (_locale != locale) {
    _locale = locale;
    emit localeChanged(locale);
  }
  return true;
}

bool Translations::contains(const QString& key, const QString& locale) const {
  return _tables.value(locale.isEmpty() ? _locale : locale).contains(key);
}

QStringList Translations::keys(const QString& locale) const {
  QStringList out = _tables.value(locale).keys();
  out.sort();
  return out;
}

QString Translations::text(const QString& key, const QVariantMap& namedArgs) const {
  QString value;
  const auto current = _tables.constFind(_locale);
  if (current != _tables.constEnd() && current->contains(key)) {
    value = current->value(key);
  } else {
    const auto fallback = _tables.constFind(kFallbackLocale);
    value = (fallback != _tables.constEnd() && fallback->contains(key)) ? fallback->value(key) : key;
  }
  if (namedArgs.isEmpty()) return value;
  QString out;
  out.reserve(value.size());
  qsizetype from = 0;
  while (from < value.size()) {
    const qsizetype open = value.indexOf(u'{', from);
    const qsizetype close = open < 0 ? -1 : value.indexOf(u'}', open + 1);
    if (close < 0) break;
    const QString name = value.mid(open + 1, close - open - 1);
    const auto arg = namedArgs.constFind(name);
    if (arg == namedArgs.constEnd()) {
      // Not an argument: keep the brace and look again just after it.
      out += QStringView(value).mid(from, open + 1 - from);
      from = open + 1;
      continue;
    }
    out += QStringView(value).mid(from, open - from);
    out += arg.value().toString();
    from = close + 1;
  }
  out += QStringView(value).mid(from);
  return out;
}

QString i18n(const QString& key, const QVariantMap& namedArgs) {
  return Translations::instance().text(key, namedArgs);
}
