#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/customer/qr_code_login_info.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_login_mobile.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"

class QLabel;

namespace tablet {

// The QR-code tab of the member sign-in. The tablet keeps one short-lived sign-in session for
// its table (app-wide, so a later view finds it again) and shows it as a QR code holding the
// session enciphered as a Fernet token; the back-end binds the guest who scans it, and the view
// asks every 3 s whether it has. A customer id signs the member in (isQRCode true); "expired"
// offers a refresh that makes a new session. One question at a time: a tick while the last one
// is still out asks nothing, and an answer that arrives after the poll stopped does nothing.
class MembershipLoginQrCode : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kPollMs = 3000;

  explicit MembershipLoginQrCode(MemberLogin onLogin, QWidget* parent = nullptr);
  ~MembershipLoginQrCode() override;

  // The QR-login key text, shared with the back-end that reads the tokens (POS_QR_LOGIN_KEY,
  // else the built-in default). Never logged.
  static QString keyText();
  // The 32 Fernet key bytes of a key text: the first 32 characters of the URL-safe Base64
  // (with padding) of its UTF-8 bytes; empty for a key text too short to give them.
  static QByteArray fernetKey(const QString& keyText);
  // The code's text for a session: "token_" and the Fernet token of the session's JSON.
  static QString getEncryptLoginInfo(const QRCodeLoginInfo& info, const QString& key);
  static QString getEncryptLoginInfo(const QRCodeLoginInfo& info) { return getEncryptLoginInfo(info, keyText()); }
  // Lets the customer service find the current session (once, for the whole program).
  static void installSessionSource();

  bool isPolling() const { return _timer.isActive(); }
  bool isExpired() const { return _expired; }
  // The last poll could not reach the customer cloud (the guest is told so).
  bool isUnreachable() const { return _unreachable; }
  bool isAsking() const { return _asking; }
  // What the code shows (empty while no session is there).
  QString codeText() const { return _token; }
  QImage codeImage() const { return _image; }

  QCoro::Task<> setQRCode();
  void onRefresh();

 private:
  QCoro::Task<> _open();
  void _setTimer();
  void _stopTimer();
  void _poll();
  void _build();
  void _sessionChanged();

  MemberLogin _onLogin;
  TimerHandle _timer;
  bool _expired = false;
  bool _unreachable = false;
  bool _asking = false;
  quint64 _generation = 0;  // renewed whenever the poll stops or starts again
  QString _token;
  QString _tokenSession;
  QImage _image;
  ProviderWatch _flagWatch;
  ProviderWatch _sessionWatch;
};

}  // namespace tablet
