#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace kiosk {

// The kiosk's staff code pad: the passcode pad in a card 800 units wide (and, on a screen higher
// than wide, 1300 high), over the navigator of `context`, a tap beside it closing it without a
// code. Enter closes it with what was typed. Nothing typed is logged.
inline constexpr int kCodePadWidth = 800;
inline constexpr int kCodePadHeight = 1300;
// `name` names the pad (its card is `name` + "Card") and the dialog's route; `title` replaces
// the pad's own ("Passcode") when given.
QCoro::Task<std::optional<QString>> askKioskCode(QWidget* context, QString name, std::optional<QString> title = std::nullopt);

}  // namespace kiosk
