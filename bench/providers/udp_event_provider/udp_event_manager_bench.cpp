// Decoding store event frames through UdpEventManager beside the same frames through plain
// OpenSSL + zlib + nlohmann. Goal: the manager's time at most 0.6 of the plain libraries' time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <stdexcept>
#include <vector>

#include "local_storage/local_storage.h"
#include "support/median.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "utils/json.h"
#include "utils/sp_utils.h"

namespace {

// Frames in one round. A round that handles any other number marks the run as having dropped a
// frame.
constexpr int kFrames = 1000;

// Holds the frames both roads decode and the key they were encrypted with. The key is stored for
// the manager and kept here for rawDecode, so the two work on the same input.
struct Setup {
  QTemporaryDir dir;
  QByteArray key = QByteArray(32, Qt::Uninitialized);
  std::vector<QString> frames;

  Setup() {
    qputenv("POS_DATA_DIR", dir.path().toUtf8());
    SpUtil::getInstance();
    // These ids have to match the frames: "c1" is their CompanyID and "pos-1" stands among their
    // Targets. The benchmark stops with an exception if they cannot be stored.
    if (!LocalStorage::setCompanyId(QStringLiteral("c1")) || !LocalStorage::setDeviceId(QStringLiteral("pos-1")))
      throw std::runtime_error("the benchmark's preferences were not stored");
    // 32 bytes is the key length of AES-256. The key is made before the frames, which are
    // encrypted with it.
    RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), 32);
    StoreEventCipher::storeKey(QString::fromLatin1(key.toBase64()));
    // The manager's console line per event is left out of the timing.
    QLoggingCategory::setFilterRules(QStringLiteral("pos.events.info=false"));
    for (int i = 0; i < kFrames; ++i) frames.push_back(frame(i));
  }

  // Builds one frame from the inside out: the payload is compressed and put into a JSON message as
  // Base64, the message is encrypted, the IV is appended, and the whole becomes Base64 text.
  // rawDecode undoes these steps in reverse.
  QString frame(int i) const {
    // Adding 100000 keeps the number at six digits, so all payloads are 32 bytes long.
    const std::string payload = "6650e0c2a1f4b6" + std::to_string(100000 + i) + "-order-saved";
    // compressBound gives the worst case for the buffer. compress then sets size to the length
    // really used, and the buffer is cut to that.
    uLongf size = compressBound(uLong(payload.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(payload.data()),
             uLong(payload.size()));
    packed.truncate(qsizetype(size));
    const Json message{{"CompanyID", "c1"},
                       {"Targets", Json::array({"pos-1", "pos-2", "kiosk-1"})},
                       {"UpdateType", "ORDER_SAVED"},
                       {"Data", packed.toBase64().toStdString()},
                       {"Beep", true},
                       {"Timestamp", "2024-05-01T12:00:00.123Z"}};
    const std::string plain = message.dump();
    unsigned char iv[16];
    RAND_bytes(iv, 16);
    // CBC padding adds 1 to 16 bytes and the IV another 16, so 32 extra bytes are enough. A
    // 300-byte message encrypts to 304 bytes and becomes 320 with the IV.
    QByteArray out(qsizetype(plain.size() + 32), Qt::Uninitialized);
    int n = 0, last = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()), iv);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size()));
    // Writes the last padded block right behind the n bytes already produced; the ciphertext is n
    // + last bytes long.
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(n + last);
    // The IV goes at the end, where the decoder takes it from the last 16 bytes.
    out.append(reinterpret_cast<const char*>(iv), 16);
    return QString::fromLatin1(out.toBase64());
  }
};

Setup& setup() {
  static Setup s;
  return s;
}

// The same steps with the libraries alone: Base64, AES-256-CBC, JSON, Base64, inflate, UTF-8.
bool rawDecode(const QString& frameText, const QByteArray& key, std::string& payloadOut) {
  const QByteArray latin = frameText.toLatin1();
  // Base64 turns four characters into three bytes, so a buffer as long as the text is large
  // enough.
  std::string bytes(size_t(latin.size()), '\0');
  int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                reinterpret_cast<const unsigned char*>(latin.constData()), int(latin.size()));
  // Covers the -1 that EVP_DecodeBlock returns for bad input as well as frames too short for one
  // cipher block and the IV.
  if (decoded < 32) return false;
  // EVP_DecodeBlock counts padding as data bytes. A 320-byte frame is 428 characters ending in one
  // '=', decodes to 321, and is cut back to 320.
  int pad = 0;
  if (latin.endsWith("==")) pad = 2;
  else if (latin.endsWith('=')) pad = 1;
  bytes.resize(size_t(decoded - pad));
  // The last 16 bytes are the IV and the rest is ciphertext: 304 of 320 bytes in the example
  // above.
  const size_t cipherLen = bytes.size() - 16;
  std::string plain(cipherLen, '\0');
  int n = 0, last = 0;
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // The chain stops at the first step that fails. The context is freed after it in either case,
  // before the result is looked at.
  const bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                                     reinterpret_cast<const unsigned char*>(key.constData()),
                                     reinterpret_cast<const unsigned char*>(bytes.data() + cipherLen)) == 1 &&
                  EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n,
                                    reinterpret_cast<const unsigned char*>(bytes.data()), int(cipherLen)) == 1 &&
                  EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &last) == 1;
  EVP_CIPHER_CTX_free(ctx);
  if (!ok) return false;
  // Cuts off the room that the removed padding had taken.
  plain.resize(size_t(n + last));
  const Json message = Json::parse(plain);
  if (message.at("CompanyID").get<std::string>() != "c1") return false;
  const std::string data = message.at("Data").get<std::string>();
  // Targets and UpdateType are looked up although the result does not need them, so this road also
  // pays for reading those fields.
  benchmark::DoNotOptimize(message.at("Targets").size());
  benchmark::DoNotOptimize(message.at("UpdateType").get<std::string>());
  std::string packed(data.size(), '\0');
  int packedLen = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(packed.data()),
                                  reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
  if (packedLen < 0) return false;
  // Takes off the bytes that stand for '=' in the last two characters. Ten packed bytes make 16
  // characters with two '=', decode to 12, and come back to 10. The min keeps the range valid for
  // text shorter than two characters.
  packedLen -= int(std::count(data.end() - std::min<size_t>(2, data.size()), data.end(), '='));
  // A fixed limit on the inflated payload. The 32-byte payloads fit easily; anything above 4096
  // bytes makes uncompress fail and the frame count as dropped.
  std::string out(4096, '\0');
  uLongf outLen = uLongf(out.size());
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, reinterpret_cast<const Bytef*>(packed.data()),
                 uLong(packedLen)) != Z_OK)
    return false;
  out.resize(outLen);
  // The detour through QString is the UTF-8 step of the comparison, and its cost belongs to the
  // measured time.
  payloadOut = QString::fromUtf8(out.data(), qsizetype(out.size())).toStdString();
  return true;
}

