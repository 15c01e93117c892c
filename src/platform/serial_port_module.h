#pragma once

#include "platform/serial_line.h"

// Qt SerialPort and the device manager's library under it (some 200 symbols bound when they
// load) live in a module of their own (libpos_serial_port.so), loaded the first time a serial
// line is made: only the weighing dialog opens one. This is the whole contract between the
// program and the module.
using SerialPortModuleCreate = SerialLine* (*)();
inline constexpr const char* kSerialPortModuleEntry = "pos_serial_port_create_line";
inline constexpr const char* kSerialPortModuleName = "pos_serial_port";
