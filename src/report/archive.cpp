/*
 * Turns a finished check into one XML document, built up as a string. PremisEvents first gathers
 * the results into Event values, then writes the object, the events and the agent in that order;
 * the events come first because the object links to them by id. An identifier is written both
 * where a thing is described and where it is referred to, and the two must stay equal for the
 * links to resolve. Escaping is split between the callers and the helpers, so look at what a
 * helper expects before passing it new text.
 */
#include "report/archive.h"

#include <ctime>

#include "history/record.h"
#include "scan/texts.h"
#include "text/escape.h"

namespace zodizede::report {

namespace {

// The event types of the Library of Congress's preservation vocabulary.
constexpr const char* kEventTypes = "http://id.loc.gov/vocabulary/preservation/eventType/";
// The bases end in a slash because a short code is appended directly: "exe" here and "sou" for the
// object's role.
constexpr const char* kAgentRoles = "http://id.loc.gov/vocabulary/preservation/eventRelatedAgentRole/";
constexpr const char* kObjectRoles = "http://id.loc.gov/vocabulary/preservation/eventRelatedObjectRole/";

// Formats in UTC, so the same second gives the same text whatever the station's time zone; 0 gives
// "1970-01-01T00:00:00Z".
std::string UtcTime(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Puts content in as it stands, since it may be markup already: plain text has to be escaped by
// the caller. name comes without the premis prefix.
std::string Element(const std::string& indent, const char* name, const std::string& content) {
  return indent + "<premis:" + name + ">" + content + "</premis:" + name + ">\n";
}

// Collected before any XML is written. type and code point to string literals, so moving or
// copying an Event leaves them valid.
struct Event {
  // The check's base plus "readability" or "fixity", which keeps the two events of one check
  // apart.
  std::string id;
  const char* type;  // the vocabulary's label
  const char* code;  // and its code
  // Plain text, unlike note: it is escaped when it is written.
  std::string detail;
  bool passed;
  std::string note;  // markup already: its names escaped
};

// The element name is the stem of three tags: "object" gives objectIdentifier,
// objectIdentifierType and objectIdentifierValue. type is escaped here but value is not, because
// callers choose between MarkupName and MarkupText for it.
std::string Identifier(const std::string& indent, const char* element, const std::string& type,
                       const std::string& value) {
  const std::string inner = indent + "  ";
  return indent + "<premis:" + element + "Identifier>\n" +
         Element(inner, (std::string(element) + "IdentifierType").c_str(), MarkupText(type)) +
         Element(inner, (std::string(element) + "IdentifierValue").c_str(), value) + indent +
         "</premis:" + element + "Identifier>\n";
}

}  // namespace

// Gives one event or two, depending on whether the medium had checksum lists. The time written is
// the start of the check, not the moment of the export, so exporting again later changes nothing.
std::string PremisEvents(const CheckReport& report, const ReportFacts& facts) {
  // Without a key the checked path stands in, and the identifiers then depend on that path.
  const std::string medium = report.volume.key.empty() ? report.root : report.volume.key;
  const std::string agent = std::string(kApplicationTitle) + " " + facts.version;
  const std::string when = UtcTime(report.startedUnix);
  // Unique for a medium and a second, and the same for the same check.
  const std::string base = "zodizede:" + medium + ":" + std::to_string(report.startedUnix) + ":";

  std::vector<Event> events;
  {
    Event read{base + "readability", "validation", "val", {}, false, {}};
    read.detail = "every file of the volume read to its last byte; files: " + std::to_string(report.files) +
                  ", bytes read: " + std::to_string(report.bytesRead) +
                  ", read errors: " + std::to_string(report.readErrors) +
                  ", damaged files: " + std::to_string(report.damaged.size()) +
                  ", slow to read: " + std::to_string(report.weak.size());
    // Slow files do not fail the event by themselves: with outcome Checked and no read errors it
    // passes, however many are listed in the note.
    read.passed = report.outcome == Outcome::Checked && report.readErrors == 0;
    // The outcome opens the note and the later entries bring their own leading newline, so nothing
    // has to be trimmed at the end.
    read.note = "outcome: " + std::string(OutcomeName(report.outcome));
    for (const DamagedFile& file : report.damaged)
      read.note += "\nunreadable: " + MarkupName(file.path) + " (" + std::to_string(file.readableBytes) +
                   " of " + std::to_string(file.size) + " bytes read)";
    for (const WeakFile& file : report.weak) read.note += "\nslow to read: " + MarkupName(file.path);
    events.push_back(std::move(read));
  }
  // With no list there was nothing to compare, so the event is left out rather than written with
  // zero counts.
  if (report.checksums && !report.checksums->lists.empty()) {
    const ChecksumFindings& sums = *report.checksums;
    Event fixity{base + "fixity", "fixity check", "fix", {}, !sums.Differ(), {}};
    // Missing files are given as "unknown" when they could not be determined, since 0 would claim
    // that none is missing.
    fixity.detail =
        "files compared with the checksum lists on the medium; lists: " + std::to_string(sums.lists.size()) +
        ", files verified: " + std::to_string(sums.verified) +
        ", differ: " + std::to_string(sums.mismatched.size()) +
        ", missing: " + (sums.missingKnown ? std::to_string(sums.missing.size()) : std::string("unknown"));
    for (const ChecksumListFound& list : sums.lists)
      fixity.note += "list: " + MarkupName(list.path) + " (" + MarkupText(list.algorithm) + ")\n";
    for (const std::string& path : sums.mismatched) fixity.note += "differs: " + MarkupName(path) + "\n";
    if (sums.missingKnown)
      for (const std::string& path : sums.missing) fixity.note += "missing: " + MarkupName(path) + "\n";
    // The entries above end in a newline, and the last one is dropped here. The test matters
    // because pop_back on an empty string is undefined.
    if (!fixity.note.empty()) fixity.note.pop_back();
    events.push_back(std::move(fixity));
  }

  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<premis:premis xmlns:premis=\"" +
      std::string(kPremisNamespace) + "\" version=\"3.0\">\n";
  // The medium.
  xml +=
      "  <premis:object xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:type=\"premis:representation\">\n";
  xml += Identifier("    ", "object", "zodizede medium", MarkupName(medium));
  if (!report.catalogueId.empty())
    xml += Identifier("    ", "object", "catalogue number", MarkupName(report.catalogueId));
  // The PREMIS schema fixes the order of an object's children: identifiers, then originalName,
  // then the links to events.
  if (!report.volume.label.empty()) xml += Element("    ", "originalName", MarkupName(report.volume.label));
  for (const Event& event : events)
    xml += Identifier("    ", "linkingEvent", "zodizede event", MarkupName(event.id));
  xml += "  </premis:object>\n";

  for (const Event& event : events) {
    xml += "  <premis:event>\n";
    xml += Identifier("    ", "event", "zodizede event", MarkupName(event.id));
    xml +=
        "    <premis:eventType authority=\"eventType\" "
        "authorityURI=\"http://id.loc.gov/vocabulary/preservation/"
        "eventType\" valueURI=\"" +
        std::string(kEventTypes) + event.code + "\">" + event.type + "</premis:eventType>\n";
    xml += Element("    ", "eventDateTime", when);
    // Kept apart from detail because a host name goes through MarkupName; joining it in earlier
    // would escape it twice. An unknown station drops the whole clause.
    const std::string station =
        facts.station.empty() ? std::string() : ", station: " + MarkupName(facts.station);
    xml += "    <premis:eventDetailInformation>\n" +
           Element("      ", "eventDetail", MarkupText(event.detail) + station) +
           "    </premis:eventDetailInformation>\n";
    xml += "    <premis:eventOutcomeInformation>\n" +
           Element("      ", "eventOutcome", event.passed ? "pass" : "fail");
    // note goes in unescaped, being markup already; a second escaping would show its entities as
    // text.
    if (!event.note.empty())
      xml += "      <premis:eventOutcomeDetail>\n" +
             Element("        ", "eventOutcomeDetailNote", event.note) +
             "      </premis:eventOutcomeDetail>\n";
    xml += "    </premis:eventOutcomeInformation>\n";
    // Type and value must match the agent written after the events.
    xml += "    <premis:linkingAgentIdentifier>\n" +
           Element("      ", "linkingAgentIdentifierType", "zodizede agent") +
           Element("      ", "linkingAgentIdentifierValue", MarkupText(agent)) +
           "      <premis:linkingAgentRole valueURI=\"" + std::string(kAgentRoles) +
           "exe\">executing program</premis:linkingAgentRole>\n    </premis:linkingAgentIdentifier>\n";
    xml += "    <premis:linkingObjectIdentifier>\n" +
           Element("      ", "linkingObjectIdentifierType", "zodizede medium") +
           Element("      ", "linkingObjectIdentifierValue", MarkupName(medium)) +
           "      <premis:linkingObjectRole valueURI=\"" + std::string(kObjectRoles) +
           "sou\">source</premis:linkingObjectRole>\n    </premis:linkingObjectIdentifier>\n";
    xml += "  </premis:event>\n";
  }

  xml += "  <premis:agent>\n";
  xml += Identifier("    ", "agent", "zodizede agent", MarkupText(agent));
  xml += Element("    ", "agentName", kApplicationTitle);
  xml += Element("    ", "agentType", "software");
  xml += Element("    ", "agentVersion", MarkupText(facts.version));
  xml += "  </premis:agent>\n</premis:premis>\n";
  return xml;
}

}  // namespace zodizede::report
