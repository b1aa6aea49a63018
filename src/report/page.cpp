/*
 * Builds the report page as a single string. Page writes the head with its style, the table of
 * facts, the findings and the curve, in that order, taking its wording from the phrasebook.
 * Details turns the plain text of a notice into headings and lists, and Curve turns running byte
 * counts into an inline SVG figure. Both return finished markup that Page appends unchanged, so
 * they do their own escaping.
 */
#include "report/page.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "check/notices.h"
#include "history/report.h"
#include "report/texts.h"
#include "scan/texts.h"
#include "text/escape.h"

namespace zodizede::report {

namespace {

// Plain figures for the curve's coordinates, whatever the locale.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Inserts value as it stands, so the caller passes it ready as markup.
std::string Row(const std::string& heading, const std::string& value) {
  return "<tr><th>" + heading + "</th><td>" + value + "</td></tr>\n";
}

// The notice's details as the window shows them, a section per paragraph:
// its first line a heading, the others its entries.
std::string Details(std::string_view details) {
  // A section with the lines "Damaged", "  a.txt" and "  b.txt" becomes a heading with two
  // entries; a section with the single line "Done" becomes a paragraph. The views point into the
  // caller's text, which has to outlive the call.
  std::string out;
  while (!details.empty()) {
    const std::size_t end = details.find("\n\n");
    std::string_view section = details.substr(0, end);
    // The 2 skips both newlines of the separator. When none is found this was the last section,
    // and emptying details ends the loop.
    details = end == std::string_view::npos ? std::string_view() : details.substr(end + 2);
    const std::size_t first = section.find('\n');
    const std::string_view heading = section.substr(0, first);
    // A lone line has no entries, so it becomes a paragraph instead of a heading over an empty
    // list.
    if (first == std::string_view::npos) {
      out += "<p>" + MarkupText(heading) + "</p>\n";
      continue;
    }
    out += "<h3>" + MarkupText(heading) + "</h3>\n<ul>\n";
    section.remove_prefix(first + 1);
    while (!section.empty()) {
      const std::size_t line = section.find('\n');
      std::string_view entry = section.substr(0, line);
      section = line == std::string_view::npos ? std::string_view() : section.substr(line + 1);
      while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
      // A line that is blank once its indent is gone gets no entry.
      if (!entry.empty()) out += "<li>" + MarkupText(entry) + "</li>\n";
    }
    out += "</ul>\n";
  }
  return out;
}

// MB/s over the megabytes read, one step a point, in a 640 by 200 box.
std::string Curve(const std::vector<SpeedPoint>& curve, const Phrasebook& book) {
  constexpr double kWidth = 640, kHeight = 200, kMegabyte = 1024.0 * 1024.0;
  // One point makes no interval, and a total of zero bytes could not be divided by below, so a
  // sentence takes the figure's place.
  if (curve.size() < 2 || curve.back().bytes <= 0)
    return "<p>" + MarkupText(book.Say(kNothingRead)) + "</p>\n";
  // The fastest interval sets the vertical scale, so it has to be known before the first point is
  // placed. The byte counts are running totals; a speed is the difference between two neighbours
  // over their time.
  double fastest = 0;
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const double seconds = curve[i].seconds - curve[i - 1].seconds;
    // Two points at the same instant have no speed and would divide by zero.
    if (seconds > 0)
      fastest =
          std::max(fastest, static_cast<double>(curve[i].bytes - curve[i - 1].bytes) / kMegabyte / seconds);
  }
  // If no interval has a positive speed, this keeps the division below defined and the line lies
  // along the bottom.
  if (fastest <= 0) fastest = 1;
  const double total = static_cast<double>(curve.back().bytes);
  std::string points;
  // With 0, 50 and 75 MB read at 0, 1 and 2 seconds the speeds are 50 and 25 MB/s. The first step
  // runs from x 0 to 426.7 at y 10, the second from there to 640 at y 105.
  for (std::size_t i = 1; i < curve.size(); ++i) {
    const double seconds = curve[i].seconds - curve[i - 1].seconds;
    const double speed =
        seconds > 0 ? static_cast<double>(curve[i].bytes - curve[i - 1].bytes) / kMegabyte / seconds : 0;
    // SVG's y grows downwards. The 10 leaves a margin above the fastest step: full speed lies at
    // 200 - 190 = 10, standstill at 200.
    const double y = kHeight - speed / fastest * (kHeight - 10);
    // A level step from where the interval began to where it ended.
    for (const std::int64_t at : {curve[i - 1].bytes, curve[i].bytes})
      points += Number(static_cast<double>(at) / total * kWidth) + "," + Number(y) + " ";
  }
  const std::string caption =
      FillIn(book.Say(kCurveCaptionFormat).c_str(), {Number(fastest), Number(total / kMegabyte) + " MB"});
  // The viewBox and the rectangle repeat kWidth and kHeight as literals; change them together.
  return "<figure>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 200\" role=\"img\" "
         "aria-label=\"" +
         MarkupText(caption) +
         "\">\n<rect x=\"0\" y=\"0\" width=\"640\" height=\"200\" class=\"plot\"/>\n"
         "<polyline class=\"speed\" points=\"" +
         points + "\"/>\n</svg>\n<figcaption>" + MarkupText(caption) + "</figcaption>\n</figure>\n";
}

// The class names are those Page and Curve write. pre-line keeps the line breaks inside a notice's
// text, and overflow-wrap lets long paths break instead of widening the page.
constexpr const char* kStyle =
    "body{font-family:sans-serif;max-width:48em;margin:1em auto;padding:0 1em;color:#111}"
    "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:1.4em}h3{font-size:1em}"
    "table{border-collapse:collapse}th,td{text-align:left;padding:.15em .8em .15em 0;vertical-align:top}"
    "td{overflow-wrap:anywhere}li{overflow-wrap:anywhere}"
    ".notice{border-left:.3em solid #888;padding:.2em .8em;margin:.6em 0;white-space:pre-line}"
    ".warns{border-color:#c00}"
    "svg{width:100%;height:auto;max-height:14em}.plot{fill:#f6f6f6;stroke:#999}"
    ".speed{fill:none;stroke:#06c;stroke-width:1.5}"
    "@page{size:A4;margin:15mm}@media print{body{max-width:none;margin:0}figure,tr,li{break-inside:avoid}}";

}  // namespace

