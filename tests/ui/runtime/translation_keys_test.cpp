// Every translation key the program's code asks for is in every translation table, so no screen
// shows a bare key ("no", "kiosk.sugar.next") and no language falls back to English words.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "support/source_dir.h"
#include "ui/runtime/translations.h"

namespace {

struct Asked {
  QString key;
  QString file;
  bool prefix = false;  // the code appends the rest ("ccTransactionPage." + name)
};

// The text without its line comments (a "//" outside a string literal ends the line).
QString _withoutComments(const QString& text) {
  QStringList lines = text.split(u'\n');
  for (QString& line : lines) {
    bool inString = false;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
      if (line[i] == u'"' && (i == 0 || line[i - 1] != u'\\')) inString = !inString;
      if (!inString && line[i] == u'/' && line[i + 1] == u'/') {
        line.truncate(i);
        break;
      }
    }
  }
  return lines.join(u'\n');
}

// Whether what follows a literal's closing quote appends to it: `"a." + b` or `QStringLiteral("a.") + b`.
bool _appended(const QString& text, qsizetype after) {
  qsizetype i = after;
  if (i < text.size() && text[i] == u')') ++i;
  while (i < text.size() && text[i].isSpace()) ++i;
  return i < text.size() && text[i] == u'+';
}

// The keys the code asks for: the literal first argument of every lookup (i18n, Translations'
// text and contains, the tablet's say, the hook's tr), and every dotted literal whose first part
// names a group of the tables ("kiosk.…", "tabletOrder.…"), wherever it is written (constants,
// helpers that take a key). Log categories are not keys.
QList<Asked> _askedKeys(const QSet<QString>& groups) {
  static const QRegularExpression lookup(
      QStringLiteral(R"re((?:\bi18n|\bsay|\b_say|Translations::instance\(\)\.(?:text|contains)|TranslationHook::tr)\s*\(\s*)re"
                     R"re((?:QStringLiteral\(|QString::fromLatin1\(|QString::fromUtf8\(|u)?"([^"\\]*)")re"));
  static const QRegularExpression dotted(QStringLiteral(R"re("([a-z][A-Za-z0-9]*(?:\.[A-Za-z0-9_]+)+\.?)")re"));
  static const QRegularExpression category(QStringLiteral(R"re(LOGGING_CATEGORY\s*\([^)]*\))re"));
  QList<Asked> out;
  QDirIterator it(sourcePath(QStringLiteral("/src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    QString text = _withoutComments(QString::fromUtf8(file.readAll()));
    text.replace(category, QString());
    const QString shortPath = path.mid(sourceDir().size() + 1);
    QSet<QString> seen;
    auto add = [&](const QRegularExpressionMatch& m) {
      const QString key = m.captured(1);
      if (key.isEmpty() || seen.contains(key)) return;
      seen.insert(key);
      out.append({key, shortPath, key.endsWith(u'.') || _appended(text, m.capturedEnd(0))});
    };
    for (const QRegularExpressionMatch& m : lookup.globalMatch(text)) add(m);
    for (const QRegularExpressionMatch& m : dotted.globalMatch(text)) {
      if (groups.contains(m.captured(1).section(u'.', 0, 0))) add(m);
    }
  }
  return out;
}

TEST(TranslationKeys, EveryKeyTheCodeAsksForIsInEveryTable) {
  Translations tables;
  ASSERT_TRUE(tables.load()) << tables.loadErrors().join("; ").toStdString();
  const QStringList english = tables.keys(QString::fromLatin1(Translations::kFallbackLocale));
  QSet<QString> groups;
  for (const QString& key : english) {
    if (key.contains(u'.')) groups.insert(key.section(u'.', 0, 0));
  }
  const QList<Asked> asked = _askedKeys(groups);
  ASSERT_GT(asked.size(), 500) << "the code's lookups were found";

  for (const QString& locale : Translations::supportedLocales()) {
    SCOPED_TRACE(locale.toStdString());
    const QStringList keys = tables.keys(locale);
    const QSet<QString> table(keys.begin(), keys.end());
    QStringList missing;
    for (const Asked& a : asked) {
      const bool found = a.prefix ? std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return k.startsWith(a.key); })
                                  : table.contains(a.key);
      if (!found) missing.append(QStringLiteral("%1 (%2)").arg(a.key, a.file));
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
  }
}

}  // namespace
