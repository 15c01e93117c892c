#pragma once

#include <QList>

#include "support/fake_store_server.h"

// The ways a kitchen send fails at the store server that staff answer by pressing again: the
// server refuses it (409), or its answer never comes (the server may have taken it).
struct SendFailure {
  const char* name;
  FakeReply reply;
};

inline QList<SendFailure> sendFailuresPressedAgain() {
  return {{"refused with 409", FakeReply::json({{"message", "order changed"}}, 409)},
          {"answer lost", FakeReply::dropped()}};
}
