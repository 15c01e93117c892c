#pragma once

#include <QObject>

#include <utility>

// Base of every state holder: owns its state and emits changed() after every replacement.
class StateHolder : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  void changed();
};

// A state holder of one value that callers replace as a whole.
template <typename S>
class ValueHolder : public StateHolder {
 public:
  explicit ValueHolder(S initial = S{}, QObject* parent = nullptr)
      : StateHolder(parent), _state(std::move(initial)) {}

  const S& state() const { return _state; }
  void setState(S next) {
    _state = std::move(next);
    emit changed();
  }

 private:
  S _state;
};
