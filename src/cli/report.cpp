/*
 * Turns results that are already complete into JSON objects: the report of one check, a check read
 * back from the record, and a medium with its last check. The builders only read the structs they
 * are given and return a new JsonObject, with small helpers making the nested parts, so they can
 * be called in any order. A value that is not known is mostly written as null under its usual
 * name, so that a script finds the same members each time. Checksum findings and rescues hold
 * paths relative to the root, which are joined to it here.
 */
#include "cli/report.h"

#include <cstring>
#include <utility>

#include "history/report.h"
#include "scan/walk.h"

namespace zodizede::cli {

namespace {

// [start, end) byte offsets, one range a line.
std::vector<std::pair<std::int64_t, std::int64_t>> Ranges(const std::vector<ByteRange>& ranges) {
  std::vector<std::pair<std::int64_t, std::int64_t>> out;
  // Begin and end are passed on unchanged: the pair 4096, 8192 covers 4096 bytes, and the byte at
  // 8192 is outside.
  for (const ByteRange& range : ranges) out.emplace_back(range.begin, range.end);
  return out;
}

// Per damaged file: where it fails and how much of it reads; with a map,
// which ranges failed and which were not tried.
std::vector<JsonObject> DamagedFilesJson(const std::vector<DamagedFile>& files) {
  std::vector<JsonObject> out;
  for (const DamagedFile& file : files) {
    JsonObject object;
    object.Add("path", file.path);
    // Offset 0 is a real place, a file that fails at its first byte, so only a negative one means
    // that there is neither a size nor an offset to give.
    if (file.firstBadOffset < 0) {  // could not be opened
      object.AddNull("size").AddNull("first_bad_offset");
    } else {
      object.Add("size", file.size).Add("first_bad_offset", file.firstBadOffset);
    }
    object.Add("readable_bytes", file.readableBytes);
    // first_bad_offset's precision in bytes: a page where direct reads found
    // the failing page, null where only the page cache's answer was had.
    if (file.exactTo > 0)
      object.Add("granularity", file.exactTo);
    else
      object.AddNull("granularity");
    // Both members or neither: without them no map was made of this file, while an empty list says
    // that a map was made and has no such range.
    if (file.mapped) object.Add("unreadable", Ranges(file.unreadable)).Add("untried", Ranges(file.untried));
    out.push_back(std::move(object));
  }
  return out;
}

std::vector<JsonObject> WeakFilesJson(const std::vector<WeakFile>& files) {
  std::vector<JsonObject> out;
  for (const WeakFile& file : files) {
    JsonObject object;
    // The block's time is kept in nanoseconds and given in seconds: 2,500,000,000 becomes 2.5.
    // Dividing by the double 1e9 keeps the fraction.
    object.Add("path", file.path)
        .Add("size", file.size)
        .Add("slowest_block_seconds", static_cast<double>(file.slowestBlockNs) / 1e9, 3)
        .Add("slowest_block_offset", file.slowestBlockOffset)
        .Add("slow_blocks", static_cast<std::int64_t>(file.slowBlocks));
    out.push_back(std::move(object));
  }
  return out;
}

// Paths below the root as the report gives paths: in full.
std::vector<std::string> FullPaths(const std::string& root, const std::vector<std::string>& relative) {
  // Order and duplicates stay as they come, so the length of the result equals the count that
  // ChecksumReport takes from the same list.
  std::vector<std::string> paths;
  paths.reserve(relative.size());
  for (const std::string& path : relative) paths.push_back(JoinPath(root, path));
  return paths;
}

// The counts of mismatched, missing and unreadable files are the sizes of the lists written
// further down, so a count and its list cannot disagree.
JsonObject ChecksumReport(const std::string& root, const ChecksumFindings& findings) {
  std::vector<JsonObject> lists;
  for (const ChecksumListFound& list : findings.lists) {
    JsonObject entry;
    entry.Add("path", JoinPath(root, list.path)).Add("algorithm", list.algorithm);
    entry.AddBool("read_error", list.readError);
    lists.push_back(std::move(entry));
  }
  JsonObject report;
  report.Add("lists", lists)
      .Add("files_verified", findings.verified)
      .Add("files_mismatched", static_cast<std::int64_t>(findings.mismatched.size()));
  // Null is not zero here. Without missingKnown both the count and the list of missing files are
  // null; with it and nothing missing they are 0 and an empty list.
  if (findings.missingKnown)
    report.Add("files_missing", static_cast<std::int64_t>(findings.missing.size()));
  else
    report.AddNull("files_missing");
  report.Add("files_unreadable", static_cast<std::int64_t>(findings.unreadable.size()))
      .Add("malformed_lines", findings.malformedLines)
      .Add("mismatched_files", FullPaths(root, findings.mismatched));
  if (findings.missingKnown)
    report.Add("missing_files", FullPaths(root, findings.missing));
  else
    report.AddNull("missing_files");
  report.Add("unreadable_files", FullPaths(root, findings.unreadable));
  return report;
}

// Goes through kChangeKinds, so a kind without a change still gets its member, and a kind added to
// that table appears here without an edit.
JsonObject ChangeCountsJson(const history::ChangeCounts& counts) {
  JsonObject object;
  for (const history::ChangeKind kind : history::kChangeKinds)
    object.Add(history::ChangeName(kind), counts[kind]);
  return object;
}

}  // namespace

void AddStation(JsonObject& object, const std::string& station, const std::string& user) {
  // The pairs hold pointers to the caller's strings, so that one loop treats both names alike
  // without copying them.
  for (const auto& [key, value] : {std::pair{"station", &station}, std::pair{"user", &user}}) {
    if (value->empty())
      object.AddNull(key);
    else
      object.Add(key, *value);
  }
}

namespace {

// The number the catalogue knows the medium by; null when it was given none.
void AddCatalogueId(JsonObject& object, const std::string& id) {
  if (id.empty())
    object.AddNull("catalogue_id");
  else
    object.Add("catalogue_id", id);
}

// A rescue: its folder, its counts, the files saved in part with their
// mapfiles, and what it could not write or did not copy. Paths on the
// medium in full, as the report gives them; copies and mapfiles in the
// folder likewise.
JsonObject RescueJson(const std::string& root, const RescueReport& rescue) {
  // The relative path serves twice: "a/b.txt" is joined to the medium's root for "path" and to the
  // rescue's folder for "copy", so the copy keeps its place in the tree.
  std::vector<JsonObject> partial;
  for (const RescuedInPart& file : rescue.partial) {
    JsonObject object;
    object.Add("path", JoinPath(root, file.path))
        .Add("copy", JoinPath(rescue.folder, file.path))
        .Add("size", file.size)
        .Add("bytes_saved", file.saved);
    if (file.mapfile.empty())
      object.AddNull("mapfile");
    else
      object.Add("mapfile", JoinPath(rescue.folder, file.mapfile));
    partial.push_back(std::move(object));
  }
  std::vector<JsonObject> notWritten;
  for (const RescueTrouble& trouble : rescue.notWritten) {
    JsonObject object;
    // The error is an errno value given as strerror's text, whose wording can depend on the
    // platform and the locale.
    object.Add("path", JoinPath(root, trouble.path)).Add("error", std::strerror(trouble.error));
    notWritten.push_back(std::move(object));
  }
  JsonObject json;
  json.Add("folder", rescue.folder)
      .Add("files_whole", rescue.whole)
      .Add("files_in_part", rescue.inPart)
      .Add("files_not_saved", rescue.none)
      .Add("links", rescue.links)
      .Add("bytes_in_part", rescue.PartialBytes())
      .Add("bytes_saved_in_part", rescue.PartialSaved())
      .Add("partial_files", partial)
      .Add("not_written", notWritten)
      .Add("skipped", FullPaths(root, rescue.skipped))
      .AddBool("full", rescue.full)
      .Add("room_needed_bytes", rescue.roomNeeded);
  // A rescue continued in the folder of an earlier one, or combined with it.
  std::vector<JsonObject> notCombined;
  // SizeOrTime is the one reason tested for, and whatever else comes is written as "bytes", so a
  // new reason needs a branch of its own here.
  for (const NotCombined& file : rescue.notCombined) {
    JsonObject object;
    object.Add("path", JoinPath(root, file.path))
        .Add("reason", file.reason == NotCombined::SizeOrTime ? "size_or_time" : "bytes");
    notCombined.push_back(std::move(object));
  }
  json.Add("files_already_whole", rescue.alreadyWhole)
      .Add("bytes_already_whole", rescue.alreadyWholeBytes)
      .AddBool("combined", rescue.combined)
      .Add("files_combined", rescue.filesCombined)
      .Add("not_combined", notCombined);
  // Also an errno value, where 0 stands for no error and becomes null.
  if (rescue.stateError == 0)
    json.AddNull("state_error");
  else
    json.Add("state_error", std::strerror(rescue.stateError));
  return json;
}

}  // namespace

JsonObject CheckJson(const history::CheckSummary& check) {
  JsonObject volume;
  volume.Add("key", check.volume.key)
      .Add("label", check.volume.label)
      .Add("fs_type", check.volume.fsType)
      .Add("uuid", check.volume.uuid)
      .Add("size_bytes", check.volume.sizeBytes);
  JsonObject object;
  // "walked_all" is written as an integer and not with AddBool like the other flags in these
  // reports; scripts that read a number depend on that.
  object.Add("id", check.id)
      .Add("volume", volume)
      .Add("root", check.root)
      .Add("started", check.startedUnix)
      .Add("date", history::DateText(check.startedUnix))
      .Add("outcome", OutcomeName(check.outcome))
      .Add("walked_all", std::int64_t{check.walkedAll})
      .Add("files_checked", check.files)
      .Add("bytes_read", check.bytesRead)
      .Add("read_errors", check.readErrors)
      .Add("weak_files", check.weakFiles)
      .Add("checksum_mismatches", check.checksumMismatches)
      .Add("seconds", check.seconds, 3)
      .Add("mb_per_second", check.megabytesPerSecond, 1);
  // A previousId of 0 means that there was no earlier check to compare with. The member is then
  // null, which a script can tell from counts that are all zero.
  if (check.previousId != 0)
    object.Add("changes", ChangeCountsJson(check.changes));
  else
    object.AddNull("changes");
  AddStation(object, check.station, check.user);
  AddCatalogueId(object, check.catalogueId);
  return object;
}

JsonObject MediumJson(const history::Medium& medium) {
  JsonObject object;
  object.Add("condition", history::ConditionName(medium.condition))
      .Add("checks", medium.checks)
      .AddBool("worse_than_before", medium.worse)
      .Add("last_check", CheckJson(medium.last));
  // The medium's own number, beside the one CheckJson puts into "last_check"; the two come from
  // different structs and need not be equal.
  AddCatalogueId(object, medium.catalogueId);
  return object;
}

JsonObject CheckReportJson(const CheckReport& report) {
  JsonObject json;
  json.Add("target", report.target)
      .Add("root", report.root)
      .Add("volume", report.volumeDescription)
      .Add("used_bytes", report.usedBytes)
      .Add("files_checked", report.files)
      .Add("bytes_read", report.bytesRead)
      .Add("read_errors", report.readErrors)
      .Add("failed_files", report.failedFiles)
      .Add("outcome", OutcomeName(report.outcome));
  // A path alone is not enough: when the log was not opened, the report would point to a file that
  // this check did not write.
  if (!report.logPath.empty() && report.log == LogOpenResult::Opened)
    json.Add("log", report.logPath);
  else
    json.AddNull("log");
  json.Add("seconds", report.seconds, 3).Add("mb_per_second", report.megabytesPerSecond, 1);
  json.AddBool("map", report.mapped)
      .Add("damaged_files", DamagedFilesJson(report.damaged))
      .Add("weak_files", WeakFilesJson(report.weak));
  if (report.checksums)
    json.Add("checksums", ChecksumReport(report.root, *report.checksums));
  else
    json.AddNull("checksums");
  const HistoryVerdict& history = report.history;
  // The path is given only if this check went into the record, so null also covers a record that
  // was named but not written.
  if (history.recorded)
    json.Add("history", history.path);
  else
    json.AddNull("history");
  // Both conditions are needed before history.previous is dereferenced: a first check is recorded
  // but has no earlier one, and then "previous" and "changes" are null together.
  if (history.recorded && history.previous) {
    const history::CheckSummary& previous = *history.previous;
    JsonObject last;
    last.Add("date", history::DateText(previous.startedUnix))
        .Add("started", previous.startedUnix)
        .Add("outcome", OutcomeName(previous.outcome))
        .Add("files_checked", previous.files)
        .Add("bytes_read", previous.bytesRead)
        .Add("read_errors", previous.readErrors)
        .Add("weak_files", previous.weakFiles)
        .Add("checksum_mismatches", previous.checksumMismatches);
    AddStation(last, previous.station, previous.user);
    json.Add("previous", last);
    // Path lists per kind.
    std::vector<std::vector<std::string>> lists(history::kChangeKinds.size());
    // Kinds count from 1, so kind 1 goes to lists[0], and the loop below reads with the same
    // shift. The kinds must stay consecutive up to the size of kChangeKinds: a 0 would wrap round
    // to a huge index, and a gap would reach past the end.
    for (const history::Change& change : history.changes)
      lists[static_cast<std::size_t>(change.kind) - 1].push_back(change.path);
    JsonObject changes;
    // Here "changes" holds lists of paths, while CheckJson writes counts under the same name. A
    // kind without changes gets an empty list.
    for (const history::ChangeKind kind : history::kChangeKinds)
      changes.Add(history::ChangeName(kind), lists[static_cast<std::size_t>(kind) - 1]);
    json.Add("changes", changes);
  } else {
    json.AddNull("previous").AddNull("changes");
  }
  if (report.rescue)
    json.Add("rescue", RescueJson(report.root, *report.rescue));
  else
    json.AddNull("rescue");
  AddCatalogueId(json, report.catalogueId);
  return json;
}

}  // namespace zodizede::cli
