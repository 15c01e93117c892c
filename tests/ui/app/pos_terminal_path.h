#pragma once

#include <QString>

// The terminal program of this build, for tests that start it as a second process. Kept out of
// the compile flags of the tests that use it, so that they compile in batches with their
// neighbours and a second checkout of the same commit compiles them to the same objects.
QString posTerminalPath();
