#pragma once

#include <QString>

// Things a damaged or tampered data folder can hold where a data file should be.
enum class HostileFile {
  deviceLink,  // a symbolic link to /dev/zero (endless)
  fifo,        // a named pipe (opening it for reading waits for a writer)
  hugeSparse,  // a 1 GB file of holes
  notJson,     // text cut short
  folder,      // a folder
};

const char* hostileFileName(HostileFile kind);

// Puts the thing at `path` (its folder made first); false when it could not be made.
bool plantHostileFile(HostileFile kind, const QString& path);
