#pragma once

// The guest-count pad is one of the kit's shared widgets; the hand-held's pages include it here.
#include "ui/shared_widgets/enter_guest_number.h"
