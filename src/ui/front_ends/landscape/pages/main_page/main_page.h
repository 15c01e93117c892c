#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "utils/async/providers.h"
#include "utils/json.h"
#include "ui/runtime/page_base.h"

class QLabel;
class QStackedLayout;

namespace landscape {

// Runs each time the router enters the home route: with a stored branch, signs the staff member
// out when the terminal is set to on returning home, and refreshes the last-sync time.
class MainPageGuard {
 public:
  static void onNavigation();
};

// The home page at "/": loads the store data (three attempts 2 s apart, then the retry pop-up
// until a retry succeeds), opens the customer window on a second screen, fetches the terminal
// name, switches to the store's second language on the first load of a run when the terminal
// uses it, then shows the home buttons in the page frame. Without a stored branch it replaces
// the stack by the login route. In demo mode the demo store is loaded instead, and nothing is
// asked of the store server.
class MainPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kAttempts = 3;
  static constexpr qint64 kAttemptPauseMs = 2000;

  explicit MainPage(QWidget* parent = nullptr);

  bool isLoaded() const { return _loaded; }
  // The frame once the data is in; null while the indicator shows.
  PosMainContent* frame() const { return _frame; }
  QString serverAddress() const { return _serverAddress; }

  // The last-sync time as the home page shows it, in the form of the app bar's clock beside it
  // ("12/16/2026 1:06 PM" for the stored "12/16/2026 01:06:35 PM"); any other text as it is.
  static QString lastSyncText(const QString& stored);

  // Set at start and cleared by the first completed after-data step of the run.
  static bool isFirstDataLoad();
  static void resetForTesting();

  // The window system that the customer window needs: the screens' frames, the frame of the
  // screen that holds the program's window, a new second window (its id, or -1) and placing a
  // window on a frame, always on top.
  struct WindowSystem {
    std::function<QList<QRect>()> screens;
    std::function<QRect()> programScreen;
    std::function<int(const Json& arguments)> createWindow;
    std::function<void(int windowId, QRect frame)> placeWindow;
  };
  // Null members put the desktop's back.
  static void setWindowSystem(WindowSystem system);
  // The second window's argument: {"adImages": [...], "theme": colour text or null}.
  static Json secondWindowArguments();

 protected:
  // The indicator and the frame's parts follow the theme and the scale themselves; a redraw
  // paints the indicator at the new size.
  void build() override;

 private:
  QCoro::Task<bool> _loadData();
  QCoro::Task<> _afterGotData();
  bool _tryOpenSecondDisplay();
  void _showFrame();

  QString _serverAddress;
  bool _loaded = false;
  QStackedLayout* _stack = nullptr;
  QPointer<PosMainContent> _frame;
};

}  // namespace landscape
