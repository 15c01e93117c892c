#include "support/fake_http_exchange.h"

#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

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
  if (reply.trickleParts > 0 && !reply.body.isEmpty()) {
    const auto body = std::make_shared<std::string>(reply.body.toStdString());
    const size_t part = (body->size() + size_t(reply.trickleParts) - 1) / size_t(reply.trickleParts);
    const int interval = reply.trickleIntervalMs;
    res.set_content_provider(
        body->size(), reply.contentType.isEmpty() ? "text/plain" : reply.contentType.toStdString(),
        [body, part, interval](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(interval));
          return sink.write(body->data() + offset, std::min(part, body->size() - offset));
        });
    return;
  }
  if (!reply.body.isEmpty() || !reply.contentType.isEmpty())
    res.set_content(reply.body.toStdString(), reply.contentType.isEmpty() ? "text/plain" : reply.contentType.toStdString());
}
