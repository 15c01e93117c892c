#pragma once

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
// Closes the connection that carried `req` at once (a reset), without an answer.
void dropFakeConnection(const httplib::Request& req);
// Binds that refuse an address another listener holds. The library's own options set
// SO_REUSEPORT, which lets a fake of another test program bind the same loopback address and
// port and take half of its connections; these set SO_REUSEADDR alone, so a port in TIME_WAIT
// is still taken again at once.
void bindExclusively(httplib::Server& server);
