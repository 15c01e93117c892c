// The start-up benchmark's baseline: an empty Qt Widgets window that reports its first frame the
// way the program does (POS_FIRST_FRAME=exit).
#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace {

class EmptyWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (_reported) return;
    _reported = true;
    std::fputs("first frame\n", stdout);
    std::fflush(stdout);
    if (qgetenv("POS_FIRST_FRAME") == "exit") QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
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
