#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QList>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QString>

#include <utility>

#include "platform/window_link.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"

// Opens a customer window on `main` (named `name` and this process's id) without starting a
// process: `window` joins it, records every call it gets as (method, argument text) in `calls`,
// and becomes the relay's customer window. `run` runs a task to its end (a test base's run()).
template <class Run>
void openCustomerWindow(WindowLink& main, WindowLink& window, QList<std::pair<QString, QString>>& calls,
                        const char* name, Run&& run) {
  ASSERT_TRUE(main.listen(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid())));
  QProcessEnvironment env;
  main.setLauncher([&](const QString&, const QStringList&, const QProcessEnvironment& e) {
    env = e;
    return true;
  });
  const int id = main.createWindow(Json::object());
  window.setMethodHandler([&calls](int, const QString& method, const Json& argument) {
    calls.append({method, argument.is_string() ? QString::fromStdString(argument.get<std::string>()) : QString()});
  });
  QSignalSpy connected(&main, &WindowLink::windowConnected);
  ASSERT_TRUE(run(window.connectToMain(id, env.value(WindowLink::kServerEnv), env.value(WindowLink::kTokenEnv))));
  ASSERT_TRUE(connected.count() > 0 || connected.wait(2000));
  CustomerFacingDisplayRelay::setLink(&main);
  CustomerFacingDisplayRelay::setCustomerWindow(true, id);
}
