/*
 * Turns kExitStatuses into a Markdown table, one row per entry, in its order.
 */
#include "exittable.h"

#include "cli/exitstatus.h"

namespace zodizede::cli {

std::string ExitStatusMarkdown() {
  std::string page = "| status | meaning |\n|---|---|\n";
  // Meanings go in unescaped, so they must hold no '|' or line break.
  for (const ExitStatus& row : kExitStatuses)
    page += "| " + std::to_string(row.status) + " | " + row.meaning + " |\n";
  return page;
}

}  // namespace zodizede::cli
