#pragma once
// zodizede-check's JSON: the report of a check, and of a recorded check.
// Members only grow and keep their meaning: scripts read them.

#include "check/report.h"
#include "cli/json.h"
#include "history/record.h"
#include "history/shelf.h"

namespace zodizede::cli {

// Where and by whom a check or a surface scan was made: named only by a
// record that many stations share, null elsewhere.
void AddStation(JsonObject& object, const std::string& station, const std::string& user);

// The report of one check.
JsonObject CheckReportJson(const CheckReport& report);
// One check of the record (--history --json).
JsonObject CheckJson(const history::CheckSummary& check);
// One medium of the shelf (--media --json), its last check as CheckJson.
JsonObject MediumJson(const history::Medium& medium);

}  // namespace zodizede::cli
