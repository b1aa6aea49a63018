// How a file found by a check compares with its row in the check before:
// the kinds of change each pair gives, and whether the pair leaves the
// record's row as it is. Plain rows: no volume, no record.
#include <gtest/gtest.h>

#include <functional>

#include "history/comparison.h"

namespace zodizede::history {
namespace {

// A file of 100 bytes read to its end, and its row as the record keeps it
// (bytes read and first bad offset null, the fingerprint stored).
RowNow Now(const std::function<void(RowNow&)>& change = {}) {
  RowNow row;
  row.size = 100;
  row.modifiedNs = 5;
  row.bytesRead = 100;
  row.hasFingerprint = true;
  row.fingerprint.fill(7);
  row.weak = false;
  if (change) change(row);
  return row;
}
RowBefore Before(const std::function<void(RowBefore&)>& change = {}) {
  RowBefore row;
  row.size = 100;
  row.modifiedNs = 5;
  row.hasFingerprint = true;
  row.fingerprintKnown = true;
  row.fingerprint.fill(7);
  row.weak = false;
  if (change) change(row);
  return row;
}

// Failed 60 bytes in, or stopped there.
void Unreadable(RowNow& r) {
  r.status = FileStatus::Unreadable;
  r.firstBadOffset = 60;
  r.bytesRead = 60;
  r.hasFingerprint = false;
  r.weak.reset();
}
void Unreadable(RowBefore& r) {
  r.status = FileStatus::Unreadable;
  r.firstBadOffset = 60;
  r.firstBadKnown = true;
  r.bytesRead = 60;
  r.bytesReadKnown = true;
  r.hasFingerprint = r.fingerprintKnown = false;
  r.weak.reset();
}
void Unfinished(RowNow& r, std::int64_t bytesRead) {
  r.status = FileStatus::Unfinished;
  r.bytesRead = bytesRead;
  r.hasFingerprint = false;
  r.weak.reset();
}
void Unfinished(RowBefore& r, std::int64_t bytesRead) {
  r.status = FileStatus::Unfinished;
  r.bytesRead = bytesRead;
  r.bytesReadKnown = true;
  r.hasFingerprint = r.fingerprintKnown = false;
  r.weak.reset();
}
// Could not be opened: no size, failed at its first byte.
void Unopened(RowNow& r) {
  Unreadable(r);
  r.size = -1;
  r.firstBadOffset = r.bytesRead = 0;
}
void Unopened(RowBefore& r) {
  Unreadable(r);
  r.size = -1;
  r.firstBadOffset = r.bytesRead = 0;
}

constexpr std::int64_t kNone = 0;
constexpr std::int64_t kNewlyUnreadable = KindBit(ChangeKind::NewlyUnreadable);
constexpr std::int64_t kReadableAgain = KindBit(ChangeKind::ReadableAgain);
constexpr std::int64_t kNewlyWeak = KindBit(ChangeKind::NewlyWeak);
constexpr std::int64_t kSilent = KindBit(ChangeKind::Silent);
constexpr std::int64_t kModified = KindBit(ChangeKind::Modified);

struct Case {
  const char* what;
  RowNow now;
  RowBefore before;
  std::int64_t kinds;
  bool same;  // the record's row stays as it is
};

TEST(HistoryComparison, EachPairGivesItsKindsOfChange) {
  const Case cases[] = {
      {"found as recorded", Now(), Before(), kNone, true},
      // Content
      {"other bytes, same size and time", Now([](RowNow& r) { r.fingerprint[15] ^= 1; }), Before(), kSilent,
       false},
      {"stored fingerprint of another length", Now(),
       Before([](RowBefore& r) { r.fingerprintKnown = false; }), kSilent, false},
      {"no fingerprint stored before", Now(),
       Before([](RowBefore& r) { r.hasFingerprint = r.fingerprintKnown = false; }), kNone, false},
      {"other size", Now([](RowNow& r) { r.size = 101; }), Before(), kModified, false},
      {"other time", Now([](RowNow& r) { r.modifiedNs = 6; }), Before(), kModified, false},
      {"other size and bytes", Now([](RowNow& r) { r.size = 101, r.fingerprint[0] = 0; }), Before(),
       kModified, false},
      // Failures, compared only as far as both checks read
      {"fails, read to its end before", Now([](RowNow& r) { Unreadable(r); }), Before(), kNewlyUnreadable,
       false},
      {"fails and other size", Now([](RowNow& r) { Unreadable(r), r.size = 200; }), Before(),
       kNewlyUnreadable | kModified, false},
      {"cannot be opened, read before", Now([](RowNow& r) { Unopened(r); }), Before(), kNewlyUnreadable,
       false},
      {"fails past where a stopped check ended", Now([](RowNow& r) { Unreadable(r); }),
       Before([](RowBefore& r) { Unfinished(r, 50); }), kNone, false},
      {"fails where a stopped check ended", Now([](RowNow& r) { Unreadable(r); }),
       Before([](RowBefore& r) { Unfinished(r, 60); }), kNone, false},
      {"fails before where a stopped check ended", Now([](RowNow& r) { Unreadable(r); }),
       Before([](RowBefore& r) { Unfinished(r, 70); }), kNewlyUnreadable, false},
      {"read to its end, failed before", Now(), Before([](RowBefore& r) { Unreadable(r); }), kReadableAgain,
       false},
      {"stopped short of where it failed", Now([](RowNow& r) { Unfinished(r, 50); }),
       Before([](RowBefore& r) { Unreadable(r); }), kNone, false},
      {"stopped where it failed", Now([](RowNow& r) { Unfinished(r, 60); }),
       Before([](RowBefore& r) { Unreadable(r); }), kNone, false},
      {"stopped past where it failed", Now([](RowNow& r) { Unfinished(r, 70); }),
       Before([](RowBefore& r) { Unreadable(r); }), kReadableAgain, false},
      {"fails at the same place", Now([](RowNow& r) { Unreadable(r); }),
       Before([](RowBefore& r) { Unreadable(r); }), kNone, true},
      {"fails at another place", Now([](RowNow& r) { Unreadable(r), r.firstBadOffset = 61; }),
       Before([](RowBefore& r) { Unreadable(r); }), kNone, false},
      {"cannot be opened either time", Now([](RowNow& r) { Unopened(r); }),
       Before([](RowBefore& r) { Unopened(r); }), kNone, true},
      {"cannot be opened now, failed before", Now([](RowNow& r) { Unopened(r); }),
       Before([](RowBefore& r) { Unreadable(r); }), kNone, false},
      {"stopped at the same place", Now([](RowNow& r) { Unfinished(r, 50); }),
       Before([](RowBefore& r) { Unfinished(r, 50); }), kNone, true},
      {"stopped at another place", Now([](RowNow& r) { Unfinished(r, 40); }),
       Before([](RowBefore& r) { Unfinished(r, 50); }), kNone, false},
      {"read to its end, stopped before", Now(), Before([](RowBefore& r) { Unfinished(r, 50); }), kNone,
       false},
      // Slow blocks and checksum verdicts
      {"weak now, not before", Now([](RowNow& r) { r.weak = true; }), Before(), kNewlyWeak, false},
      {"weak now, unknown before", Now([](RowNow& r) { r.weak = true; }),
       Before([](RowBefore& r) { r.weak.reset(); }), kNone, false},
      {"weak both times", Now([](RowNow& r) { r.weak = true; }), Before([](RowBefore& r) { r.weak = true; }),
       kNone, true},
      {"no longer weak", Now(), Before([](RowBefore& r) { r.weak = true; }), kNone, false},
      {"newly weak and other bytes", Now([](RowNow& r) { r.weak = true, r.fingerprint[3] = 0; }), Before(),
       kNewlyWeak | kSilent, false},
      {"differs from its list now", Now([](RowNow& r) { r.mismatch = true; }),
       Before([](RowBefore& r) { r.mismatch = false; }), kNone, false},
      {"a list names it now", Now([](RowNow& r) { r.mismatch = false; }), Before(), kNone, false},
      {"matches its list both times", Now([](RowNow& r) { r.mismatch = false; }),
       Before([](RowBefore& r) { r.mismatch = false; }), kNone, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangeBits(c.now, c.before), c.kinds) << c.what;
    EXPECT_EQ(SameAsBefore(c.now, c.before), c.same) << c.what;
  }
}

// A check that stopped in a file, or did not read it because a rescue folder
// held it whole, learned nothing of its bytes: the record keeps its row
// before, fingerprint and all, unless what was read says something new.
TEST(HistoryComparison, AFileNotReadToItsEndKeepsTheRowBefore) {
  const struct {
    const char* what;
    RowNow now;
    RowBefore before;
    bool kept;
  } cases[] = {
      {"not read at all, read to its end before", Now([](RowNow& r) { Unfinished(r, 0); }), Before(), true},
      {"stopped halfway, read to its end before", Now([](RowNow& r) { Unfinished(r, 50); }), Before(), true},
      {"stopped short of where it failed", Now([](RowNow& r) { Unfinished(r, 50); }),
       Before([](RowBefore& r) { Unreadable(r); }), true},
      {"stopped before where a stop ended before", Now([](RowNow& r) { Unfinished(r, 40); }),
       Before([](RowBefore& r) { Unfinished(r, 50); }), true},
      {"stopped past where it failed", Now([](RowNow& r) { Unfinished(r, 70); }),
       Before([](RowBefore& r) { Unreadable(r); }), false},
      {"stopped, another size", Now([](RowNow& r) { Unfinished(r, 50), r.size = 101; }), Before(), false},
      {"stopped, another time", Now([](RowNow& r) { Unfinished(r, 50), r.modifiedNs = 6; }), Before(), false},
      {"read to its end, other bytes", Now([](RowNow& r) { r.fingerprint[15] ^= 1; }), Before(), false},
      {"found as recorded", Now(), Before(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(KeepsBefore(c.now, c.before), c.kept) << c.what;
}

// Every pair of verdicts (a list names the file or not, it matches or not):
// only a file that matched before and differs now is newly mismatched.
TEST(HistoryComparison, NewlyMismatchedOnlyFromAMatchToADifference) {
  const std::optional<bool> verdicts[] = {std::nullopt, false, true};
  for (const std::optional<bool>& now : verdicts) {
    for (const std::optional<bool>& before : verdicts) {
      RowNow n = Now();
      RowBefore b = Before();
      n.mismatch = now;
      b.mismatch = before;
      EXPECT_EQ(NewlyMismatched(n, b), now == true && before == false)
          << "now " << (now ? int(*now) : -1) << ", before " << (before ? int(*before) : -1);
    }
  }
}

}  // namespace
}  // namespace zodizede::history
