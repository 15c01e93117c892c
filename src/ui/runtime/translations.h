#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The translation tables: one JSON file per locale under assets/i18n
// ("en_US.json" …). Nested objects are read as dotted keys ("kiosk.youThere").
// A key missing from the current locale comes from "en_US"; a key missing there
// too shows the key itself. Named arguments replace "{name}" in the text, in one
// pass, so an argument's own text is never read as a placeholder.
class Translations : public QObject {
  Q_OBJECT
 public:
  static constexpr const char* kFallbackLocale = "en_US";
  static const QStringList& supportedLocales();

  static Translations& instance();
  explicit Translations(QObject* parent = nullptr) : QObject(parent) {}

  // Reads every supported locale from the folder (default: assets/i18n).
  // Returns false when the fallback table cannot be read; other tables that
  // fail to read are logged and left empty.
  bool load(const QString& folder = {});
  QStringList loadErrors() const { return _errors; }

  QString locale() const { return _locale; }
  // Switches the locale (an unsupported one is refused); emits localeChanged.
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
  QHash<QString, QHash<QString, QString>> _tables;
  QString _locale = kFallbackLocale;
  QStringList _errors;
};

// Shorthand for Translations::instance().text.
QString i18n(const QString& key, const QVariantMap& namedArgs = {});
