#pragma once

#include <QString>

#include <stdexcept>
#include <utility>
#include <variant>

// The state of a value that arrives later: still loading, there, or failed with a message.
template <typename T>
class AsyncValue {
 public:
  AsyncValue() = default;  // loading

  static AsyncValue loading() { return {}; }
  static AsyncValue data(T value) { return AsyncValue(std::in_place_index<1>, std::move(value)); }
  static AsyncValue error(QString message) {
    return AsyncValue(std::in_place_index<2>, ErrorText{std::move(message)});
  }

  bool isLoading() const { return _state.index() == 0; }
  bool hasValue() const { return _state.index() == 1; }
  bool hasError() const { return _state.index() == 2; }

  // The value; throws std::logic_error while loading or after an error.
  const T& value() const {
    if (!hasValue()) throw std::logic_error("AsyncValue has no value");
    return std::get<1>(_state);
  }
  const T* valueOrNull() const { return hasValue() ? &std::get<1>(_state) : nullptr; }
  T valueOr(T fallback) const { return hasValue() ? std::get<1>(_state) : std::move(fallback); }
  // The error's message; empty unless hasError().
  QString errorMessage() const { return hasError() ? std::get<2>(_state).message : QString(); }

  bool operator==(const AsyncValue& other) const = default;

 private:
  struct ErrorText {
    QString message;
    bool operator==(const ErrorText&) const = default;
  };

  template <std::size_t I, typename V>
  AsyncValue(std::in_place_index_t<I> index, V&& value) : _state(index, std::forward<V>(value)) {}

  std::variant<std::monostate, T, ErrorText> _state;
};
