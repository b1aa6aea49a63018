#pragma once
// What the window tells about the checksum lists once a check is over.

#include <string>

#include "text/phrasebook.h"
#include "verify/verifier.h"

namespace zodizede {

// "2 files differ from the checksum lists on the medium." and, when some are
// missing, "1 file named by them is missing." (texts.h, as book says it); for
// findings that Differ().
std::string ChecksumNoticeText(const ChecksumFindings& findings, const Phrasebook& book);
// The files, by full path below root, escaped as in the log: those that
// differ, then those missing.
std::string ChecksumNoticeDetails(const ChecksumFindings& findings, const std::string& root,
                                  const Phrasebook& book);

}  // namespace zodizede
