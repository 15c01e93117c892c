#pragma once

// A guest device back at its start speaks English again: the screen texts (the locale) and the
// names of the menu, options and cart (the language number) together, so the next guest never
// sees one language in the texts and another in the names.
void backToStartLanguage();
