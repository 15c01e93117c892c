#pragma once

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include "support/wait_for.h"

// A pseudo-terminal pair standing in for the scale's serial line: the program opens the
// terminal end by its path; the test plays the scale on the controlling end.
class ScalePty {
 public:
  ScalePty() {
    char name[256] = {};
    if (::openpty(&_scaleEnd, &_terminalEnd, name, nullptr, nullptr) != 0) return;
    path = QString::fromLocal8Bit(name);
    termios raw{};
    ::tcgetattr(_terminalEnd, &raw);
    ::cfmakeraw(&raw);  // nothing echoed back before the port takes the line over
    ::tcsetattr(_terminalEnd, TCSANOW, &raw);
    ::fcntl(_scaleEnd, F_SETFL, ::fcntl(_scaleEnd, F_GETFL) | O_NONBLOCK);
  }
  ~ScalePty() {
    if (_terminalEnd >= 0) ::close(_terminalEnd);
    if (_scaleEnd >= 0) ::close(_scaleEnd);
  }
  ScalePty(const ScalePty&) = delete;
  ScalePty& operator=(const ScalePty&) = delete;

  bool ok() const { return !path.isEmpty(); }
  // What the terminal has sent so far.
  QByteArray received() {
    char chunk[256];
    for (ssize_t n; (n = ::read(_scaleEnd, chunk, sizeof chunk)) > 0;) _received.append(chunk, n);
    return _received;
  }
  void forget() { _received.clear(); }
  void send(const QByteArray& bytes) { ASSERT_EQ(::write(_scaleEnd, bytes.constData(), bytes.size()), bytes.size()); }
  // Answers the next request ("W", CR) with these chunks.
  bool answerNextRequest(const QList<QByteArray>& chunks) {
    forget();
    if (!waitFor([&] { return received().contains("W\r"); }, 3000)) return false;
    for (const QByteArray& chunk : chunks) {
      send(chunk);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  int lineSettings(termios* out) const { return ::tcgetattr(_terminalEnd, out); }

  QString path;

 private:
  int _scaleEnd = -1;
  int _terminalEnd = -1;
  QByteArray _received;
};
