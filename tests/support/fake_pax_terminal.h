#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

#include "support/fake_terminal_server.h"

// A PAX terminal for tests: HTTPS on 127.0.K.N:10009 (N from 110, K from 0) with a throwaway
// self-signed certificate made when it starts. Each request's query is read as a Base64
// POSLink frame whose LRC the fake checks on its own; a frame that fails is answered with
// status 400 and counted. Replies are scripted frames (frame() builds one).
class FakePaxTerminal {
 public:
  static constexpr int kPort = 10009;

  FakePaxTerminal();

  QString host() const { return _server->host(); }
  FakeTerminalServer& server() { return *_server; }
  // The SHA-256 fingerprint (lowercase hex) of the certificate now served.
  QString fingerprint() const { return _fingerprint; }
  // Serves another throwaway self-signed certificate from now on.
  void useNewCertificate();
  // Serves a certificate signed by a throwaway authority that nobody trusts.
  void useAuthoritySignedCertificate();

  void reply(const QByteArray& frame) { _server->reply(answer(frame)); }
  void replyOnce(const QByteArray& frame) { _server->replyOnce(answer(frame)); }
  void replyOnce(FakeReply reply) { _server->replyOnce(std::move(reply)); }

  // The decoded frames that arrived, in order.
  QList<QByteArray> frames() const;
  // Requests whose frame was not whole or had a wrong LRC.
  int badFrames() const { return *_bad; }
  void clearRequests() { _server->clearRequests(); }
  QList<FakeRequest> requests() const { return _server->requests(); }
  bool waitForRequests(int count = 1, int timeoutMs = 5000) const { return _server->waitForRequests(count, timeoutMs); }

  // STX, the fields joined by FS, ETX and the LRC (or a wrong one).
  static QByteArray frame(const QList<QByteArray>& fields, bool rightLrc = true);
  // The sub-fields of one reply field, joined by the unit separator.
  static QByteArray group(const QList<QByteArray>& parts) { return parts.join('\x1f'); }
  static FakeReply answer(const QByteArray& frame) {
    FakeReply reply;
    reply.body = frame;
    reply.contentType = "text/plain";
    return reply;
  }
  // The LRC check of a request frame: STX first, ETX before the last byte, and that byte the
  // exclusive-or of everything between them (ETX included).
  static bool wholeFrame(const QByteArray& frame);

 private:
  void _useSelfSigned();

  std::unique_ptr<FakeTerminalServer> _server;
  std::shared_ptr<int> _bad = std::make_shared<int>(0);
  QString _fingerprint;
};
