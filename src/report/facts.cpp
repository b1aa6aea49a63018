/*
 * Collects the program's version and host name; station stays empty if gethostname fails.
 */
#include "report/facts.h"

#include <unistd.h>

#include "version.h"

namespace zodizede::report {

ReportFacts StationFacts() {
  ReportFacts facts;
  facts.version = ZODIZEDE_VERSION;
  char host[256] = {};
  // One byte of the zeroed buffer is held back, so the name ends in a null even when cut.
  if (::gethostname(host, sizeof host - 1) == 0) facts.station = host;
  return facts;
}

}  // namespace zodizede::report
