/*
 * Keeps a list of published roots and takes the current theme and front end from the newest one
 * still alive, or from built-in defaults when there is none. Both set() overloads go through
 * _publish(), which updates or adds the root's entry, applies the theme to the root and then emits
 * changed() if the current values differ from those before.
 */
#include "ui/runtime/theme_scope.h"

#include "ui/runtime/scroll_bar_style.h"

ThemeScope& ThemeScope::instance() {
  static ThemeScope* scope = new ThemeScope;  // lives for the process
  return *scope;
}

void ThemeScope::set(QWidget* root, const AppTheme& theme) { instance()._publish(root, theme, std::nullopt); }

void ThemeScope::set(QWidget* root, const AppTheme& theme, FrontEnd frontEnd) {
  instance()._publish(root, theme, frontEnd);
}

FrontEnd ThemeScope::frontEnd() {
  const ThemeScope& self = instance();
  // Newest first, passing over entries whose widget is already gone.
  for (qsizetype i = self._roots.size() - 1; i >= 0; --i)
    if (self._roots[i].root) return self._roots[i].frontEnd;
  return FrontEnd::landscape;
}

const FrontEndMetrics& ThemeScope::metrics() { return FrontEndMetrics::of(frontEnd()); }

AppTheme ThemeScope::current() {
  const ThemeScope& self = instance();
  for (qsizetype i = self._roots.size() - 1; i >= 0; --i)
    if (self._roots[i].root) return self._roots[i].theme;
  return AppTheme{};
}

void ThemeScope::_publish(QWidget* root, const AppTheme& theme, std::optional<FrontEnd> frontEnd) {
  if (!root) return;
  ScrollBarStyle::install();
  const AppTheme before = current();
  const FrontEnd frontEndBefore = ThemeScope::frontEnd();
  bool known = false;
  for (Entry& entry : _roots)
    if (entry.root == root) {
      // A known root keeps its place in the list: with A published before B, publishing A again
      // restyles A but leaves B's theme current, and changed() stays silent.
      entry.theme = theme;
      if (frontEnd) entry.frontEnd = *frontEnd;
      known = true;
    }
  if (!known) {
    _roots.append(Entry{root, theme, frontEnd.value_or(FrontEnd::landscape)});
    connect(root, &QObject::destroyed, this, &ThemeScope::_forget);
  }
  theme.applyTo(root);
  if (!(current() == before) || ThemeScope::frontEnd() != frontEndBefore) emit changed();
}

void ThemeScope::_forget(QObject* root) {
  const AppTheme before = current();
  const FrontEnd frontEndBefore = frontEnd();
  // The pointer of a root being destroyed is already cleared; drop every cleared entry.
  _roots.removeIf([root](const Entry& entry) { return !entry.root || entry.root.data() == root; });
  if (!(current() == before) || frontEnd() != frontEndBefore) emit changed();
}