// Passes all frames to the manager and returns the seconds taken. dropped is only ever raised
// here, so one bad round marks the whole run.
double managerRound(Setup& s, bool& dropped) {
  const auto t0 = std::chrono::steady_clock::now();
  int handled = 0;
  for (const QString& f : s.frames) handled += UdpEventManager::handleFrame(f) ? 1 : 0;
  dropped = dropped || handled != kFrames;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double rawRound(Setup& s, bool& dropped) {
  const auto t0 = std::chrono::steady_clock::now();
  int handled = 0;
  std::string payload;
  for (const QString& f : s.frames) handled += rawDecode(f, s.key, payload) ? 1 : 0;
  // Keeps the decoded text in use, so the compiler cannot discard the decoding.
  benchmark::DoNotOptimize(payload);
  dropped = dropped || handled != kFrames;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Medians in seconds and the number of round pairs from the latest completed ratio run. Each such
// run overwrites the one before.
struct LastRun {
  double manager = 0, raw = 0;
  size_t rounds = 0;
} _last;

void BM_ThroughManager(benchmark::State& state) {
  Setup& s = setup();
  bool dropped = false;
  for (auto _ : state) {
    managerRound(s, dropped);
    // Falls outside the clock in managerRound but inside the benchmark's own loop, so the
    // library's figure includes it.
    QCoreApplication::processEvents();  // what the handlers queued, as between frames
  }
  if (dropped) state.SkipWithError("a frame was dropped");
  // Lets the library report frames per second; ten iterations count as 10,000 frames.
  state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_RawLibraries(benchmark::State& state) {
  Setup& s = setup();
  bool dropped = false;
  for (auto _ : state) {
    rawRound(s, dropped);
    QCoreApplication::processEvents();
  }
  if (dropped) state.SkipWithError("a frame was dropped");
  state.SetItemsProcessed(state.iterations() * kFrames);
}

// The two roads in alternated rounds, so a change of the machine's load between two separate
// runs does not bend the ratio; the figure is the ratio of the medians.
void BM_ManagerOverRawLibrariesRatio(benchmark::State& state) {
  Setup& s = setup();
  bool dropped = false;
  std::vector<double> manager, raw;
  for (auto _ : state) {
    // The event loop runs before each round of either road, as between frames.
    QCoreApplication::processEvents();
    manager.push_back(managerRound(s, dropped));
    QCoreApplication::processEvents();
    raw.push_back(rawRound(s, dropped));
  }
  // Returns before the counter and _last are set, so a run with a dropped frame adds nothing to
  // the closing line.
  if (dropped) {
    state.SkipWithError("a frame was dropped");
    return;
  }
  const double m = bench_support::median(manager), r = bench_support::median(raw);
  state.counters["ratio"] = r > 0 ? m / r : 0;
  // Filled by position: the manager's median, the raw libraries' median, then the rounds.
  _last = {m, r, manager.size()};
}

BENCHMARK(BM_ThroughManager)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RawLibraries)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// One iteration here runs both roads, so the time in the table is their sum; the comparison is in
// the "ratio" counter.
BENCHMARK(BM_ManagerOverRawLibrariesRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Printed once, at exit, from the longest (last) run of the alternated benchmark.
struct Ratio {
  ~Ratio() {
    // Stays silent if the ratio benchmark did not complete a run, and guards the division below.
    if (_last.rounds == 0 || _last.raw <= 0) return;
    // Medians are turned from seconds into milliseconds per round. With 1000 frames a round, 6 ms
    // also means 6 us a frame; beside 12 ms for the raw libraries it prints 0.50, within the goal.
    std::printf("store event frames (%d per round, %zu alternated rounds): manager %.3f ms, raw libraries %.3f ms, "
                "manager at %.2f of the raw libraries' time (goal <= 0.60)\n",
                kFrames, _last.rounds, _last.manager * 1000, _last.raw * 1000, _last.manager / _last.raw);
  }
} _ratio;

}  // namespace
