#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

#include "utils/async/state_holder.h"
#include "utils/json.h"

// This terminal's name as the store server has registered it (provider
// "terminalServiceProvider", kept for the run; its state is the name). The name is fetched by
// the stored "deviceId" and stored as "terminalName". A page may make its own unattached
// service to register again; then only the stored name changes.
class TerminalService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("terminalServiceProvider");
  // The store's terminals, asked once at first use.
  static inline const QString terminalIdsProviderName = QStringLiteral("terminalIdsProvider");

  // `attached`: the provider's own service, whose state follows a registration.
  explicit TerminalService(bool attached = false, QObject* parent = nullptr);

  static void defineProviders();
  static std::shared_ptr<TerminalService> read();

  const QString& state() const { return _name; }
  bool isBuilt() const { return _built; }

  // Registers first when no name is stored; then the stored name.
  QCoro::Task<QString> build();
  // Fetches and stores the name; toasts "Set terminal successful" when asked to or when the
  // stored name changed. True when the name was fetched; a failure is reported to the crash
  // reporter by device id and leaves the stored name.
  QCoro::Task<bool> registerTerminal(bool isInit = false, bool shouldDisplayToast = false);

  // What a registration asked for on a settings page came to.
  enum class Registered { named, noName, refused, noAnswer };
  struct Registration {
    Registered result = Registered::noAnswer;
    QString name;   // named: the name now stored
    QString words;  // refused: the store server's own words, when it gave any
  };
  // Gives this terminal the name `name` at the store server when one is typed and it is not the
  // stored name, then fetches and stores the name as registerTerminal does (toasting "Set
  // terminal successful"). Says whether the store server has no name for this device (404),
  // refused, or did not answer; the stored name stays then.
  QCoro::Task<Registration> nameTerminal(QString name);
  QCoro::Task<bool> setTerminalName(QString name);
  QCoro::Task<QList<Json>> getPosIds();

 private:
  bool _attached;
  bool _built = false;
  QString _name;
};
