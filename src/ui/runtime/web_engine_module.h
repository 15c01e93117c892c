#pragma once

#include <QJsonValue>
#include <QUrl>

#include <functional>

class QWidget;

// The web engine lives in a module of its own (libpos_web_engine.so), loaded the first time a
// screen shows a web page: linking it into the program cost every start about 60 ms and 85 MB
// for the few pages that use it. This is the whole contract between the program and the module,
// header-only, so the module needs nothing of the program but these lines.
class WebEngineModulePage {
 public:
  struct Hooks {
    std::function<void(const QJsonValue&)> message;  // a value the page posted (any origin)
    std::function<void(bool)> loadFinished;
  };

  virtual ~WebEngineModulePage() = default;
  // Makes the engine's view with the message channel; false when it cannot (no channel script).
  virtual bool initialize(Hooks hooks) = 0;
  virtual void load(const QUrl& url) = 0;
  // The engine's view (none before initialize); its owner is whoever places it, else the page.
  virtual QWidget* view() const = 0;
  // The address of the page shown now (for the origin check of its messages).
  virtual QUrl shownUrl() const = 0;
  // Clears the cookies and caches of the run's private profile.
  virtual void forgetSignIns() = 0;
};

// The module's one exported function: a new page (never null).
using WebEngineModuleCreate = WebEngineModulePage* (*)();
inline constexpr const char* kWebEngineModuleEntry = "pos_web_engine_create_page";
inline constexpr const char* kWebEngineModuleName = "pos_web_engine";
