#pragma once
// The end notices of a check, built from its report in one place for every
// display: what the walk came to, the damaged and slow files, what the
// record of checks found, and the checksum lists' findings, in that order.

#include <vector>

#include "check/report.h"
#include "scan/display.h"
#include "text/phrasebook.h"

namespace zodizede {

std::vector<EndNotice> EndNotices(const CheckReport& report, const Phrasebook& book);

}  // namespace zodizede
