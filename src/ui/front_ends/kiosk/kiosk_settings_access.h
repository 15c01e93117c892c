#pragma once

#include "ui/runtime/settings_access_code.h"

namespace kiosk {

// The kiosk's settings code is the guest terminals' one code.
using KioskSettingsAccess = ::SettingsAccessCode;

}  // namespace kiosk
