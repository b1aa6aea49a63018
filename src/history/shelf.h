#pragma once
// The shelf: every medium the record knows, at a glance, and those due for
// a check.

#include <cstdint>
#include <string>
#include <vector>

#include "history/record.h"

namespace zodizede::history {

// A medium's condition in one word, as its last check left it.
enum class Condition {
  Good,       // read whole, nothing wrong
  Weak,       // read whole, some files only with difficulty
  Damaged,    // files that cannot be read, or differ from a checksum list
  Changed,    // files that changed although their size and date did not
  Unchecked,  // its last check did not read it whole, and found nothing wrong
};
const char* ConditionName(Condition condition);  // "good", ..., for tables and JSON
Condition ConditionOf(const CheckSummary& check);

struct Medium {
  CheckSummary last;  // its last check, volume and all
  std::int64_t checks = 0;
  Condition condition = Condition::Unchecked;
  // Its last check found it worse than the one before.
  bool worse = false;
  // The catalogue id its newest check with one was given; "" for none.
  std::string catalogueId;
};

// Every medium of the record with its last check, in the order of the
// volumes' keys. Empty, with store.Problem() set, when it cannot be read.
std::vector<Medium> Shelf(HistoryStore& store);

// Whether a medium is due: not checked for `days` days before nowUnix, or
// found worse by its last check than by the one before.
bool IsDue(const Medium& medium, std::int64_t days, std::int64_t nowUnix);

}  // namespace zodizede::history
