#pragma once

#include <QColor>
#include <QPushButton>
#include <functional>
#include <QCoro/QCoroTask>

class QLabel;

// A filled button that runs an asynchronous action and shows a spinner until
// it completes. A press while busy does nothing.
class FutureButton : public QPushButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    QWidget* child = nullptr;
    std::function<QCoro::Task<>()> onPressed;
    int height = 0;
    QColor backgroundColor;  // invalid: primary
    int radius = 4;
    QMargins padding{8, 4, 8, 4};
  };
  explicit FutureButton(Options options, QWidget* parent = nullptr);

  bool isBusy() const { return _busy; }
  // Starts a run (what a press does).
  void run();

 signals:
  void busyChanged(bool busy);

 private:
  QCoro::Task<> _run();
  void _setBusy(bool busy);
  Options _o;
  bool _busy = false;
  QWidget* _spinner = nullptr;
};
