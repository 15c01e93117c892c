#pragma once

#include <QHash>
#include <QObject>

#include <array>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The translation tables: one JSON file per locale under assets/i18n
// ("en_US.json" …). Nested objects are read as dotted keys ("kiosk.youThere").
// A key missing from the current locale comes from "en_US"; a key missing there
// too shows the key itself. Named arguments replace "{name}" in the text, in one
// pass, so an argument's own text is never read as a placeholder.
// At start only the fallback table is read (`Reading::AsNeeded`); another locale's table is read
// when that locale is chosen or asked about, on the UI thread. text() never reads a file, so the
// tables it reads (the current and the fallback) are never written while it runs.
class Translations : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFallbackLocale = "en_US";
  static const QStringList& supportedLocales();
  static constexpr int kLocaleCount = 5;

  enum class Reading { Every, AsNeeded };

  static Translations& instance();
  explicit Translations(QObject* parent = nullptr) : QObject(parent) {}

  // Reads the supported locales from the folder (default: assets/i18n): every one, or only the
  // fallback now and each other when first needed. Returns false when the fallback table cannot
  // be read; other tables that fail to read are logged and left empty.
  bool load(const QString& folder = {}, Reading reading = Reading::Every);
  // What failed to read so far.
  QStringList loadErrors() const { return _errors; }

  QString locale() const { return _locale; }
  // Switches the locale (an unsupported one is refused), its table read first; emits
  // localeChanged.
  bool setLocale(const QString& locale);

  QString text(const QString& key, const QVariantMap& namedArgs = {}) const;
  bool contains(const QString& key, const QString& locale = {}) const;
  // Every key of a locale's table, sorted.
  QStringList keys(const QString& locale) const;

  // Tests: a table from a JSON text, replacing that locale's table.
  bool loadTable(const QString& locale, const QByteArray& json, QString* error = nullptr);

 signals:
  void localeChanged(const QString& locale);

 private:
  using Table = QHash<QString, QString>;
  // The locale's table, read first if it was left for later; null for an unsupported locale.
  const Table* _table(const QString& locale) const;
  void _read(int index) const;

  // One table per supported locale, in supportedLocales() order (the fallback first); a fixed
  // array, so reading one table never moves another.
  mutable std::array<Table, kLocaleCount> _tables;
  mutable std::array<bool, kLocaleCount> _pending{};
  QString _folder;
  QString _locale = kFallbackLocale;
  int _localeIndex = 0;
  mutable QStringList _errors;
};

// Shorthand for Translations::instance().text.
QString i18n(const QString& key, const QVariantMap& namedArgs = {});
