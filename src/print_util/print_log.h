#pragma once

#include <QString>

#include <functional>

// Where the printing code sends its information lines: the store server's information
// log once LogService is installed as the error log (the developer log until then);
// tests may capture them.
namespace PrintLog {

void info(const QString& line);

// Replaces the destination of info lines; an empty function restores the default.
void setSink(std::function<void(const QString&)> sink);

}  // namespace PrintLog
