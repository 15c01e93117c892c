#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// The parts of the program that pull in large libraries only a few screens need (the web
// engine, the media back-end) are modules of their own, loaded the first time they are used.
// A module named "pos_x" is looked for as the file the environment variable names (the tests
// point it at their build's), then as "libpos_x.so" beside the program (a build folder) and in
// the program's library folder of an install.
namespace ProgramModule {

// Where the module is looked for, in order.
QStringList candidates(const QString& name, const QString& environmentVariable);

// Loads the first module found (kept loaded for the run: its objects may live as long as the
// application) and gives its entry point; null, with the reason in `problem`, when no module
// is there, none loads or it lacks the entry.
QFunctionPointer entry(const QString& name, const QString& environmentVariable, const char* entryName,
                       QString* problem = nullptr);

// A module's entry point as the type its contract gives it, or null and why.
template <typename Entry>
struct Loaded {
  Entry entry = nullptr;
  QString problem;
};

// entry() with the entry point's type. A part loads its module once for the run, keeping the
// answer in a function's static (whichever thread asks first loads it; the others wait for it).
template <typename Entry>
Loaded<Entry> load(const char* name, const char* environmentVariable, const char* entryName) {
  Loaded<Entry> out;
  out.entry = reinterpret_cast<Entry>(
      entry(QLatin1String(name), QLatin1String(environmentVariable), entryName, &out.problem));
  return out;
}

}  // namespace ProgramModule
