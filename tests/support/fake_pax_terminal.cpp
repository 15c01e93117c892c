/*
 * Runs a TLS terminal on top of FakeTerminalServer and builds and checks its framed messages. A
 * check registered with the server decodes the query and turns a broken frame away before a
 * scripted reply is used. Changing the certificate updates the fingerprint and restarts the server
 * with the new key pair.
 */
#include "support/fake_pax_terminal.h"

#include <QCryptographicHash>
#include <QSslCertificate>

#include "support/fake_cloud_server.h"

namespace {
QString _sha256(const QByteArray& pem) {
  return QString::fromLatin1(QSslCertificate(pem, QSsl::Pem).digest(QCryptographicHash::Sha256).toHex());
}
}  // namespace

FakePaxTerminal::FakePaxTerminal() {
  const FakeCloudServer::SelfSigned cert = FakeCloudServer::makeSelfSigned(QStringLiteral("PAX terminal"));
  _fingerprint = _sha256(cert.certPem);
  _server = std::make_unique<FakeTerminalServer>(kPort, 110, 119, FakeTerminalServer::Tls{cert.certPem, cert.keyPem});
  // Captured as a shared pointer, so the check needs no pointer to this object.
  auto bad = _bad;
  _server->check([bad](const FakeRequest& r) -> std::optional<FakeReply> {
    if (wholeFrame(QByteArray::fromBase64(r.rawQuery))) return std::nullopt;
    ++*bad;
    return FakeReply::text(QStringLiteral("bad frame"), 400);
  });
}

void FakePaxTerminal::useNewCertificate() {
  const FakeCloudServer::SelfSigned cert = FakeCloudServer::makeSelfSigned(QStringLiteral("PAX terminal"));
  _fingerprint = _sha256(cert.certPem);
  _server->restart({cert.certPem, cert.keyPem});
}

void FakePaxTerminal::useAuthoritySignedCertificate() {
  const FakeCloudServer::TestPki pki = FakeCloudServer::makePki(host());
  // The fingerprint of the server's own certificate, not of the authority that signed it.
  _fingerprint = _sha256(pki.serverCertPem);
  _server->restart({pki.serverCertPem, pki.serverKeyPem});
}

QList<QByteArray> FakePaxTerminal::frames() const {
  QList<QByteArray> out;
  for (const FakeRequest& r : _server->requests()) out.append(QByteArray::fromBase64(r.rawQuery));
  return out;
}

QByteArray FakePaxTerminal::frame(const QList<QByteArray>& fields, bool rightLrc) {
  QByteArray f(1, '\x02');
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) f += '\x1c';
    f += fields[i];
  }
  f += '\x03';
  char lrc = 0;
  // Starts after STX and includes ETX: the single field "A" gives 0x41 ^ 0x03 = 0x42.
  for (qsizetype i = 1; i < f.size(); ++i) lrc = char(lrc ^ f[i]);
  // Exclusive-or with a non-zero constant changes the byte whatever the right LRC is.
  f += rightLrc ? lrc : char(lrc ^ 0x5a);
  return f;
}

bool FakePaxTerminal::wholeFrame(const QByteArray& frame) {
  // The size test also keeps the index below in range; the shortest frame that passes is 02 03 03.
  if (frame.size() < 3 || frame.front() != '\x02' || frame[frame.size() - 2] != '\x03') return false;
  char lrc = 0;
  for (qsizetype i = 1; i + 1 < frame.size(); ++i) lrc = char(lrc ^ frame[i]);
  return lrc == frame.back();
}
