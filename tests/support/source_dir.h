#pragma once

#include <QString>

// The checkout the tests were built from, for their fixture files ("/tests/..." appended).
// Kept out of the compile flags of every test file, so that a second checkout of the same
// commit compiles to the same objects.
QString sourceDir();
inline QString sourcePath(const QString& relative) { return sourceDir() + relative; }

// The web engine's module of this build (the test main points POS_WEB_ENGINE_MODULE at it).
QString webEngineModuleFile();
// The sounds' module of this build (the test main points POS_SOUND_MODULE at it).
QString soundModuleFile();
// The ciphers' module of this build (the test main points POS_CRYPTO_MODULE at it).
QString cryptoModuleFile();
// The system printing module of this build (the test main points POS_SYSTEM_PRINTING_MODULE at it).
QString systemPrintingModuleFile();
// The serial port module of this build (the test main points POS_SERIAL_PORT_MODULE at it).
QString serialPortModuleFile();
