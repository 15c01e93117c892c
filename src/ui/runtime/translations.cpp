/*
 * Reads the locale files into flat key tables and looks texts up in them. load() marks every table
 * as pending and _read() fills one and clears its mark; _table() and setLocale() read a pending
 * table when it is needed. text() goes straight to the current and the fallback table, so it
 * relies on load() and setLocale() having read those two before.
 */
#include "ui/runtime/translations.h"
#include "utils/json_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "platform/asset_paths.h"
#include "utils/json.h"
#include "utils/json_view.h"
#include "utils/translation_hook.h"
#include "utils/log_categories.h"

namespace {
// Nested objects become dotted keys; a later duplicate key wins, as in the file's reading order.
void _flatten(const JsonView& node, const QString& prefix, QHash<QString, QString>& out) {
  // Walks the object recursively with the path so far as prefix: {"kiosk": {"youThere": "Hi"}} is
  // stored as "kiosk.youThere" with the text "Hi". A null is left out, so its key is looked up in
  // the fallback like a missing one.
  node.forEachMember([&](std::string_view name, const JsonView& value) {
    const QString own = QString::fromUtf8(name.data(), qsizetype(name.size()));
    const QString key = prefix.isEmpty() ? own : prefix + u'.' + own;
    if (value.isObject()) {
      _flatten(value, key, out);
    } else if (value.isText()) {
      const std::string_view text = value.text();
      out.insert(key, QString::fromUtf8(text.data(), qsizetype(text.size())));
    } else if (!value.isNull()) {
      // Numbers, booleans and arrays are stored as their JSON text, so 5 becomes "5".
      out.insert(key, QString::fromStdString(value.toJson().dump()));
    }
  });
}

// A table from a JSON text; false when the text is not a JSON object.
bool _readTable(const QByteArray& json, QHash<QString, QString>& table) {
  const JsonDocument doc = JsonDocument::tryParse(json);
  if (!doc.ok() || !doc.root().isObject()) return false;
  // Only an estimate, as nested objects bring more keys than the root has members.
  table.reserve(qsizetype(doc.root().size()) * 2);
  _flatten(doc.root(), {}, table);
  return true;
}
}  // namespace

const QStringList& Translations::supportedLocales() {
  static const QStringList locales{"en_US", "zh_CH", "zh-Hans", "zh-Hant", "es-MX"};
  // The order is fixed: load() and text() take index 0 for the fallback. A new locale also needs a
  // higher kLocaleCount, which sizes the table arrays.
  Q_ASSERT(locales.size() == kLocaleCount && locales.first() == QLatin1String(kFallbackLocale));
  return locales;
}

Translations& Translations::instance() {
  static Translations* t = [] {
    // The hook is installed by the first call of instance(), together with the object it captures.
    auto* created = new Translations(QCoreApplication::instance());
    // The foundation's label keys translate through the same tables.
    TranslationHook::install([created](const QString& key) { return created->text(key); });
    return created;
  }();
  return *t;
}

bool Translations::loadTable(const QString& locale, const QByteArray& json, QString* error) {
  const int index = supportedLocales().indexOf(locale);
  if (index < 0) {
    if (error) *error = locale + ": not a supported locale";
    return false;
  }
  // Parsed into a table of its own, so a bad text leaves the locale's present table untouched.
  Table table;
  if (!_readTable(json, table)) {
    if (error) *error = locale + ": not a JSON object";
    return false;
  }
  _tables[std::size_t(index)] = std::move(table);
  // Otherwise a later lookup would read the file and overwrite the table just given.
  _pending[std::size_t(index)] = false;
  return true;
}

void Translations::_read(int index) const {
  const std::size_t slot = std::size_t(index);
  // Cleared before the file is opened, so a file that fails is not tried again on each lookup,
  // only after the next load().
  _pending[slot] = false;
  const QString& locale = supportedLocales().at(index);
  QFile file(QDir(_folder).filePath(locale + ".json"));
  QString error;
  Table table;
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.fileName() + ": " + file.errorString();
  } else if (_readTable(file.readAll(), table)) {
    _tables[slot] = std::move(table);
    return;
  } else {
    error = locale + ": not a JSON object";
  }
  // The empty table sends every lookup in this locale to the fallback.
  _tables[slot] = {};
  _errors.append(error);
  qCWarning(lcUiruntime).noquote() << "translations:" << error;
}

const Translations::Table* Translations::_table(const QString& locale) const {
  const int index = supportedLocales().indexOf(locale);
  if (index < 0) return nullptr;
  if (_pending[std::size_t(index)]) _read(index);
  return &_tables[std::size_t(index)];
}

bool Translations::load(const QString& folder, Reading reading) {
  _folder = folder.isEmpty() ? AssetPaths::path("i18n") : folder;
  _errors.clear();
  for (int index = 0; index < kLocaleCount; ++index) {
    _tables[std::size_t(index)] = {};
    _pending[std::size_t(index)] = true;
  }
  // The fallback now; the others now too, or when first needed (the current one at once).
  _read(0);
  // Only the fallback has been read since the errors were cleared, so an empty list means that it
  // succeeded. Reading another locale before this line would spoil the result.
  const bool fallbackOk = _errors.isEmpty();
  for (int index = 1; index < kLocaleCount; ++index)
    if (reading == Reading::Every || index == _localeIndex) _read(index);
  return fallbackOk;
}

bool Translations::setLocale(const QString& locale) {
  const int index = supportedLocales().indexOf(locale);
  if (index < 0) return false;
  // The table is read before the index changes and the signal goes out, because listeners may call
  // text() at once. A file that fails to read does not stop the switch; the texts then come from
  // the fallback.
  if (_pending[std::size_t(index)]) _read(index);
  if (_locale != locale) {
    _locale = locale;
    _localeIndex = index;
    emit localeChanged(locale);
  }
  return true;
}

bool Translations::contains(const QString& key, const QString& locale) const {
  // An empty locale means the current one. Only that locale's table is asked, so a key that text()
  // would find in the fallback can still give false here.
  const Table* table = _table(locale.isEmpty() ? _locale : locale);
  return table && table->contains(key);
}

QStringList Translations::keys(const QString& locale) const {
  const Table* table = _table(locale);
  QStringList out = table ? table->keys() : QStringList();
  // QHash gives its keys in no fixed order.
  out.sort();
  return out;
}

QString Translations::text(const QString& key, const QVariantMap& namedArgs) const {
  QString value;
  const Table& current = _tables[std::size_t(_localeIndex)];
  if (const auto found = current.constFind(key); found != current.constEnd()) {
    value = *found;
  } else {
    const Table& fallback = _tables[0];
    const auto there = fallback.constFind(key);
    value = there != fallback.constEnd() ? *there : key;
  }
  if (namedArgs.isEmpty()) return value;
  QString out;
  out.reserve(value.size());
  qsizetype from = 0;
  while (from < value.size()) {
    const qsizetype open = value.indexOf(u'{', from);
    const qsizetype close = open < 0 ? -1 : value.indexOf(u'}', open + 1);
    // No complete pair of braces is left; the rest is copied unchanged after the loop.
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
