#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QCoro/QCoroTask>

#include <optional>
#include <type_traits>

#include "ui/runtime/navigator.h"

// Closes the dialog (or page) route that holds the widget with a result. False
// when the widget is not on a navigator's stack.
bool closeDialog(QWidget* content, const QVariant& result = {});

// What a dialog closed with, as the type its opener expects: nullopt for nothing (the close
// glyph, the barrier) and for a value of another kind. A number is taken as any number type.
template <class T>
std::optional<T> dialogAnswer(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return std::nullopt;
  if (value.metaType() == QMetaType::fromType<T>()) return value.value<T>();
  if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
    const QMetaType::Type kind = QMetaType::Type(value.metaType().id());
    const bool number = kind == QMetaType::Int || kind == QMetaType::UInt || kind == QMetaType::LongLong ||
                        kind == QMetaType::ULongLong || kind == QMetaType::Double || kind == QMetaType::Float;
    if (number) return value.value<T>();
  }
  return std::nullopt;
}

// Shows `content` as a dialog over the navigator that holds `context` and gives its typed answer
// (see dialogAnswer); nullopt at once when there is no navigator (the content is then deleted).
template <class T>
QCoro::Task<std::optional<T>> askDialog(QWidget* context, QWidget* content, DialogOptions options = {}) {
  QPointer<Navigator> navigator = context ? Navigator::of(context) : nullptr;
  if (!navigator) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) {
    delete content;
    co_return std::nullopt;
  }
  const QVariant value = co_await navigator->showDialog(content, std::move(options));
  co_return dialogAnswer<T>(value);
}
