/*
 * Writes up to two reports of one check, the page and the PREMIS events, both from one set of
 * facts gathered beforehand. A write that fails is told at once and makes the result false, but
 * the other report is still tried.
 */
#include "cli/reportfiles.h"

#include <cstdio>

#include "cli/say.h"
#include "report/archive.h"
#include "report/facts.h"
#include "report/page.h"
#include "report/write.h"
#include "text/escape.h"
#include "translations/texts.h"
#include "translations/translations.h"

namespace zodizede::cli {

bool WriteReports(const std::string& reportPath, const std::string& premisPath, const CheckReport& report,
                  const std::vector<report::SpeedPoint>& curve) {
  // Nothing asked for counts as success, and the facts are not gathered.
  if (reportPath.empty() && premisPath.empty()) return true;
  report::ReportFacts facts = report::StationFacts();
  facts.language = PageLanguage();
  bool written = true;
  const auto write = [&](const std::string& path, const std::string& text) {
    // An empty string means written; any other text is the reason.
    const std::string problem = report::WriteWhole(path, text);
    if (problem.empty()) return;
    written = false;
    std::fprintf(stderr, "zodizede-check: %s\n",
                 Say(QCoreApplication::translate("zodizede-check", "cannot write %1: %2")
                         .arg(Arg(EscapeControlCharacters(path)), Arg(problem)))
                     .c_str());
  };
  if (!reportPath.empty()) write(reportPath, report::Page(report, curve, facts, Texts::Book()));
  if (!premisPath.empty()) write(premisPath, report::PremisEvents(report, facts));
  return written;
}

}  // namespace zodizede::cli
