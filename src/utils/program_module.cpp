/*
 * Finds a module's library file and resolves its entry point. entry() walks the paths from
 * candidates() in order and returns the first entry point it can resolve; a file that fails to
 * load or lacks the entry does not end the search.
 */
#include "utils/program_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

QStringList ProgramModule::candidates(const QString& name, const QString& environmentVariable) {
  const QString file = QStringLiteral("lib%1.so").arg(name);
  QStringList out;
  const QString named = qEnvironmentVariable(environmentVariable.toUtf8().constData());
  if (!named.isEmpty()) out << named;
  const QDir here(QCoreApplication::applicationDirPath());
  out << here.filePath(file) << here.filePath(QStringLiteral("../%1/pos_terminal/%2").arg(QStringLiteral(POS_INSTALL_LIBDIR), file));
  return out;
}

QFunctionPointer ProgramModule::entry(const QString& name, const QString& environmentVariable, const char* entryName,
                                      QString* problem) {
  QString why = QStringLiteral("no %1 module found").arg(name);
  for (const QString& path : candidates(name, environmentVariable)) {
    if (!QFileInfo(path).isFile()) continue;
    QLibrary library(path);
    // Set before load() so that the code behind the returned pointer stays mapped.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) {
      why = QStringLiteral("the %1 module does not load: %2").arg(name, library.errorString());
      continue;
    }
    if (const QFunctionPointer found = library.resolve(entryName)) return found;
    why = QStringLiteral("the %1 module has no entry point: %2").arg(name, path);
  }
  // Holds the last failure met, and is left untouched on success.
  if (problem) *problem = why;
  return nullptr;
}
