#pragma once

#include <QLabel>
#include <QResizeEvent>
#include <QString>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

// A label of a card or list row that cuts its text with "…" to the width it is given; the
// whole text stays in the "fullText" property. It lets taps through to the row under it.
class ElidedLabel : public QLabel {
 public:
  ElidedLabel(const QString& key, QString text, int size, QWidget* parent) : QLabel(parent), _full(std::move(text)) {
    setObjectName(key);
    setFont(KitStyle::font(ThemeScope::current(), spi(size)));
    setTextFormat(Qt::PlainText);
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    KitStyle::inkText(this, KitStyle::Ink::text);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("fullText", _full);
    setText(_full);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    setText(fontMetrics().elidedText(_full, Qt::ElideRight, width()));
  }

 private:
  QString _full;
};

}  // namespace landscape