std::string Page(const CheckReport& report, const std::vector<SpeedPoint>& curve, const ReportFacts& facts,
                 const Phrasebook& book) {
  const std::string medium = report.volumeDescription.empty() ? report.target : report.volumeDescription;
  // Escaped once, after the medium is filled in, and then used for both the title and the heading.
  const std::string title = MarkupName(FillIn(book.Say(kPageTitleFormat).c_str(), {medium}));
  std::string page = "<!DOCTYPE html>\n<html lang=\"" +
                     MarkupText(facts.language.empty() ? "en" : facts.language) +
                     "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title + "</title>\n<style>" + kStyle +
                     "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";

  page += "<table>\n";
  page += Row(book.Say(kMediumHeading), MarkupName(medium));
  // A row whose value may be absent is left out instead of shown empty.
  if (!report.catalogueId.empty()) page += Row(book.Say(kCatalogueHeading), MarkupName(report.catalogueId));
  if (!report.volume.key.empty()) page += Row(book.Say(kIdentityHeading), MarkupName(report.volume.key));
  page += Row(book.Say(kTargetHeading), MarkupName(report.root.empty() ? report.target : report.root));
  page += Row(book.Say(kDateHeading), MarkupText(book.Date(report.startedUnix)));
  if (!facts.station.empty()) page += Row(book.Say(kStationHeading), MarkupName(facts.station));
  page += Row(book.Say(kProgramHeading), MarkupText(std::string(kApplicationTitle) + " " + facts.version));
  page += Row(book.Say(kOutcomeHeading), MarkupText(history::OutcomeText(report.outcome, book)));
  page += Row(book.Say(kFilesHeading), std::to_string(report.files));
  page += Row(book.Say(kBytesHeading), std::to_string(report.bytesRead));
  page += Row(book.Say(kErrorsHeading), std::to_string(report.readErrors));
  page += Row(book.Say(kTimeHeading),
              MarkupText(FillIn(book.Say(kSecondsFormat).c_str(), {book.Seconds(report.seconds)})));
  // book.Seconds serves here as the number format for a speed; the unit comes from kSpeedFormat.
  page += Row(book.Say(kSpeedHeading),
              MarkupText(FillIn(book.Say(kSpeedFormat).c_str(), {book.Seconds(report.megabytesPerSecond)})));
  if (report.history.recorded) page += Row(book.Say(kRecordHeading), MarkupName(report.history.path));
  page += "</table>\n";

  page += "<h2>" + MarkupText(book.Say(kFindingsHeading)) + "</h2>\n";
  for (const EndNotice& notice : EndNotices(report, book)) {
    // A warning differs by one extra class, which changes the border's colour.
    page += std::string("<div class=\"notice") + (notice.warns ? " warns" : "") + "\">" +
            MarkupText(notice.text) + "</div>\n";
    page += Details(notice.details);
  }

  page += "<h2>" + MarkupText(book.Say(kCurveHeading)) + "</h2>\n" + Curve(curve, book);
  page += "</body>\n</html>\n";
  return page;
}

}  // namespace zodizede::report
