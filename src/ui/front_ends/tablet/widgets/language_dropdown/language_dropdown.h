#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include "ui/shared_widgets/dialog_card.h"

class QLabel;

namespace tablet {

// The language rules of the branded tablet pages: English and the branch's second language
// ("zh-Hant" when the store data, its display settings or the value is missing).
namespace VqLanguage {
// The branch's second language code.
QString secondLanguageCode();
// Switches to a language by its name ("English", "中文", "Español"): the translation locale,
// then the language number (which renews the language refresh key). False for any other name,
// and for "中文" when the second language is Spanish.
bool select(const QString& name);
// The home page's names: the current language ("English", "中文", "Español") and the other one.
QString homeLanguageName();
QString homeSecondLanguageName();
}  // namespace VqLanguage

// The list of the drop-down: "Language", then "English" and the second language, the current
// one checked. A row's tap chooses it (the dialog stays; a tap outside closes it).
class LanguageDialog : public DialogCard {
  Q_OBJECT
 public:
  LanguageDialog(std::function<QString()> currentLanguage, std::function<void(const QString&)> choose,
                 QWidget* parent = nullptr);

 private:
  void _rows();
  std::function<QString()> _current;
  std::function<void(const QString&)> _choose;
  QWidget* _list = nullptr;
};

// The small language switch of the branded pages: a label ("EN", "中文", "ES") and a down arrow;
// a tap opens the language list.
class LanguageDropdown : public QPushButton {
  Q_OBJECT
 public:
  LanguageDropdown(int fontSize, QColor arrowColor, QColor textColor, QWidget* parent = nullptr);
  // The label for the current locale.
  static QString getLanguageState();
  // The row the list checks: "EN" in English, else by the branch's second language.
  static QString getCurrentLanguage();
  QString label() const { return _label; }
  void showLanguageDialog();
  // A choice of the list by row name; any other name does nothing.
  void selectLanguage(const QString& name);

 private:
  QString _label;
  QLabel* _text = nullptr;
};

}  // namespace tablet
