// A network printer for trying terminals on one machine: `fake_printer --dir DIR [--port 9100]
// ADDRESS...` listens on each loopback address and keeps every print job (one connection) as
// "<address>-<n>.bin" with what a printer would make of it beside it, "<address>-<n>.txt".
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <memory>
#include <vector>

#include "support/escpos_decoder.h"

namespace {

// Gives each decoded event a line of its own, in the order it came: a text event "Total", a feed
// of 3 and a cut become "Total", "[feed 3]" and "[cut]". Kinds without a case leave no line, and a
// job with no events still yields a single newline.
QString _describe(const DecodedReceipt& receipt) {
  QStringList out;
  for (const EscPosEvent& e : receipt.events) {
    switch (e.kind) {
      case EscPosEvent::Kind::text: out << e.text; break;
      case EscPosEvent::Kind::feed: out << QStringLiteral("[feed %1]").arg(e.count); break;
      case EscPosEvent::Kind::cut: out << QStringLiteral("[cut]"); break;
      case EscPosEvent::Kind::beep: out << QStringLiteral("[beep %1]").arg(e.count); break;
      case EscPosEvent::Kind::drawer: out << QStringLiteral("[cash drawer]"); break;
      case EscPosEvent::Kind::raster: out << QStringLiteral("[image %1x%2]").arg(e.image.width()).arg(e.image.height()); break;
      case EscPosEvent::Kind::qr: out << QStringLiteral("[qr %1]").arg(QString::fromUtf8(e.data)); break;
      default: break;
    }
  }
  return out.join(u'\n') + u'\n';
}

// QSaveFile writes to a temporary file and puts it at `path` only on commit, so a short write or a
// failed commit returns false without leaving a half-written job under the final name.
bool _write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A fake network printer that keeps and decodes its jobs."));
  parser.addHelpOption();
  const QCommandLineOption dir({QStringLiteral("dir")}, QStringLiteral("Folder of the jobs."), QStringLiteral("dir"));
  const QCommandLineOption port({QStringLiteral("port")}, QStringLiteral("Port."), QStringLiteral("port"), QStringLiteral("9100"));
  parser.addOptions({dir, port});
  parser.addPositionalArgument(QStringLiteral("address"), QStringLiteral("Loopback addresses to listen on."));
  parser.process(app);
  QTextStream err(stderr);
  const QString folder = parser.value(dir);
  // mkpath also succeeds for a folder that already exists, so a second run can use the same one.
  // Wrong usage ends with 2, a failed listen below with 1.
  if (folder.isEmpty() || parser.positionalArguments().isEmpty() || !QDir().mkpath(folder)) {
    err << "fake_printer: give --dir DIR and at least one address\n";
    return 2;
  }
  std::vector<std::unique_ptr<QTcpServer>> servers;
  for (const QString& address : parser.positionalArguments()) {
    const QHostAddress host(address);
    // Text that is not an IP address gives a null host. Names are not looked up, so "localhost" is
    // refused here too.
    if (host.isNull() || !host.isLoopback()) {
      err << "fake_printer: " << address << " is not a loopback address\n";
      return 2;
    }
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(host, quint16(parser.value(port).toUInt()))) {
      err << "fake_printer: " << address << ':' << parser.value(port) << ": " << server->errorString() << '\n';
      return 1;
    }
    // The lambda keeps the plain pointer because the unique_ptr is moved into `servers` below; the
    // server object itself stays where it is.
    QTcpServer* raw = server.get();
    QObject::connect(raw, &QTcpServer::newConnection, raw, [raw, address, folder] {
      static int jobs = 0;
      while (QTcpSocket* socket = raw->nextPendingConnection()) {
        // Both handlers below hold this buffer, and it goes when the socket and its connections
        // are deleted.
        auto bytes = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, bytes] { *bytes += socket->readAll(); });
        // The end of the connection is the end of the job, so decoding waits for it. The read at
        // the top of the handler picks up bytes that readyRead has not collected.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, bytes, address, folder] {
          *bytes += socket->readAll();
          socket->deleteLater();
          if (bytes->isEmpty()) return;  // a terminal's check that the printer is there
          const QString base = QDir(folder).filePath(QStringLiteral("%1-%2").arg(address).arg(++jobs));
          const QString text = _describe(decodeEscPos(*bytes));
          // The text file is tried only once the raw bytes are stored; if either fails, the line
          // printed says so and still shows the decoded text.
          const bool saved = _write(base + QStringLiteral(".bin"), *bytes) && _write(base + QStringLiteral(".txt"), text.toUtf8());
          QTextStream out(stdout);
          out << (saved ? "job " : "job NOT SAVED ") << base << " (" << bytes->size() << " bytes)\n" << text << Qt::endl;
        });
      }
    });
    servers.push_back(std::move(server));
    QTextStream(stdout) << "printer on " << address << ':' << parser.value(port) << Qt::endl;
  }
  return app.exec();
}
