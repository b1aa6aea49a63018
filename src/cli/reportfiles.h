#pragma once
// The page and the PREMIS events of one check, written where the person
// asked, each failure said on standard error.

#include <string>
#include <vector>

#include "check/report.h"
#include "report/speedcurve.h"

namespace zodizede::cli {

// "" for a report not asked for. False when one could not be written.
bool WriteReports(const std::string& reportPath, const std::string& premisPath, const CheckReport& report,
                  const std::vector<report::SpeedPoint>& curve);

}  // namespace zodizede::cli
