#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

#include "utils/async/providers.h"

// What a screen (or a control) follows besides its own parameters.
struct ScreenFollows {
  QStringList holders;   // state holders (provider names) whose change builds the screen again
  // The screen's own holders (any QObject with a changed() signal: a page-local StateHolder, a
  // selection model …); their change builds it again. A holder that goes away is dropped.
  QList<QObject*> objects;
  bool language = true;  // a locale switch builds it again (its texts are looked up anew)
  bool scale = true;     // a new design scale builds it again (its lengths are scaled anew)
  bool theme = true;     // a theme change restyles it (builds it again when it has no restyle)
};

// The watch behind every screen: it follows, on behalf of its owner widget and for as long as
// the owner lives, the holders, the language, the design scale and the theme, and runs the
// owner's build or restyle routine once for everything that changed within one turn of the
// event loop. A build reads the holders, texts, lengths and the theme; a restyle only the theme.
// Running on the next turn, never inside the notice itself, lets a press that changed a holder
// finish before the button it came from is built anew.
class ScreenWatch : public QObject {
  Q_OBJECT
 public:
  using Routine = std::function<void()>;
  static ScreenWatch* follow(QWidget* owner, ScreenFollows follows, Routine build, Routine restyle = {});
  // The theme alone: `restyle` runs after every theme change.
  static ScreenWatch* onTheme(QWidget* owner, Routine restyle);

  // Runs what is pending at once.
  void flush();
  bool isPending() const { return _buildPending || _restylePending; }

 private slots:
  void _holderChanged() { _wantBuild(); }

 private:
  ScreenWatch(QWidget* owner, Routine build, Routine restyle);
  void _wantBuild();
  void _wantRestyle();
  void _schedule();

  Routine _build;
  Routine _restyle;
  std::vector<ProviderWatch> _holders;
  bool _buildPending = false;
  bool _restylePending = false;
  bool _scheduled = false;
};
