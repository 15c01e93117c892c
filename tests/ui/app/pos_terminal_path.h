#pragma once

#include <QString>

// The terminal program of this build, for tests that start it as a second process. Kept out of
// the compile flags of the tests that use it, so that they compile in batches with their
// neighbours and a second checkout of the same commit compiles them to the same objects.
QString posTerminalPath();

// The fake card terminal of this build (tools/fake_card_terminal), for tests that run it beside
// the program as a person does.
QString fakeCardTerminalPath();
