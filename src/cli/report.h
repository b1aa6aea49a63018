#pragma once
// zodizede-check's JSON: the report of a check, and of a recorded check.
// Members only grow and keep their meaning: scripts read them.

#include "check/report.h"
#include "cli/json.h"
#include "history/record.h"
#include "history/shelf.h"

namespace zodizede::cli {

// The report of one check.
JsonObject CheckReportJson(const CheckReport& report);
// One check of the record (--history --json).
JsonObject CheckJson(const history::CheckSummary& check);
// One medium of the shelf (--media --json), its last check as CheckJson.
JsonObject MediumJson(const history::Medium& medium);

}  // namespace zodizede::cli
