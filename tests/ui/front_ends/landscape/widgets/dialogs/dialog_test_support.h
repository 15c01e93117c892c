#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "ui/shared_widgets/kit_test_support.h"

// A landscape canvas with a navigator on which one dialog at a time is opened as the pages open
// it; the result it closes with is kept.
struct DialogFrame : KitFrame {
  std::optional<QVariant> result;
  QPointer<QWidget> dialog;
  DialogFrame() : KitFrame({1024, 768}, {2048, 1536}) {}
  template <class D>
  D* open(D* content, DialogOptions options = DialogOptions().dismissible(false)) {
    dialog = content;
    result.reset();
    keepResult(nav, nav->showDialog(content, std::move(options)), &result);
    QCoreApplication::processEvents();
    return content;
  }
  // The dialog has closed and its result arrived.
  bool closed() { return waitFor([&] { return result.has_value(); }); }
  bool isOpen() const { return nav->top() && nav->top()->kind() == RouteKind::dialog; }
  void press(const QString& key) { tap(dialog, key); }
};

// Keeps what a dialog's opener function gives, once it has given it.
template <class T>
QCoro::Task<> keepAnswer(QWidget* context, QCoro::Task<T> task, std::optional<T>* out) {
  QPointer<QWidget> guard(context);
  T answer = co_await std::move(task);
  if (!guard) co_return;
  *out = std::move(answer);
}

inline QString textOf(QWidget* root, const QString& name) {
  if (auto* label = root->findChild<QLabel*>(name)) return label->text();
  if (auto* field = root->findChild<QLineEdit*>(name)) return field->text();
  if (auto* button = root->findChild<QPushButton*>(name)) return button->text();
  ADD_FAILURE() << "no text widget " << name.toStdString();
  return {};
}
