#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "support/fake_terminal_server.h"

// A Dejavoo terminal for tests: plain HTTP on 127.0.K.N:8443 (N from 120, K from 0) that records the raw
// request line of every request and answers scripted XML.
class FakeDejavooTerminal : public FakeTerminalServer {
 public:
  static constexpr int kPort = 8443;

  FakeDejavooTerminal() : FakeTerminalServer(kPort, 120, 129) {}

  static FakeReply xml(const QString& body) { return FakeReply::text(body, 200, "text/xml"); }

  // The request text a request carried in "TerminalTransaction", percent-decoded.
  static QString transaction(const FakeRequest& r) {
    const QByteArray prefix = "TerminalTransaction=";
    if (!r.rawQuery.startsWith(prefix)) return {};
    return QUrl::fromPercentEncoding(r.rawQuery.mid(prefix.size()));
  }
};
