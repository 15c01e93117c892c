// The fake card terminal a person starts for trying card sales (scripts/fake-card-terminal),
// run as its own program and paid on by the terminal's own PAX client: a sale is approved for
// the amount and tip asked, the certificate the client pinned is the one served after a restart,
// and --decline declines.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

#include "local_storage/local_storage.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/run_task.h"
#include "support/wait_for.h"
#include "utils/temp_store_test_base.h"

namespace {

class FakeCardTerminalTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
  }
  void TearDown() override {
    stop();
    LocalStorage::resetForTesting();
    TempStoreTestBase::TearDown();
  }
  // Starts the program and gives the address it serves on (empty when it did not say).
  QString start(const QStringList& extra = {}) {
    stop();
    process = std::make_unique<QProcess>();
    process->setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/fake_card_terminal"));
    process->setArguments(QStringList{QStringLiteral("--dir"), dir.path()} + extra);
    process->start();
    if (!process->waitForStarted(5000)) return {};
    QString said;
    const QRegularExpression line(QStringLiteral("PAX terminal at (\\S+) port 10009"));
    waitFor([&] {
      said += QString::fromUtf8(process->readAllStandardOutput());
      return line.match(said).hasMatch();
    }, 10000);
    return line.match(said).captured(1);
  }
  void stop() {
    if (!process) return;
    process->kill();
    process->waitForFinished(5000);
    process.reset();
  }
  static void useTerminal(const QString& host) {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = host;
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  QTemporaryDir dir;
  std::unique_ptr<QProcess> process;
};

TEST_F(FakeCardTerminalTest, ASaleIsApprovedForItsAmountAndTipAndThePinnedCertificateHoldsAcrossARestart) {
  // The first start takes an address outside 127.0.0.110 … 119, where the test programs' own
  // PAX terminals start; the restart asks for that very address. Without it the restart took the
  // first free address of the shared range, which a test running at the same time may have
  // taken meanwhile, and the client, which pins the certificate per address, was never asked
  // to trust the kept certificate again.
  const QString host = start({QStringLiteral("--host"), QStringLiteral("127.0.0.130-139")});
  ASSERT_FALSE(host.isEmpty());
  const QStringList onOwnHost = {QStringLiteral("--host"), host};
  useTerminal(host);
  const PaymentTerminalApi api(QStringLiteral("pax"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const PaymentResult sale = runTask(api.payCC(QStringLiteral("REF-DEMO-1"), false, 12.34, 1.5));
    ASSERT_TRUE(sale.isSuccess) << sale.message.toStdString();
    ASSERT_NE(sale.response, nullptr);
    EXPECT_TRUE(sale.response->isApproved());
    EXPECT_DOUBLE_EQ(sale.response->totalAmount, 13.84);
    EXPECT_DOUBLE_EQ(sale.response->tipAmount, 1.5);
    // Started again on the same folder: the same certificate, which the client has pinned.
    if (round == 0) {
      ASSERT_EQ(start(onOwnHost), host);
    }
  }
  QString said;
  EXPECT_TRUE(waitFor([&] {
    said += QString::fromUtf8(process->readAllStandardOutput());
    return said.contains(QStringLiteral("approved 1234 cents with a tip of 150, reference REF-DEMO-1"));
  })) << said.toStdString();
}

TEST_F(FakeCardTerminalTest, DeclineDeclinesEverySale) {
  const QString host = start({QStringLiteral("--decline")});
  ASSERT_FALSE(host.isEmpty());
  useTerminal(host);
  const PaymentResult sale = runTask(PaymentTerminalApi(QStringLiteral("pax")).payCC(QStringLiteral("REF-DEMO-2"), false, 5, std::nullopt));
  EXPECT_FALSE(sale.isSuccess && sale.response && sale.response->isApproved());
}

}  // namespace
