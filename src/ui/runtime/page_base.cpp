/*
 * Creates the watch before the first build; a second call to shows() does nothing, so the first
 * set of holders stands.
 */
#include "ui/runtime/page_base.h"

PageBase::PageBase(QWidget* parent) : QWidget(parent) {}

void PageBase::shows(QStringList holders, ScreenFollows more) {
  if (_watch) return;
  more.holders = std::move(holders) + more.holders;
  _watch = ScreenWatch::follow(this, std::move(more), [this] { build(); }, [this] { restyle(); });
  build();
}
