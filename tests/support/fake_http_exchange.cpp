#include "support/fake_http_exchange.h"

#include <httplib.h>

FakeRequest toFakeRequest(const httplib::Request& req, int port) {
  FakeRequest r;
  r.method = QByteArray::fromStdString(req.method);
  const QByteArray target = QByteArray::fromStdString(req.target);
  const qsizetype q = target.indexOf('?');
  r.path = QString::fromUtf8(q < 0 ? target : target.left(q));
  r.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
  r.decodedPath = QString::fromStdString(req.path);
  for (const auto& [name, value] : req.headers)
    r.headers.append({QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value)});
  r.body = QByteArray::fromStdString(req.body);
  r.port = port;
  return r;
}

void writeFakeReply(const FakeReply& reply, httplib::Response& res) {
  res.status = reply.status;
  if (!reply.body.isEmpty() || !reply.contentType.isEmpty())
    res.set_content(reply.body.toStdString(), reply.contentType.isEmpty() ? "text/plain" : reply.contentType.toStdString());
}
