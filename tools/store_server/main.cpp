// The local store server: `store_server [--data DIR] [--store FILE] [--host 127.0.0.1]
// [--port 5000] [--relay-port 5001] [--card-terminal http://HOST:PORT] [--pictures DIR]`.
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDateTime>
#include <QDir>
#include <QTextStream>

#include <cstdio>

#include "store_server.h"

// Reads the options, starts the server and runs the event loop. The exit code is 2 when the
// options cannot be used, 1 when the server does not start, and otherwise what the event loop
// returns.
int main(int argc, char** argv) {
  // The kitchen tickets printed as pictures are drawn with the program's fonts, which need a
  // graphical application; the server shows no window, so it needs no display either.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The platform has to be set before this line, because the application object loads its platform
  // plugin while it is constructed.
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("store_server"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("The local store server for terminals on this machine."));
  parser.addHelpOption();
  const QCommandLineOption data({QStringLiteral("data")}, QStringLiteral("Folder of the kept orders and the event key."),
                                QStringLiteral("dir"), QDir::home().filePath(QStringLiteral(".local/share/pos-store-server")));
  const QCommandLineOption store({QStringLiteral("store")}, QStringLiteral("The store (demo_data.json)."), QStringLiteral("file"));
  const QCommandLineOption host({QStringLiteral("host")}, QStringLiteral("Loopback address to listen on."),
                                QStringLiteral("address"), QStringLiteral("127.0.0.1"));
  const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("API and event port."), QStringLiteral("port"),
                                QStringLiteral("5000"));
  const QCommandLineOption relayPort({QStringLiteral("relay-port")}, QStringLiteral("Relay port."), QStringLiteral("port"),
                                     QStringLiteral("5001"));
  const QCommandLineOption card({QStringLiteral("card-terminal")},
                                QStringLiteral("Where the relay passes card captures and voids (http://host:port)."),
                                QStringLiteral("url"));
  const QCommandLineOption pictures({QStringLiteral("pictures")},
                                    QStringLiteral("Folder of the store's pictures (default: beside the store, else the demo's)."),
                                    QStringLiteral("dir"));
  parser.addOptions({data, store, host, port, relayPort, card, pictures});
  // Ends the program by itself for the help option and for an option it does not know, so the code
  // below sees parsed options only.
  parser.process(app);

  store_server::StoreServer::Options options;
  options.dataDir = parser.value(data);
  options.storeFile = parser.value(store);
  options.host = parser.value(host);
  // `toUInt` gives 0 and sets its flag to false for text that is not a whole number. The flags are
  // kept apart from the values so that the test below can tell unreadable text from a typed 0.
  bool okPort = false, okRelay = false;
  options.apiPort = quint16(parser.value(port).toUInt(&okPort));
  options.relayPort = quint16(parser.value(relayPort).toUInt(&okRelay));
  options.cardTerminal = parser.value(card);
  options.picturesDir = parser.value(pictures);
  QTextStream err(stderr);
  // The store option has no default, so leaving it out gives an empty text here, while both ports
  // fall back to their defaults.
  if (options.storeFile.isEmpty() || !okPort || !okRelay) {
    err << "store_server: give --store FILE and whole port numbers\n";
    return 2;
  }
  store_server::StoreServer server(options);
  // Connected before `start`, so that what the server logs while starting is printed too.
  // `Qt::endl` flushes each line, which lets a reader of a piped output follow along.
  QObject::connect(&server, &store_server::StoreServer::logged, [](const QString& line) {
    QTextStream out(stdout);
    out << QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss.zzz ")) << line << Qt::endl;
  });
  QString error;
  if (!server.start(&error)) {
    err << "store_server: " << error << Qt::endl;
    return 1;
  }
  QTextStream out(stdout);
  out << "store server on " << options.host << ':' << options.apiPort << " (relay " << options.relayPort << "), company "
      << server.companyId() << "\n"
      << "orders kept in " << QDir(options.dataDir).filePath(QStringLiteral("orders.json")) << "\n"
      << "the terminals' event key (preference storeEventKey) is in " << server.eventKeyFile() << Qt::endl;
  return app.exec();
}
