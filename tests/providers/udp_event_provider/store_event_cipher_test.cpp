// Store events on a terminal without the ciphers' module: every frame and datagram is dropped
// saying why (the module, never the frame or the key), and the stored key stays as it was.
#include "providers/udp_event_provider/store_event_cipher.h"

#include <gtest/gtest.h>

#include "providers/udp_event_provider/handheld_event_listener.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "support/fresh_process.h"
#include "utils/temp_store_test_base.h"

namespace {

namespace sfx = store_event_fixtures;

class StoreEventCipherTest : public TempStoreTestBase {};

TEST_F(StoreEventCipherTest, WithoutTheCipherModuleFramesAreDroppedSayingWhyAndTheKeyStays) {
  expectInFreshProcess(
      [](FreshProcessReport& report) {
        qputenv("POS_CRYPTO_MODULE", "/nonexistent/libpos_crypto.so");
        const QString why = QStringLiteral("the cipher is not available: no pos_crypto module found");
        SpUtil::getInstance();
        report.expect(StoreEventCipher::storeKey(sfx::kKey), QStringLiteral("the key is stored"));
        const auto thrown = [](const std::function<void()>& step) {
          try {
            step();
          } catch (const StoreEventCipher::Unavailable& e) {
            return QString::fromUtf8(e.what());
          } catch (const std::exception& e) {
            return QStringLiteral("another error: ") + QString::fromUtf8(e.what());
          }
          return QStringLiteral("no error");
        };
        const QString deciphering = thrown([] { StoreEventCipher::decipher(sfx::kOrderOpen.toLatin1()); });
        report.expect(deciphering == why, "decipher: " + deciphering);
        const QString enciphering =
            thrown([] { StoreEventCipher::encipher("{}", QByteArray(32, 'k'), QByteArray(16, 'v')); });
        report.expect(enciphering == why, "encipher: " + enciphering);
        const bool decoded = UdpEventManager::decodeFrame(sfx::kOrderOpen).has_value();
        report.expect(!decoded, QStringLiteral("the stream's frame is dropped"));
        QString dropped;
        const bool read = HandheldEventListener::read(sfx::kOrderOpen.toLatin1(),
                                                      QByteArray::fromBase64(sfx::kKey.toLatin1()), &dropped)
                              .has_value();
        report.expect(!read && dropped == why, "the hand-held's datagram: " + dropped);
        report.expect(StoreEventCipher::storedKey() == sfx::kKey, QStringLiteral("the key stays stored"));
      },
      "dropped a store event frame: the cipher is not available: no pos_crypto module found");
}

}  // namespace
