#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("pos_terminal");
  QApplication::setApplicationVersion(POS_VERSION);

  QWidget root;
  root.setObjectName("MyApp");
  root.setWindowTitle("POS Terminal");
  root.resize(1280, 800);
  root.show();
  return app.exec();
}
