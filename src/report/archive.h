#pragma once
// A check as PREMIS 3 preservation events, for an archive's systems: the
// readability check as a validation event, the comparison with the
// checksum lists on the medium (when it has any) as a fixity check event,
// the program as their agent, and the medium as their object, by its
// identity and its catalogue number. The file's form stays the same from
// version to version; identifiers are made from the medium and the time,
// so that the same check gives the same file.

#include <string>

#include "check/report.h"
#include "report/facts.h"

namespace zodizede::report {

inline constexpr const char* kPremisNamespace = "http://www.loc.gov/premis/v3";

std::string PremisEvents(const CheckReport& report, const ReportFacts& facts);

}  // namespace zodizede::report
