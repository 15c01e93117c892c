/*
 * Runs an HTTPS server on its own thread, with certificates made by OpenSSL at start-up. Each
 * request becomes a FakeRequest, is recorded and matched against the scripts held in State, and
 * the chosen reply is written back after its optional delay. Tests add scripts and read the record
 * while server threads answer, so both sides take State's one mutex. The constructor returns once
 * the server is running; the destructor wakes delayed replies before it stops the server and joins
 * the thread.
 */
#include "support/fake_cloud_server.h"

#include "support/fake_http_exchange.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QThread>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <stdexcept>
#include <thread>

// ---------------------------------------------------------------------------
// Throwaway certificates
// ---------------------------------------------------------------------------

namespace {
struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct X509Free {
  void operator()(X509* c) const { X509_free(c); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Cert = std::unique_ptr<X509, X509Free>;
using Bio = std::unique_ptr<BIO, BioFree>;

void _check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

// The value uses OpenSSL's configuration syntax, as in "critical,CA:TRUE". The context supplies
// the certificates for values that are worked out: "hash" is taken from the subject's public key,
// so the key must be set before this is called.
void _addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  _check(ext != nullptr, "extension");
  // The certificate stores its own copy, at the end of its list because of the -1, so ext is still
  // owned here and has to be freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A self-signed certificate authority.
Cert _makeCa(EVP_PKEY* key) {
  Cert cert(X509_new());
  _check(cert != nullptr, "new");
  // X.509 versions count from zero: 2 means version 3, the one that allows extensions.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  // Valid from an hour ago, so a clock that runs slightly behind does not make the certificate
  // "not yet valid".
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Throwaway test CA"),
                             -1, -1, 0);
  X509_set_issuer_name(cert.get(), name);
  _addExtension(cert.get(), cert.get(), NID_subject_key_identifier, "hash");
  _addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  _addExtension(cert.get(), cert.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  // The signature covers the names, dates, key and extensions, so signing has to come last.
  _check(X509_sign(cert.get(), key, EVP_sha256()) > 0, "sign");
  return cert;
}

// Runs an OpenSSL writer on a memory BIO and copies the text out. The data pointer leads into the
// BIO's own buffer, which is freed on return, so the result must be a copy.
QByteArray _pem(const std::function<int(BIO*)>& write) {
  Bio bio(BIO_new(BIO_s_mem()));
  _check(bio && write(bio.get()) == 1, "pem");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return QByteArray(data, size);
}
}  // namespace

// The authority's private key signs the server certificate and is freed on return. It is not part
// of the result, so nothing more can be issued under this authority later.
FakeCloudServer::TestPki FakeCloudServer::makePki(const QString& ipAddress) {
  Pkey caKey(EVP_EC_gen("P-256"));
  Pkey serverKey(EVP_EC_gen("P-256"));
  _check(caKey && serverKey, "key");
  Cert ca = _makeCa(caKey.get());

  // The server certificate: the address as its only subject name.
  Cert server(X509_new());
  _check(server != nullptr, "new");
  {
    X509_set_version(server.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(server.get()), 2);
    X509_gmtime_adj(X509_getm_notBefore(server.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(server.get()), 7 * 24 * 3600);
    X509_set_pubkey(server.get(), serverKey.get());
    const std::string cn = ipAddress.toStdString();
    X509_NAME_add_entry_by_txt(X509_get_subject_name(server.get()), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    // The issuer must equal the authority's subject name, or a client cannot link this certificate
    // to caPem.
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    _addExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    _addExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
    _addExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    _addExtension(server.get(), ca.get(), NID_subject_alt_name, ("IP:" + cn).c_str());
    _check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "sign");
  }

  TestPki pki;
  pki.caPem = _pem([&](BIO* b) { return PEM_write_bio_X509(b, ca.get()); });
  pki.serverCertPem = _pem([&](BIO* b) { return PEM_write_bio_X509(b, server.get()); });
  pki.serverKeyPem = _pem([&](BIO* b) {
    return PEM_write_bio_PrivateKey(b, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return pki;
}

FakeCloudServer::SelfSigned FakeCloudServer::makeSelfSigned(const QString& commonName) {
  Pkey key(EVP_EC_gen("P-256"));
  _check(key != nullptr, "key");
  Cert cert(X509_new());
  _check(cert != nullptr, "new");
  X509_set_version(cert.get(), 2);
  // A random serial, so that two certificates of the same name differ.
  BIGNUM* serial = BN_new();
  _check(serial && BN_rand(serial, 64, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) == 1, "serial");
  BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(cert.get()));
  BN_free(serial);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 24 * 3600);
  X509_set_pubkey(cert.get(), key.get());
  const std::string cn = commonName.toStdString();
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  // Issuer and subject are the same name and the certificate's own key signs it, so a client can
  // accept it only by trusting this very certificate.
  X509_set_issuer_name(cert.get(), name);
  _addExtension(cert.get(), cert.get(), NID_basic_constraints, "critical,CA:FALSE");
  _addExtension(cert.get(), cert.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
  _addExtension(cert.get(), cert.get(), NID_ext_key_usage, "serverAuth");
  _check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "sign");

  SelfSigned out;
  out.certPem = _pem([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); });
  out.keyPem = _pem([&](BIO* b) { return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
  return out;
}

// ---------------------------------------------------------------------------
// Server
// ---------------------------------------------------------------------------

namespace {
struct CloudRoute {
  QByteArray method;
  QString path;
  bool matches(const FakeRequest& r) const {
    if (method != r.method) return false;
    if (path.endsWith(u'*')) return r.path.startsWith(path.chopped(1));
    return path == r.path;
  }
};
}  // namespace

// The mutex guards stopping, received, once and standing. The host, port and certificate are
// written by the constructor before the server thread starts and only read afterwards, so they
// need no lock.
struct FakeCloudServer::State {
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;

  std::string host;
  int port = 0;
  QByteArray caPem;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;

  QList<FakeRequest> received;
  std::deque<std::pair<CloudRoute, FakeReply>> once;
  QList<std::pair<CloudRoute, Handler>> standing;

  FakeReply answer(const FakeRequest& r) {
    std::unique_lock guard(mutex);
    // Recorded before any matching, so a request that ends in the 404 is counted too.
    received.append(r);
    for (auto it = once.begin(); it != once.end(); ++it) {
      if (it->first.matches(r)) {
        // Taken out before the erase, which destroys the entry that the iterator points to.
        FakeReply reply = it->second;
        once.erase(it);
        return reply;
      }
    }
    for (auto it = standing.rbegin(); it != standing.rend(); ++it) {
      if (it->first.matches(r)) {
        // The handler is copied and the lock released before it runs, because it may call
        // requests() or replyOnce(), which lock the same non-recursive mutex. It runs on a server
        // thread, so whatever it shares with the test needs its own protection.
        Handler handler = it->second;
        guard.unlock();
        return handler(r);
      }
    }
    return FakeReply::text(QStringLiteral("No reply scripted for %1 %2").arg(QString::fromLatin1(r.method), r.path), 404);
  }
};

FakeCloudServer::FakeCloudServer() : _state(std::make_shared<State>()) {
  State& s = *_state;
  // Gives 2 to 251, so test programs running side by side tend to get different addresses. With
  // process id 1000 and a clock of 5, 31005 % 250 is 5 and the host is 127.0.0.7.
  const int n = 2 + int((QCoreApplication::applicationPid() * 31 + QDateTime::currentMSecsSinceEpoch()) % 250);
  s.host = "127.0.0." + std::to_string(n);

  const TestPki pki = makePki(QString::fromStdString(s.host));
  s.caPem = pki.caPem;
  // These BIOs read pki's bytes in place without copying them, so pki must outlive both.
  Bio certBio(BIO_new_mem_buf(pki.serverCertPem.constData(), int(pki.serverCertPem.size())));
  Bio keyBio(BIO_new_mem_buf(pki.serverKeyPem.constData(), int(pki.serverKeyPem.size())));
  Cert cert(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
  Pkey key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
  _check(cert && key, "read back");

  s.server = std::make_unique<httplib::SSLServer>(cert.get(), key.get());
  if (!s.server->is_valid()) throw std::runtime_error("the fake cloud server has no usable TLS context");
  // One request per connection: a stopping server never waits for idle keep-alive connections.
  s.server->set_keep_alive_max_count(1);
  auto handler = [&s](const httplib::Request& req, httplib::Response& res) {
    const FakeReply reply = s.answer(toFakeRequest(req, s.port));
    if (reply.delayMs > 0) {
      std::unique_lock guard(s.mutex);
      // Waiting releases the mutex, so other requests are answered meanwhile. The wait ends early
      // when the server is stopping; otherwise a reply delayed by 30000 ms would hold up the
      // destructor for that long.
      s.wake.wait_for(guard, std::chrono::milliseconds(reply.delayMs), [&s] { return s.stopping; });
    }
    writeFakeReply(reply, res);
  };
  s.server->Get(".*", handler);
  s.server->Post(".*", handler);
  s.server->Put(".*", handler);
  s.server->Patch(".*", handler);
  s.server->Delete(".*", handler);

  // Binding here, before the thread starts, makes the port known to the caller and lets a failure
  // be thrown from the constructor.
  s.port = s.server->bind_to_any_port(s.host);
  if (s.port <= 0) throw std::runtime_error("no free port for the fake cloud server");
  // The loop after this waits for the server to run, since a stop() that came before then could
  // have no effect and leave the destructor's join waiting.
  s.thread = std::thread([&s] { s.server->listen_after_bind(); });
  while (!s.server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeCloudServer::~FakeCloudServer() {
  State& s = *_state;
  {
    // Set under the mutex, so a handler that has just tested the flag and is about to sleep cannot
    // miss the wake-up.
    std::lock_guard guard(s.mutex);
    s.stopping = true;
  }
  s.wake.notify_all();
  // Handlers hold a plain reference to State, so the server must have stopped and its thread ended
  // before State is released.
  s.server->stop();
  if (s.thread.joinable()) s.thread.join();
}

QString FakeCloudServer::host() const { return QString::fromStdString(_state->host); }
int FakeCloudServer::port() const { return _state->port; }
QString FakeCloudServer::authority() const { return host() + u':' + QString::number(port()); }
QString FakeCloudServer::baseUrl() const { return QStringLiteral("https://") + authority(); }
QByteArray FakeCloudServer::caPem() const { return _state->caPem; }

void FakeCloudServer::reply(const QByteArray& method, const QString& path, FakeReply reply) {
  // A standing reply is a handler that returns the same copy each time. Both share one list, so
  // whichever was added last for a route wins.
  handle(method, path, [reply](const FakeRequest&) { return reply; });
}

void FakeCloudServer::replyOnce(const QByteArray& method, const QString& path, FakeReply reply) {
  std::lock_guard guard(_state->mutex);
  _state->once.push_back({CloudRoute{method, path}, std::move(reply)});
}

void FakeCloudServer::handle(const QByteArray& method, const QString& path, Handler handler) {
  std::lock_guard guard(_state->mutex);
  _state->standing.append({CloudRoute{method, path}, std::move(handler)});
}

// Hands out a copy made under the lock, so the caller can walk it while new requests arrive.
QList<FakeRequest> FakeCloudServer::requests() const {
  std::lock_guard guard(_state->mutex);
  return _state->received;
}

QList<FakeRequest> FakeCloudServer::requests(const QByteArray& method, const QString& path) const {
  QList<FakeRequest> out;
  for (const FakeRequest& r : requests())
    if (CloudRoute{method, path}.matches(r)) out.append(r);
  return out;
}

// Empties the record only; standing scripts and unused one-time replies stay in force.
void FakeCloudServer::clearRequests() {
  std::lock_guard guard(_state->mutex);
  _state->received.clear();
}

// Counts the requests of all routes since the last clearRequests(). Events are processed between
// checks because a client living on this thread needs them to send at all.
bool FakeCloudServer::waitForRequests(int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (requests().size() >= count) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  // Checked once more for a request that arrived during the last pass; with a timeout of 0 this
  // may be the only check.
  return requests().size() >= count;
}
