#pragma once

#include <QNetworkReply>
#include <QPointer>

#include <coroutine>

// `co_await ReplyFinished(reply)` waits for the reply's end, and resumes the awaiting
// coroutine once only. Qt 6.4 can emit `finished` a second time for a reply aborted while its
// answer was being delivered (the abort ends the reply, then the answer's queued end ends it
// again); a plain connection would then resume the coroutine after it has run to its end and
// its frame is gone.
class ReplyFinished {
 public:
  explicit ReplyFinished(QNetworkReply* reply) : _reply(reply) {}

  bool await_ready() const noexcept { return !_reply || _reply->isFinished(); }
  void await_suspend(std::coroutine_handle<> awaiting) {
    QObject::connect(
        _reply.data(), &QNetworkReply::finished, _reply.data(), [awaiting] { awaiting.resume(); },
        Qt::SingleShotConnection);
  }
  void await_resume() const noexcept {}

 private:
  QPointer<QNetworkReply> _reply;
};
