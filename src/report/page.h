#pragma once
// A check as one self-contained HTML page: the medium, when and where it
// was checked, the outcome with its counts, the end notices with their
// details as the window shows them, and the read speed as a curve drawn in
// the page. Nothing is fetched from elsewhere, so the page opens anywhere,
// and it prints on A4.

#include <string>
#include <vector>

#include "check/report.h"
#include "report/facts.h"
#include "report/speedcurve.h"
#include "text/phrasebook.h"

namespace zodizede::report {

std::string Page(const CheckReport& report, const std::vector<SpeedPoint>& curve, const ReportFacts& facts,
                 const Phrasebook& book);

}  // namespace zodizede::report
