#pragma once

#include <QString>
#include <QWidget>

#include "ui/shared_widgets/dialog_card.h"
#include <functional>

class QLabel;

// Where the dialog hears the card reader's events: `listen` subscribes (and
// replaces any earlier subscription of the program), `stop` ends it. The
// payment service installs its reader's pair at start-up.
struct MagtekEventSource {
  using Handler = std::function<void(const QString& eventType, const QString& data)>;
  std::function<void(Handler)> listen;
  std::function<void()> stop;
};

// The shown state of the reader: "Connecting" at first, then the data of the
// latest connection event (type "0") with its first letter in upper case.
class MagtekConnectionText {
 public:
  static constexpr const char* kConnectionEvent = "0";
  QString text() const { return _text; }
  // True when the event changed the shown text.
  bool onEvent(const QString& eventType, const QString& data);

 private:
  QString _text = "Connecting";
};

// A small dialog that follows the card reader's connection state until the
// user closes it.
class MagtekConnectState : public DialogCard {
  Q_OBJECT
 public:
  static void setEventSource(MagtekEventSource source);
  static const MagtekEventSource& eventSource();
  // Opens the dialog on the context's navigator and returns at once.
  static void show(QWidget* context);

  explicit MagtekConnectState(QWidget* parent = nullptr);
  ~MagtekConnectState() override;
  QString stateText() const { return _state.text(); }

 private:
  void _stopListening();
  MagtekConnectionText _state;
  QLabel* _label = nullptr;
  bool _listening = false;
};

// Asks whether to leave the program; "exit" ends it at once with code 0.
class ExitWarningView : public DialogCard {
  Q_OBJECT
 public:
  // How the program ends; tests install a recorder.
  using ExitFunction = std::function<void(int code)>;
  static void setExitFunction(ExitFunction exit);
  static void show(QWidget* context);

  explicit ExitWarningView(QWidget* parent = nullptr);
};
