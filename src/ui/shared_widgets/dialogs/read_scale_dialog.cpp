/*
 * Polls the shared ScalePort and turns its status into a status line, a weight text and an enabled
 * or disabled Confirm button. The constructor builds the widgets, connects to the port and queues
 * its opening; after that the timer requests weights and each statusChanged signal runs
 * _showStatus. The static helpers parse the weight text and judge the reading, and both the
 * display and the Confirm handler rely on isStatusOk, so they follow one rule. The destructor
 * closes the port, so its use is tied to the dialog's life.
 */
#include "ui/shared_widgets/dialogs/read_scale_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "platform/scale/scale_port.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/left_right_text.h"
#include "utils/math_utils.h"
#include "utils/async/clock.h"

namespace {
// The status line of a reading that cannot be sold: red in every theme.
const QColor kScaleAlertRed(0xF4, 0x43, 0x36);

// Drops units and blanks so that the rest can be parsed: "12.50 lb" gives "12.50".
QString _scaleDigits(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if ((c >= '0' && c <= '9') || c == '.') digits.append(c);
  return digits;
}
}  // namespace

double ReadScaleDialog::weightNumber(const std::optional<QString>& weight) {
  if (!weight) return 0;
  bool ok = false;
  // Text with no digits, or with two points such as "1.2.3", fails to parse and counts as 0.
  const double value = _scaleDigits(*weight).toDouble(&ok);
  return ok ? value : 0;
}

QString ReadScaleDialog::weightText(const std::optional<QString>& weight) {
  QString letters;
  for (const QChar c : weight.value_or(QString()))
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters.append(c);
  const double number = weightNumber(weight);
  // Six decimals are written and trailing zeros cut until one decimal is left: "1.250000" becomes
  // "1.25" and "2.000000" becomes "2.0".
  QString written = QString::number(number, 'f', 6);
  while (written.endsWith('0') && !written.endsWith(".0")) written.chop(1);
  return written + " " + letters;
}

bool ReadScaleDialog::readsInUnit(const QString& weight, const QString& unitType) {
  // The unit is a whole word of the reading ("0.50kg" is read in "kg", never in "g"); an item
  // without a unit takes no reading.
  const QString unit = unitType.trimmed();
  if (unit.isEmpty()) return false;
  // Collects a run of letters and tests it when the run ends. In "0.50kg" the digits keep the word
  // empty, then "k" and "g" build "kg", which is compared as a whole.
  QString word;
  const auto matches = [&] { return !word.isEmpty() && word.compare(unit, Qt::CaseInsensitive) == 0; };
  for (const QChar c : weight) {
    if (c.isLetter()) {
      word.append(c);
      continue;
    }
    if (matches()) return true;
    word.clear();
  }
  // A unit at the very end has no character after it to trigger the test in the loop, so the last
  // word is tested here.
  return matches();
}

// The order of the tests matters: a message from the scale hides the weight, and the weight is
// read only once it is known to exist. A reading of "1.5 lb" at a price of 4 gives a total of 6.
QString ReadScaleDialog::getStatusString(const ScaleStatus& s, const QString& unitType, double price) {
  if (!s.isPortOpen) return QStringLiteral("Not Connected");
  if (s.message && !s.message->isEmpty()) return *s.message;
  if (!s.weight || s.weight->isEmpty()) return QStringLiteral("Error");
  if (!readsInUnit(*s.weight, unitType)) return QStringLiteral("Check Units!");
  return "Total: " + MathUtils::currencyFormat(weightNumber(s.weight) * price);
}

// Repeats the conditions under which getStatusString reaches the total, so the two must be changed
// together.
bool ReadScaleDialog::isStatusOk(const ScaleStatus& s, const QString& unitType) {
  return s.isPortOpen && !(s.message && !s.message->isEmpty()) && s.weight && !s.weight->isEmpty() &&
         readsInUnit(*s.weight, unitType);
}

