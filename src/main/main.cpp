#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "local_storage/item_name_util.h"
#include "services/http/log/log_service.h"
#include "ui/runtime/ui_runtime.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("pos_terminal");
  QApplication::setApplicationVersion(POS_VERSION);

  // Process-wide seams, before anything reads the store data or logs.
  ItemNameUtil::installCatalogueNames();
  LogService::installAsErrorLog();
  if (!UiRuntime::initialize()) qWarning() << "start-up: the translation tables could not be read";

  QWidget root;
  root.setObjectName("MyApp");
  root.setWindowTitle("POS Terminal");
  root.resize(1280, 800);
  UiRuntime::installRoot(&root, QSizeF(1280, 800));
  root.show();
  return app.exec();
}
