/*
 * Compares a file's row now with its row before, column by column, changing neither. KeepsBefore
 * builds on the other three: an equal row is kept at once, an unfinished one only when neither
 * ChangeBits nor NewlyMismatched finds news in it.
 */
#include "history/comparison.h"

namespace zodizede::history {

std::int64_t ChangeBits(const RowNow& c, const RowBefore& p) {
  std::int64_t bits = 0;
  // A file left unfinished at 4096 bytes before says nothing about a bad offset of 8192 now, so no
  // bit is set; had that check read 10000 bytes, the failure would be new.
  if (c.status == FileStatus::Unreadable && p.status != FileStatus::Unreadable &&
      (p.status == FileStatus::Read || p.bytesRead > c.firstBadOffset))
    bits |= KindBit(ChangeKind::NewlyUnreadable);
  if (p.status == FileStatus::Unreadable && c.status != FileStatus::Unreadable &&
      (c.status == FileStatus::Read || c.bytesRead > p.firstBadOffset))
    bits |= KindBit(ChangeKind::ReadableAgain);
  if (c.weak == true && p.weak == false) bits |= KindBit(ChangeKind::NewlyWeak);
  // A stored fingerprint that is not known counts as differing. Since size and time must be equal
  // here, Silent and Modified never come together.
  if (c.status == FileStatus::Read && p.status == FileStatus::Read && c.size == p.size &&
      c.modifiedNs == p.modifiedNs && c.hasFingerprint && p.hasFingerprint &&
      !(p.fingerprintKnown && p.fingerprint == c.fingerprint))
    bits |= KindBit(ChangeKind::Silent);
  if (c.size >= 0 && p.size >= 0 && (c.size != p.size || c.modifiedNs != p.modifiedNs))
    bits |= KindBit(ChangeKind::Modified);
  return bits;
}

bool NewlyMismatched(const RowNow& c, const RowBefore& p) {
  return c.mismatch == true && p.mismatch == false;
}

bool SameAsBefore(const RowNow& c, const RowBefore& p) {
  // A file read whole leaves this column null, so a count stored before makes the rows differ.
  const bool bytesRead =
      c.status == FileStatus::Read ? !p.bytesReadKnown : p.bytesReadKnown && p.bytesRead == c.bytesRead;
  const bool firstBad = c.status == FileStatus::Unreadable
                            ? p.firstBadKnown && p.firstBadOffset == c.firstBadOffset
                            : !p.firstBadKnown;
  const bool fingerprint =
      c.hasFingerprint ? p.fingerprintKnown && p.fingerprint == c.fingerprint : !p.hasFingerprint;
  return c.size == p.size && c.modifiedNs == p.modifiedNs && c.status == p.status && bytesRead && firstBad &&
         fingerprint && c.weak == p.weak && c.mismatch == p.mismatch;
}

bool KeepsBefore(const RowNow& now, const RowBefore& before) {
  if (SameAsBefore(now, before)) return true;
  return now.status == FileStatus::Unfinished && now.size == before.size &&
         now.modifiedNs == before.modifiedNs && ChangeBits(now, before) == 0 && !NewlyMismatched(now, before);
}

}  // namespace zodizede::history
