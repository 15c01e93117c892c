#pragma once

#include <QString>

#include <chrono>
#include <memory>

struct Data;

// Whether a fresh store payload differs from the one in use, found a slice at a time, so that a
// caller on the UI thread can let the event loop run between slices. The two are the same when
// every field writes the same JSON text (Data::differs), which is found without writing either:
// records field by field, a record held in several places (an item in every menu that places
// it, a modifier group in every item that offers it) once per pair, up to the first difference.
// Both payloads must outlive the compare and stay as they are while it runs.
class DataCompare {
 public:
  // Without a payload in use (`current` null) they differ, known at once.
  DataCompare(const Data* current, const Data& fresh);
  ~DataCompare();
  DataCompare(const DataCompare&) = delete;
  DataCompare& operator=(const DataCompare&) = delete;

  // Compares on until the answer is known or `budget` has passed (one list element or field at
  // least); true once the answer is known.
  bool step(std::chrono::nanoseconds budget);
  // Compares to the end.
  void finish();

  bool done() const;
  // Whether they differ; true until the compare is done.
  bool differs() const;
  // Why the compare failed, when it did (they then differ); empty otherwise.
  const QString& error() const;

 private:
  struct State;
  std::unique_ptr<State> _state;
};
