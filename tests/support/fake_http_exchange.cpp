/*
 * Translates between cpp-httplib's request and response objects and the plain FakeRequest and
 * FakeReply records, and reaches below the library to the sockets. A handler first turns the
 * request into a record, picks a reply, then has it written into the response; no state is kept
 * between calls. Bodies are handed over as providers that share ownership of the bytes, because
 * the library calls them after the handler has returned.
 */
#include "support/fake_http_exchange.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

FakeRequest toFakeRequest(const httplib::Request& req, int port) {
  FakeRequest r;
  r.method = QByteArray::fromStdString(req.method);
  // Splits at the first '?' only: "/a?b=1?c" gives the path "/a" and the query "b=1?c".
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
    // Rounded up, so there are never more writes than trickleParts: 10 bytes in 4 parts go out as
    // 3, 3, 3 and 1.
    const size_t part = (body->size() + size_t(reply.trickleParts) - 1) / size_t(reply.trickleParts);
    const int interval = reply.trickleIntervalMs;
    res.set_content_provider(
        body->size(), reply.contentType.isEmpty() ? "text/plain" : reply.contentType.toStdString(),
        [body, part, interval](size_t offset, size_t, httplib::DataSink& sink) {
          // The first part goes out at once; the pause comes before each later one.
          if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(interval));
          return sink.write(body->data() + offset, std::min(part, body->size() - offset));
        });
    return;
  }
  if (!reply.body.isEmpty() || !reply.contentType.isEmpty())
    setUncompressedContent(res, reply.body.toStdString(), reply.contentType.isEmpty() ? "text/plain" : reply.contentType.toStdString());
}

void setUncompressedContent(httplib::Response& res, std::string body, const std::string& contentType) {
  if (body.empty()) {
    res.set_content(std::string(), contentType);
    return;
  }
  // The library compresses a body set whole, never one given by a provider of known length.
  const auto held = std::make_shared<const std::string>(std::move(body));
  res.set_content_provider(held->size(), contentType, [held](size_t offset, size_t length, httplib::DataSink& sink) {
    return sink.write(held->data() + offset, std::min(length, held->size() - offset));
  });
}

// Closes the connection of a request without answering: finds the socket by its two ends.
void dropFakeConnection(const httplib::Request& req) {
  // Only the ports are compared. A client socket in the same process has the two ports swapped, so
  // it is not taken for the server's end.
  for (int fd = 3; fd < 4096; ++fd) {
    sockaddr_in local{}, peer{};
    socklen_t len = sizeof(local);
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0 || local.sin_family != AF_INET) continue;
    len = sizeof(peer);
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) != 0) continue;
    if (ntohs(local.sin_port) != req.local_port || ntohs(peer.sin_port) != req.remote_port) continue;
    linger hard{.l_onoff = 1, .l_linger = 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof(hard));
    // Shut down but not closed: the library still owns the descriptor, and closing it here could
    // hand its number to another socket.
    shutdown(fd, SHUT_RDWR);
    return;
  }
}

void bindExclusively(httplib::Server& server) {
  server.set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
}
