#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <optional>

#include "services/http/api_service/refused_answer.h"
#include "support/fake_store_server.h"

// An answer to a reading call that must not give its result.
struct FailureCase {
  const char* name;
  FakeReply reply;
  std::optional<QString> refusal;  // the RefusedError's message; nullopt: another ApiError
};

// Answers `method path` with each case's reply and checks that `call` (which runs the request
// to its end) fails as the case says.
template <class Call>
void expectFailures(FakeStoreServer& server, const QByteArray& method, const QString& path,
                    const QList<FailureCase>& cases, Call call) {
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearScripts();
    server.reply("POST", "/api/log/error", FakeReply::empty(200));
    server.reply(method, path, c.reply);
    try {
      call();
      ADD_FAILURE() << "gave a result";
    } catch (const RefusedError& e) {
      ASSERT_TRUE(c.refusal) << e.message().toStdString();
      EXPECT_EQ(e.message(), *c.refusal);
      EXPECT_EQ(e.status(), c.reply.status);
    } catch (const ApiError& e) {
      EXPECT_FALSE(c.refusal) << e.message().toStdString();
    }
  }
}
