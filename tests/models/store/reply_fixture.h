/*
 * Gives the store model tests their JSON input, and throws when a file cannot be opened, so that
 * no test runs on empty data.
 */
#pragma once

#include <QFile>
#include <QString>

#include <stdexcept>
#include <string>

#include "utils/json.h"
#include "support/source_dir.h"

// A stored store-server reply under tests/models/store/fixtures.
inline Json loadReplyFixture(const char* name) {
  QFile file(sourcePath("/tests/models/store/fixtures/" + QString::fromLatin1(name)));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(std::string("missing fixture ") + name);
  return Json::parse(file.readAll().toStdString());
}
