// The start-up benchmark's baseline: an empty Qt Widgets window that reports its first frame the
// way the program does (POS_FIRST_FRAME=exit).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class EmptyWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (_reported) return;
    _reported = true;
    // As the program reports: once the frame is drawn and handed to the screen.
    QTimer::singleShot(0, qApp, [] {
      std::fputs("first frame\n", stdout);
      std::fflush(stdout);
      if (qgetenv("POS_FIRST_FRAME") == "exit") std::_Exit(0);
    });
  }

 private:
  bool _reported = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  EmptyWindow window;
  window.resize(1280, 800);
  window.show();
  return app.exec();
}