// The base class is built before _o takes over the options, so o.title is still intact when the
// card reads it. The body must use _o, since o has been moved from.
ReadScaleDialog::ReadScaleDialog(Options o, QWidget* parent)
    : DialogCard(DialogParts::bandCard("ReadScaleDialog", o.title, 400), parent),
      _o(std::move(o)) {
  setFixedHeight(300);
  const QFont rowFont = KitStyle::font(ThemeScope::current(), 16);
  _statusRow = new LeftRightText(
      getStatusString({}, _o.unitType, _o.price),
      "@ " + MathUtils::currencyFormat(_o.price) + " /" + _o.unitType,
      {.style = TextStyle{.font = rowFont, .ink = KitStyle::Ink::text}}, this);
  _statusRow->leftLabel()->setObjectName("ReadScaleStatus");
  _statusRow->rightLabel()->setObjectName("ReadScaleUnitPrice");
  ScreenWatch::onTheme(_statusRow, [row = _statusRow] {
    for (QLabel* label : {row->leftLabel(), row->rightLabel()}) label->setFont(KitStyle::font(ThemeScope::current(), 16));
  });
  body()->addWidget(_statusRow);
  body()->addStretch(1);

  _weight = DialogParts::label(this, "ReadScaleWeight", weightText(std::nullopt), 20, QFont::Normal, KitStyle::Ink::text);
  _weight->setContentsMargins(0, 8, 0, 8);
  body()->addWidget(DialogParts::boxed(this, "ReadScaleWeightBox", _weight, KitStyle::Ink::primary, 1, 4));
  body()->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);  // each half the width less 4
  buttons->addWidget(DialogParts::button(this, "ReadScaleCancel", QStringLiteral("Cancel"), 20, QFont::Normal,
                                         DialogParts::outlined(8), [this] { closeDialog(this); }, 60),
                     1);
  _confirm = DialogParts::button(this, "ReadScaleConfirm", QStringLiteral("Confirm"), 20, QFont::Normal, DialogParts::filled(8),
                                 [this] {
                                   // The port's status is read afresh at the press, and the same
                                   // status is both tested and answered.
                                   const ScaleStatus& s = ScalePort::shared().status();
                                   // Only a reading that can be sold leaves the dialog.
                                   if (isStatusOk(s, _o.unitType)) closeDialog(this, QVariant(weightNumber(s.weight)));
                                 },
                                 60);
  KitStyle::applyThemedFace(_confirm, [](const AppTheme& theme) -> KitStyle::FaceStyle {
    const QColor fill = KitStyle::ink(theme, KitStyle::Ink::primary);
    return {.background = fill,
            .text = KitStyle::ink(theme, KitStyle::Ink::onPrimary),
            .radius = 8,
            .pressed = fill.darker(115),
            .disabledBackground = AppTheme::color(theme.disabledFillColor),
            .disabledText = KitStyle::ink(theme, KitStyle::Ink::mutedText)};
  });
  buttons->addWidget(_confirm, 1);
  body()->addLayout(buttons);

  connect(&ScalePort::shared(), &ScalePort::statusChanged, this, &ReadScaleDialog::_showStatus);
  // Shows what the port already reports, since the signal announces only later changes.
  _showStatus();

  _timer = Clock::instance().repeating(kRequestIntervalMs, this, [this] { _requestWeight(); });
  // The opening is queued, so it runs from the event loop after the constructor has returned. As
  // it is bound to this dialog, it is dropped if the dialog is destroyed first.
  QMetaObject::invokeMethod(this, [] {
    const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
    ScalePort::shared().open(setting ? setting->deviceSetting.weightScale.value_or(QString()) : QString());
    ScalePort::shared().startListener();
  }, Qt::QueuedConnection);
}

ReadScaleDialog::~ReadScaleDialog() {
  // The timer and the connection end before the port is closed, so a status change caused by
  // closing cannot reach a dialog that is being destroyed.
  _timer.cancel();
  disconnect(&ScalePort::shared(), nullptr, this, nullptr);
  ScalePort::shared().close();
}

void ReadScaleDialog::_requestWeight() {
  // A tick may come before the port listens, or after it has stopped; it then sends nothing.
  if (ScalePort::shared().isListening()) ScalePort::shared().requestWeight();
}

void ReadScaleDialog::_showStatus() {
  const ScaleStatus& s = ScalePort::shared().status();
  QLabel* line = _statusRow->leftLabel();
  line->setText(getStatusString(s, _o.unitType, _o.price));
  if (isStatusOk(s, _o.unitType)) KitStyle::inkText(line, KitStyle::Ink::text);
  else KitStyle::inkText(line, kScaleAlertRed);
  // A weight left in the status of a closed port is not shown. One in the wrong unit is shown,
  // though Confirm stays disabled.
  _weight->setText(weightText(s.isPortOpen ? s.weight : std::nullopt));
  _confirm->setEnabled(isStatusOk(s, _o.unitType));
}

QCoro::Task<std::optional<double>> ReadScaleDialog::ask(QWidget* context, Options options, DialogOptions dialog) {
  auto* content = new ReadScaleDialog(std::move(options));
  const std::optional<double> answer = co_await askDialog<double>(context, content, std::move(dialog));
  co_return answer;
}
