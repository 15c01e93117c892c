#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>

// An on/off switch: a rounded track in the primary colour (grey when off) with a white knob at
// the end of its value. A tap reports the opposite value through `onChanged` and shows it; the
// owner may set another value afterwards (setValue). A read-only switch shows its value and
// reports nothing.
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  struct Options {
    QString key;
    bool value = false;
    bool readOnly = false;
    int width = 60;
    int height = 32;
    std::function<void(bool)> onChanged;
  };
  explicit ToggleSwitch(Options options, QWidget* parent = nullptr);

  bool value() const { return isChecked(); }
  void setValue(bool on);
  bool isReadOnly() const { return _o.readOnly; }
  void setReadOnly(bool readOnly);
  void setOnChanged(std::function<void(bool)> onChanged) { _o.onChanged = std::move(onChanged); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void nextCheckState() override;

 private:
  Options _o;
};
