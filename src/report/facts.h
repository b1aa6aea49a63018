#pragma once
// What a report says beyond the check itself: who made it and where.

#include <string>

namespace zodizede::report {

struct ReportFacts {
  std::string version;   // the program's
  std::string station;   // the host the check ran on
  std::string language;  // the page's, as HTML names it: "de"; "" for English
};

// The version and this host's name.
ReportFacts StationFacts();

}  // namespace zodizede::report
