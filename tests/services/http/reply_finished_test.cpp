#include "services/http/reply_finished.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QCoreApplication>

#include <memory>

namespace {

// A reply that ends when told, as often as told: Qt's own reply ended a second time after a
// deadline abort that crossed its answer.
class EndingReply : public QNetworkReply {
 public:
  EndingReply() { open(QIODevice::ReadOnly); }
  void end() {
    setFinished(true);
    emit finished();
  }
  void abort() override {}

 protected:
  qint64 readData(char*, qint64) override { return -1; }
};

struct Waiter {
  int resumed = 0;
  bool ended = false;
};

QCoro::Task<> awaitEnd(QNetworkReply* reply, std::shared_ptr<Waiter> waiter) {
  co_await ReplyFinished(reply);
  ++waiter->resumed;
  waiter->ended = true;
}

TEST(ReplyFinished, ResumesOnceThoughTheReplyEndsTwice) {
  auto reply = std::make_unique<EndingReply>();
  auto waiter = std::make_shared<Waiter>();
  {
    QCoro::Task<> task = awaitEnd(reply.get(), waiter);
    EXPECT_EQ(waiter->resumed, 0) << "it waits for the end";
  }  // dropped, as detached requests are: the coroutine runs on and frees itself at its end
  reply->end();
  EXPECT_EQ(waiter->resumed, 1);
  // A second end must not reach the coroutine, which has run to its end and is gone.
  reply->end();
  QCoreApplication::processEvents();
  EXPECT_EQ(waiter->resumed, 1);
  EXPECT_TRUE(waiter->ended);
}

TEST(ReplyFinished, AReplyThatHasEndedDoesNotWait) {
  EndingReply reply;
  reply.end();
  auto waiter = std::make_shared<Waiter>();
  QCoro::Task<> task = awaitEnd(&reply, waiter);
  EXPECT_EQ(waiter->resumed, 1);
}

}  // namespace
