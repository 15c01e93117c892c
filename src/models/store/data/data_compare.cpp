/*
 * Compares two payloads through one table of per-field steps and stops at the first difference.
 * DataCompare keeps the place reached, a field index and a list position, between slices; step()
 * loads it into a cursor, runs the steps from there and stores it again when time runs out. The
 * walk object lives as long as the compare, so records matched in one field are known to later
 * fields and later slices. An exception in a step ends the compare as differing, with its text as
 * the error.
 */
#include "models/store/data/data_compare.h"

#include <exception>
#include <string_view>
#include <type_traits>
#include <vector>

#include "models/store/data/data.h"
#include "models/store/data/data_fields.h"
#include "utils/record_kit.h"

namespace {

using CompareClock = std::chrono::steady_clock;

enum class CompareProgress { Same, Differs, More };

// Where the compare of one field stands: the next list element to compare and when the slice
// ends.
struct CompareCursor {
  qsizetype next = 0;
  CompareClock::time_point deadline;
  rec::SameWalk* walk = nullptr;

  bool expired() const { return CompareClock::now() >= deadline; }
};

template <class E>
CompareProgress compareListSlice(const QList<E>& a, const QList<E>& b, CompareCursor& c) {
  // Equal sizes are also what makes b.at(i) valid below, since the loop is bounded by a's size
  // alone.
  if (a.size() != b.size()) return CompareProgress::Differs;
  // Lists that still share their storage are equal without a look at their elements.
  if (a.isSharedWith(b)) return CompareProgress::Same;
  while (c.next < a.size()) {
    const qsizetype i = c.next++;
    if (!rec::sameValue(a.at(i), b.at(i), *c.walk)) return CompareProgress::Differs;
    // The clock is read after an element, so even a zero budget gets one further, and not after
    // the last, so a finished list reports Same. Three equal elements with no time left give More
    // with next 1, More with next 2, then Same.
    if (c.next < a.size() && c.expired()) return CompareProgress::More;
  }
  return CompareProgress::Same;
}

// A field compared whole; lists element by element, so that a slice can end between two.
template <class T>
struct FieldCompare {
  static CompareProgress run(const T& a, const T& b, CompareCursor& c) {
    return rec::sameValue(a, b, *c.walk) ? CompareProgress::Same : CompareProgress::Differs;
  }
};

template <class E>
struct FieldCompare<QList<E>> {
  static CompareProgress run(const QList<E>& a, const QList<E>& b, CompareCursor& c) { return compareListSlice(a, b, c); }
};

template <class E>
struct FieldCompare<std::optional<QList<E>>> {
  static CompareProgress run(const std::optional<QList<E>>& a, const std::optional<QList<E>>& b, CompareCursor& c) {
    // An absent list and an empty one count as different.
    if (a.has_value() != b.has_value()) return CompareProgress::Differs;
    return a ? compareListSlice(*a, *b, c) : CompareProgress::Same;
  }
};

template <auto Member>
CompareProgress compareMember(const Data& a, const Data& b, CompareCursor& c) {
  using T = std::remove_cvref_t<decltype(a.*Member)>;
  return FieldCompare<T>::run(a.*Member, b.*Member, c);
}

using CompareStep = CompareProgress (*)(const Data&, const Data&, CompareCursor&);

// Every field of the payload, the menu books last: their placements link the items, groups and
// printers of the other lists, which are then compared already and cost one look-up each.
const std::vector<CompareStep>& compareSteps() {
  static const std::vector<CompareStep> all = [] {
    std::vector<CompareStep> out;
// The menus field is skipped by name here and appended after the list, so it still gets exactly
// one step.
#define POS_DATA_COMPARE_STEP_(member) \
  if (std::string_view(#member) != "menus") out.push_back(&compareMember<&Data::member>);
    POS_DATA_FIELDS(POS_DATA_COMPARE_STEP_)
#undef POS_DATA_COMPARE_STEP_
    out.push_back(&compareMember<&Data::menus>);
    return out;
  }();
  return all;
}

}  // namespace

struct DataCompare::State {
  const Data* current = nullptr;
  const Data* fresh = nullptr;
  rec::SameWalk walk;
  std::size_t field = 0;
  qsizetype next = 0;
  bool done = false;
  bool differs = true;
  QString error;

  void end(bool differ) {
    done = true;
    differs = differ;
  }
};

DataCompare::DataCompare(const Data* current, const Data& fresh) : _state(std::make_unique<State>()) {
  _state->current = current;
  _state->fresh = &fresh;
  // At most one of these two applies, as &fresh is never null. Either one marks the compare done,
  // so step() returns before it would dereference a null `current`.
  if (current == nullptr) _state->end(true);
  if (current == &fresh) _state->end(false);
}

DataCompare::~DataCompare() = default;

bool DataCompare::step(std::chrono::nanoseconds budget) {
  State& s = *_state;
  if (s.done) return true;
  CompareCursor cursor{.next = s.next, .deadline = CompareClock::now() + budget, .walk = &s.walk};
  const std::vector<CompareStep>& all = compareSteps();
  try {
    while (s.field < all.size()) {
      const CompareProgress progress = all[s.field](*s.current, *s.fresh, cursor);
      if (progress == CompareProgress::Differs) {
        s.end(true);
        return true;
      }
      if (progress == CompareProgress::More) {
        // The field index stays put, so the next slice reenters this same list at the saved
        // element.
        s.next = cursor.next;
        return false;
      }
      ++s.field;
      // Both positions go back to the start: the cursor's for a field compared in this slice, the
      // state's for one that begins the next. A leftover position would skip the first elements of
      // the next list.
      cursor.next = 0;
      s.next = 0;
      // Not checked after the last field, where the answer is already known and can be given in
      // this call.
      if (s.field < all.size() && cursor.expired()) return false;
    }
  } catch (const std::exception& e) {
    s.error = QString::fromUtf8(e.what());
    s.end(true);
    return true;
  }
  s.end(false);
  return true;
}

void DataCompare::finish() {
  while (!step(std::chrono::hours(1))) {
  }
}

bool DataCompare::done() const { return _state->done; }

bool DataCompare::differs() const { return _state->differs; }

const QString& DataCompare::error() const { return _state->error; }
