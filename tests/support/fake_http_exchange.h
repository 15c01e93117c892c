#pragma once

#include <string>

#include "support/fake_store_server.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// What the cpp-httplib fakes share: a received request as a FakeRequest (path and query as
// sent, header names in lower case) and a scripted reply written out (its status and body;
// delays and dropped connections are the server's own business).
FakeRequest toFakeRequest(const httplib::Request& req, int port);
void writeFakeReply(const FakeReply& reply, httplib::Response& res);
// A body the client gets as it is, never compressed. Qt's client accepts brotli and gzip, and the
// library would compress a text or JSON body with brotli at its highest quality: for the demo
// store's 250 KB payload that is seconds of CPU on a loaded machine, which the client waits out.
void setUncompressedContent(httplib::Response& res, std::string body, const std::string& contentType);
// Closes the connection that carried `req` at once (a reset), without an answer.
void dropFakeConnection(const httplib::Request& req);
// Binds that refuse an address another listener holds. The library's own options set
// SO_REUSEPORT, which lets a fake of another test program bind the same loopback address and
// port and take half of its connections; these set SO_REUSEADDR alone, so a port in TIME_WAIT
// is still taken again at once.
void bindExclusively(httplib::Server& server);
