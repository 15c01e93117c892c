#pragma once

#include <QString>

#include <functional>

// Where the printing code sends its information lines. Until the store-server log
// is wired in, lines go to the Qt message log; tests may capture them.
namespace PrintLog {

void info(const QString& line);

// Replaces the destination of info lines; an empty function restores the default.
void setSink(std::function<void(const QString&)> sink);

}  // namespace PrintLog
