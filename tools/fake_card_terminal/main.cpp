// A PAX card terminal for trying card sales on one machine (a demo kiosk, a POS on the local
// store server): `fake_card_terminal --dir DIR [--decline] [--host 127.0.0.N[-M]]` serves the
// terminal's HTTPS port (10009) on the first free address of 127.0.0.110 … 127.0.0.119 (then of
// .110 … .119 on 127.0.1.0 and further networks; or on the one given, or the first free of N to
// M) and answers every sale with an approval of the amount and tip it was asked for (or, with
// --decline, a decline). Its self-signed certificate is made once and kept in DIR, so that a
// terminal that has pinned it goes on trusting it after a restart. Every sale is printed as it is answered: its amount and
// reference, never a card number (it has none).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

#include <memory>

#include "support/fake_cloud_server.h"
#include "support/fake_pax_terminal.h"
#include "support/fake_terminal_server.h"

namespace {

constexpr char kFs = '\x1c';
constexpr char kUs = '\x1f';

QByteArray _read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool _write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(bytes);
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return file.commit();
}

// The certificate kept in `dir`, made on the first start.
FakeTerminalServer::Tls _certificate(const QString& dir) {
  const QString cert = QDir(dir).filePath(QStringLiteral("terminal-cert.pem"));
  const QString key = QDir(dir).filePath(QStringLiteral("terminal-key.pem"));
  FakeTerminalServer::Tls tls{_read(cert), _read(key)};
  if (!tls.certPem.isEmpty() && !tls.keyPem.isEmpty()) return tls;
  const FakeCloudServer::SelfSigned made = FakeCloudServer::makeSelfSigned(QStringLiteral("PAX terminal"));
  if (!_write(cert, made.certPem) || !_write(key, made.keyPem))
    qWarning("fake_card_terminal: the certificate could not be kept in %s", qPrintable(dir));
  return {made.certPem, made.keyPem};
}

QList<QByteArray> _fields(const QByteArray& frame) {
  if (!FakePaxTerminal::wholeFrame(frame)) return {};
  return frame.mid(1, frame.size() - 3).split(kFs);
}

qint64 _cents(const QByteArray& text) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  return ok && value > 0 ? value : 0;
}

// The terminal's answer to one request frame.
FakeReply _answer(const QByteArray& frame, bool decline, QTextStream& out) {
  const QList<QByteArray> f = _fields(frame);
  if (f.isEmpty()) return FakeReply::text(QStringLiteral("bad frame"), 400);
  if (f.value(0) != "T00") {
    // Anything but a card command (an initialisation, a status) is answered OK.
    return FakePaxTerminal::answer(FakePaxTerminal::frame({"0", f.value(0).left(1) + "01", "1.28", "000000", "OK"}));
  }
  const QList<QByteArray> amounts = f.value(3).split(kUs);
  const qint64 amount = _cents(amounts.value(0));
  const qint64 tip = _cents(amounts.value(1));
  const QByteArray reference = f.value(5).split(kUs).value(0);
  if (decline) {
    out << "declined " << amount << " cents, reference " << reference << Qt::endl;
    return FakePaxTerminal::answer(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  }
  out << "approved " << amount << " cents with a tip of " << tip << ", reference " << reference << Qt::endl;
  const QByteArray total = QByteArray::number(amount + tip);
  return FakePaxTerminal::answer(FakePaxTerminal::frame(
      {"0", "T01", "1.28", "000000", "OK", FakePaxTerminal::group({"000000", "APPROVAL", "DEMO01", "HREF"}), "01",
       FakePaxTerminal::group({total, "", QByteArray::number(tip)}),
       FakePaxTerminal::group({"0000", "1", "1230", "", "", "", "01", "DEMO CARD"}),
       FakePaxTerminal::group({"1", reference, "20240101"}), "", "", "", "EDCTYPE=CREDIT"}));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("A PAX card terminal on loopback for trying card sales"));
  parser.addHelpOption();
  const QCommandLineOption dirOption(QStringLiteral("dir"), QStringLiteral("Where its certificate is kept."),
                                     QStringLiteral("DIR"), QStringLiteral("fake-card-terminal"));
  const QCommandLineOption declineOption(QStringLiteral("decline"), QStringLiteral("Decline every sale."));
  const QCommandLineOption hostOption(
      QStringLiteral("host"),
      QStringLiteral("Serve on this loopback address (127.0.0.N), or the first free of 127.0.0.N-M."),
      QStringLiteral("ADDRESS"));
  parser.addOption(dirOption);
  parser.addOption(declineOption);
  parser.addOption(hostOption);
  parser.process(app);
  int first = 110;
  int last = 119;
  if (parser.isSet(hostOption)) {
    const QRegularExpression form(QStringLiteral("^127\\.0\\.0\\.(\\d{1,3})(?:-(\\d{1,3}))?$"));
    const QRegularExpressionMatch given = form.match(parser.value(hostOption));
    if (given.hasMatch()) {
      first = given.captured(1).toInt();
      last = given.captured(2).isEmpty() ? first : given.captured(2).toInt();
    }
    if (!given.hasMatch() || first < 1 || last > 254 || first > last) {
      qCritical("fake_card_terminal: --host takes a loopback address 127.0.0.N or a range 127.0.0.N-M, not %s",
                qPrintable(parser.value(hostOption)));
      return 1;
    }
  }
  const QString dir = parser.value(dirOption);
  if (!QDir().mkpath(dir)) {
    qCritical("fake_card_terminal: %s cannot be made", qPrintable(dir));
    return 1;
  }
  const bool decline = parser.isSet(declineOption);
  auto out = std::make_shared<QTextStream>(stdout);
  std::unique_ptr<FakeTerminalServer> server;
  try {
    // Without --host it takes the first free address, on further loopback networks too when the
    // usual ten are held; a given address or range is kept to.
    server = std::make_unique<FakeTerminalServer>(
        FakePaxTerminal::kPort, first, last, _certificate(dir),
        parser.isSet(hostOption) ? FakeTerminalServer::Spill::never : FakeTerminalServer::Spill::further);
  } catch (const std::exception& e) {
    qCritical("fake_card_terminal: %s", e.what());
    return 1;
  }
  // The handler runs on the server's threads: each answer is worked out from its request alone.
  auto printing = std::make_shared<std::mutex>();
  server->handle([decline, out, printing](const FakeRequest& r) {
    std::lock_guard guard(*printing);
    return _answer(QByteArray::fromBase64(r.rawQuery), decline, *out);
  });
  *out << "PAX terminal at " << server->host() << " port " << server->port() << (decline ? " (declining)" : "")
       << Qt::endl;
  return app.exec();
}
