/*
 * Runs a surface scan of one block device for the command line, from the target's name to the exit
 * status. The target is resolved to a device, which is opened and compared with the mapfile's
 * place before the scan starts. The map the scan leaves then feeds all later steps: naming what
 * the bad ranges hold, the record, the lines for the user, the mapfile and the JSON. The mapfile
 * comes before the JSON because the document names it only if it was written.
 */
#include "cli/surface.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "cli/exitstatus.h"
#include "cli/json.h"
#include "cli/report.h"
#include "cli/say.h"
#include "cli/signals.h"
#include "cli/terminaldisplay.h"
#include "history/identity.h"
#include "history/location.h"
#include "history/report.h"
#include "history/surfacehistory.h"
#include "layout/layout.h"
#include "platform/drives.h"
#include "platform/mounttable.h"
#include "report/write.h"
#include "scan/progress.h"
#include "surface/access.h"
#include "surface/names.h"
#include "surface/surfacescan.h"
#include "text/escape.h"
#include "translations/texts.h"

namespace zodizede::cli {

namespace {

constexpr const char* kProgram = "zodizede-check";

// Messages go to standard error, which leaves standard output to the JSON document.
void Tell(const QString& text) { std::fprintf(stderr, "%s: %s\n", kProgram, Say(text).c_str()); }

// Escapes before the conversion to QString, so that a control character in a path is shown and not
// obeyed by the terminal.
QString Shown(const std::string& bytes) { return Arg(EscapeControlCharacters(bytes)); }

// With a null buffer realpath allocates the answer with malloc, so it must be released with free
// and not delete. A path that cannot be resolved gives "".
std::string RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// The whole disk a device with this number lies on ("" when unknown).
std::string DiskOf(dev_t device, const SystemRoot& root) {
  return DiskOfDevice(major(device), minor(device), root);
}

// A mapfile on the device being scanned, or on another part of its disk,
// would be written to the very medium that is failing.
bool OnScannedDisk(const std::string& file, dev_t scanned, const SystemRoot& root) {
  // The folder is looked at because the mapfile need not exist yet: "out.map" gives ".",
  // "/out.map" gives "/" and "/home/a/out.map" gives "/home/a".
  const std::string::size_type slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) return false;  // the write will say why
  if (info.st_dev == scanned) return true;
  // The numbers can differ and the disk still be the same: a scan of sda1 with the folder on sda2
  // leads to sda both times. The test for empty keeps two unknown disks from passing for one.
  const std::string disk = DiskOf(scanned, root);
  return !disk.empty() && disk == DiskOf(info.st_dev, root);
}

const char* KindName(layout::HoldingKind kind) {
  // Without a default label, a compiler that warns about unhandled enumerators points here when a
  // kind is added.
  switch (kind) {
    case layout::HoldingKind::File: return "file";
    case layout::HoldingKind::Directory: return "directory";
    case layout::HoldingKind::Structure: return "structure";
    case layout::HoldingKind::Unused: return "unused";
    case layout::HoldingKind::Unknown: break;
  }
  return "unknown";
}

JsonObject HoldingJson(const layout::Holding& holding) {
  JsonObject object;
  // The range's end is exclusive, so 4096 to 12288 is written as a length of 8192.
  object.Add("kind", KindName(holding.kind))
      .Add("begin", holding.range.begin)
      .Add("length", holding.range.end - holding.range.begin);
  // From here on the members depend on the kind, so a reader must look at "kind" first. Unused and
  // unknown places get none beyond the first three.
  if (holding.kind == layout::HoldingKind::File || holding.kind == layout::HoldingKind::Directory)
    object.Add("path", holding.path);
  if (holding.kind == layout::HoldingKind::File) object.Add("file_offset", holding.fileOffset);
  if (holding.kind == layout::HoldingKind::Structure) object.Add("structure", holding.structure);
  if (holding.kind == layout::HoldingKind::Directory) {
    object.Add("listing", holding.listing);
    object.AddBool("listing_cut", holding.listingCut);
  }
  return object;
}

// What the record says of the scan before: null where nothing was
// recorded or this was the medium's first; else that scan and the ranges
// that shifted since, where it read a device of this size.
void AddSince(JsonObject& document, const SurfaceCommand& command, const history::SurfaceHistory& since) {
  if (since.recorded)
    document.Add("history", history::ShownHistory(command.history));
  else
    document.AddNull("history");
  if (!since.recorded || !since.previous) {
    document.AddNull("since_last_surface");
    return;
  }
  const history::SurfaceRecord& before = *since.previous;
  JsonObject last;
  last.Add("date", history::DateText(before.startedUnix))
      .Add("started", before.startedUnix)
      .Add("outcome", OutcomeName(before.outcome))
      .Add("size_bytes", before.deviceBytes)
      .Add("sector_bytes", before.sectorBytes);
  AddStation(last, before.station, before.user);
  // Needed to read "ranges": it tells an empty list that means no shift from one where the two
  // scans were not compared.
  last.AddBool("compared", since.compared);
  std::vector<JsonObject> ranges;
  for (const surface::ShiftedRange& range : since.shifts) {
    JsonObject object;
    object.Add("begin", range.begin)
        .Add("length", range.length)
        .Add("shift", surface::ShiftName(range.shift));
    ranges.push_back(std::move(object));
  }
  last.Add("ranges", ranges);
  document.Add("since_last_surface", last);
}

// asked tells whether there were ranges to name; without it names is a default Layout, and its
// lack of names is not a problem to report. mapfile is the path that was really written, "" when
// none was.
JsonObject Document(const SurfaceCommand& command, const surface::SurfaceScan& scan, Outcome outcome,
                    const std::string& mapfile, const layout::Layout& names, bool asked,
                    const history::SurfaceHistory& since) {
  using surface::Status;
  const surface::SurfaceMap& map = scan.Map();
  JsonObject document;
  document.Add("target", command.target);
  document.Add("device", scan.Device());
  document.Add("outcome", OutcomeName(outcome));
  document.Add("size_bytes", map.Size());
  document.Add("sector_bytes", scan.SectorSize());
  document.Add("seconds", scan.Seconds(), 3);
  // Untried bytes were not read and do not count towards the speed: 1000 MB with 400 MB untried in
  // 60 seconds is 10 MB per second. The test avoids a division by zero when no time was measured.
  const double rate = scan.Seconds() > 0 ? static_cast<double>(map.Size() - map.Bytes(Status::Untried)) /
                                               scan.Seconds() / kMegabyte
                                         : 0;
  document.Add("megabytes_per_second", rate, 1);
  JsonObject counts;
  std::vector<JsonObject> ranges;
  for (const surface::Range& range : map.Ranges()) {
    JsonObject object;
    object.Add("begin", range.begin)
        .Add("length", range.length)
        .Add("status", surface::StatusName(range.status));
    // Slow, unreadable and untried ranges are named, good ones are not. Where nothing is known of
    // a range, "holds" is left out and not set to null.
    if (names.named && range.status != surface::Status::Good) {
      std::vector<JsonObject> holds;
      for (const layout::Holding* holding : surface::HoldingsIn(names, range))
        holds.push_back(HoldingJson(*holding));
      if (!holds.empty()) object.Add("holds", holds);
    }
    ranges.push_back(std::move(object));
  }
  // Each status gives two members, its name followed by "_bytes" and by "_ranges", and they are
  // present even when they are 0.
  for (const Status status : {Status::Good, Status::Slow, Status::Unreadable, Status::Untried}) {
    const std::string name(surface::StatusName(status));
    counts.Add(name + "_bytes", map.Bytes(status));
    counts.Add(name + "_ranges", static_cast<std::int64_t>(map.Ranges(status).size()));
  }
  document.Add("counts", counts);
  if (mapfile.empty())
    document.AddNull("mapfile");
  else
    document.Add("mapfile", mapfile);
  // What the bad ranges hold: the file system that names them, or why
  // nothing could (null both when there was nothing to name).
  if (names.named && !names.fileSystem.empty())
    document.Add("file_system", names.fileSystem);
  else
    document.AddNull("file_system");
  if (asked && !names.named && names.why != nullptr)
    document.Add("names_problem", names.why);
  else
    document.AddNull("names_problem");
  document.Add("ranges", ranges);
  AddSince(document, command, since);
  return document;
}

// The slow and unreadable places, a line each, in bytes and in sectors,
// each followed by what it holds.
void SayRanges(const surface::SurfaceScan& scan, const layout::Layout& names, bool asked) {
  // Grouped by status with the unreadable places first, so the lines do not follow the order of
  // the places on the device.
  for (const surface::Status status :
       {surface::Status::Unreadable, surface::Status::Slow, surface::Status::Untried}) {
    for (const surface::Range& range : scan.Map().Ranges(status)) {
      const QString where = Texts::DeviceBytes(range.begin, range.begin + range.length, scan.SectorSize());
      QString text;
      if (status == surface::Status::Unreadable)
        text = QCoreApplication::translate("zodizede-check", "unreadable: %1").arg(where);
      else if (status == surface::Status::Slow)
        text = QCoreApplication::translate("zodizede-check", "slow: %1").arg(where);
      else
        text = QCoreApplication::translate("zodizede-check", "untried: %1").arg(where);
      std::fprintf(stderr, "%s\n", Say(text).c_str());
      if (names.named)
        for (const layout::Holding* holding : surface::HoldingsIn(names, range))
          std::fprintf(stderr, "%s\n",
                       Say(QStringLiteral("  ") + Texts::Holding(*holding, names.fileSystem)).c_str());
    }
  }
  if (asked && !names.named && names.why != nullptr)
    Tell(QCoreApplication::translate("zodizede-check", "what the ranges hold is not known: %1")
             .arg(Texts::Engine(names.why)));
}

// The record's line, then each range that shifted, in bytes and sectors.
void SaySince(const history::SurfaceHistory& since, std::int64_t sector) {
  // Without a summary the ranges are not listed either, since nothing would say which earlier scan
  // they are compared with.
  const std::string summary = since.Summary(Texts::Book());
  if (summary.empty()) return;
  std::fprintf(stderr, "%s\n", summary.c_str());
  for (const surface::ShiftedRange& range : since.shifts) {
    const QString where = Texts::DeviceBytes(range.begin, range.begin + range.length, sector);
    QString text;
    // A shift without a case here would leave the text empty and print a blank line, so a new one
    // needs its own sentence.
    switch (range.shift) {
      case surface::Shift::NewlyBad:
        text = QCoreApplication::translate("zodizede-check", "newly unreadable: %1").arg(where);
        break;
      case surface::Shift::NewlySlow:
        text = QCoreApplication::translate("zodizede-check", "newly slow: %1").arg(where);
        break;
      case surface::Shift::ReadableAgain:
        text = QCoreApplication::translate("zodizede-check", "readable again: %1").arg(where);
        break;
    }
    std::fprintf(stderr, "  %s\n", Say(text).c_str());
  }
}

}  // namespace

std::string HistoryProblem(const std::string& history, const std::string& why) {
  return Say(QCoreApplication::translate("zodizede-check", "history %1: %2")
                 .arg(Arg(EscapeControlCharacters(history::ShownHistory(history))),
                      Arg(EscapeControlCharacters(why))));
}

// Reads the target in three ways, in this order: the name of a listed drive, a block device's
// node, a mount point. It returns the device's path, or "" with the reason in error; on success
// error is left as it was.
std::string SurfaceDevice(const std::string& target, const SystemRoot& root, std::string& error) {
  if (target.empty()) {
    error = Say(QCoreApplication::translate("zodizede-check", "the TARGET is empty"));
    return {};
  }
  // A drive's name holds no slash, so "sda" is looked up while "./sda" goes straight to stat. A
  // name that is not in the list is not refused yet but tried as a path in the current folder.
  if (target.find('/') == std::string::npos)
    for (const Drive& drive : ListDrives(root))
      if (drive.name == target) return drive.device;
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    error = Say(QCoreApplication::translate("zodizede-check", "%1: no such device or mount point (%2)")
                    .arg(Shown(target), Arg(std::strerror(errno))));
    return {};
  }
  if (S_ISBLK(info.st_mode)) return target;
  if (S_ISDIR(info.st_mode)) {
    // The target is resolved first, so that a symbolic link to a mount point is accepted. The
    // mount found must then be that very path: "/mnt/disk/photos" on a mount at "/mnt/disk" is
    // refused, so that naming a folder does not start a scan of the whole device under it.
    const std::string real = RealPath(target);
    const std::vector<mounts::Mount> table = mounts::ReadMountTable(root);
    const mounts::Mount* mount = real.empty() ? nullptr : mounts::FindMountContaining(table, real);
    if (mount == nullptr || mount->target != real) {
      error =
          Say(QCoreApplication::translate("zodizede-check", "%1: not a mount point; give the drive's device")
                  .arg(Shown(target)));
      return {};
    }
    // The node the table names, if it is that device; else the kernel's
    // name for the device number.
    struct stat node {};
    // The source is free text and may be no path at all, such as "tmpfs", or a node that now
    // belongs to another device. It is therefore taken only when its own device number equals the
    // mount's.
    if (!mount->source.empty() && mount->source.front() == '/' && ::stat(mount->source.c_str(), &node) == 0 &&
        S_ISBLK(node.st_mode) && major(node.st_rdev) == mount->device.major &&
        minor(node.st_rdev) == mount->device.minor)
      return mount->source;
    // Device 8:1 gives "/dev/block/8:1", looked up below the given root. A file system without a
    // block device has no such node and ends in the error below.
    const std::string byNumber = root.Join("/dev/block/" + std::to_string(mount->device.major) + ":" +
                                           std::to_string(mount->device.minor));
    if (::stat(byNumber.c_str(), &node) == 0 && S_ISBLK(node.st_mode)) return byNumber;
    error = Say(QCoreApplication::translate("zodizede-check", "%1: mounted from %2, which is no block device")
                    .arg(Shown(target), Shown(mount->source)));
    return {};
  }
  error = Say(QCoreApplication::translate("zodizede-check", "%1: not a block device or mount point")
                  .arg(Shown(target)));
  return {};
}

// A target without a device, a device that does not open and a mapfile on the scanned disk all end
// the run before the scan, with kExitFailed and nothing on standard output.
int RunSurface(const SurfaceCommand& command) {
  std::string error;
  const std::string device = SurfaceDevice(command.target, command.root, error);
  if (device.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return kExitFailed;
  }
  surface::SurfaceScan scan(device);
  const auto startedUnix =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  if (const int openError = scan.Open(); openError != 0) {
    QString text = QCoreApplication::translate("zodizede-check", "cannot open %1: %2")
                       .arg(Shown(device), Arg(std::strerror(openError)));
    // Only these two errors concern access rights, so only they get the hint on how to gain
    // access.
    if (openError == EACCES || openError == EPERM)
      text += QStringLiteral("; ") + Arg(surface::AccessHint(device, Texts::Book()));
    Tell(text);
    return kExitFailed;
  }
  // Needs the opened device for its number, and comes before Run so that a bad place is told now
  // and not after the whole scan.
  if (!command.mapfile.empty() &&
      OnScannedDisk(command.mapfile, static_cast<dev_t>(scan.DeviceNumber()), command.root)) {
    Tell(QCoreApplication::translate("zodizede-check",
                                     "%1 lies on the device being scanned; give a place on another drive")
             .arg(Shown(command.mapfile)));
    return kExitFailed;
  }

  TerminalDisplay display(stderr, !command.quiet && ::isatty(STDERR_FILENO) == 1);
  // From here a signal asks the scan to stop at its next request.
  StopSignals stopSignals;
  // The callback runs on the watching thread while Run works in this one. stopSignals is declared
  // after scan and so destroyed first: its thread has ended before the scan it refers to goes
  // away. A second signal ends the process with kExitStopped, and then nothing below is written.
  stopSignals.Watch([&scan](int) { scan.Stop(); }, kExitStopped);
  const auto start = TerminalDisplay::Clock::now();
  const surface::Ending ending = scan.Run([&](std::int64_t done, std::int64_t total) {
    // Asked first, so that the ranges are counted only when a line is going to be shown.
    if (!display.Due()) return;
    const double seconds = std::chrono::duration<double>(TerminalDisplay::Clock::now() - start).count();
    display.ShowLine(TerminalDisplay::SurfaceProgressLine(
        done, total, static_cast<std::int64_t>(scan.Map().Ranges(surface::Status::Unreadable).size()),
        seconds));
  });
  display.ClearProgress();
  const Outcome outcome = surface::OutcomeOf(ending, scan.Map());
  const surface::SurfaceMap& map = scan.Map();

  if (ending == surface::Ending::MediumGone)
    Tell(QCoreApplication::translate("zodizede-check", "the device went away: %1")
             .arg(Arg(std::strerror(scan.Error()))));
  // Named from the file system's own structures, read by a confined helper.
  const std::vector<layout::Range> toName = surface::RangesToName(map, ending);
  const layout::Layout names = toName.empty() ? layout::Layout{} : layout::WhatRangesHold(device, toName);
  // A finished or stopped scan goes into the record, under the identity
  // a check of the same medium gets, and is compared with the one before.
  history::SurfaceHistory since;
  // When the device went away nothing is recorded or compared, and since keeps its default. The
  // mapfile and the JSON are still written from what the map holds.
  if (!command.history.empty() && ending != surface::Ending::MediumGone) {
    history::SurfaceRecord record;
    record.volume = history::IdentifyDevice(device, -1, command.root);
    record.startedUnix = startedUnix;
    record.seconds = scan.Seconds();
    record.outcome = outcome;
    record.deviceBytes = map.Size();
    record.sectorBytes = scan.SectorSize();
    record.ranges = map.Ranges();
    since = history::RecordSurfaceScan(*history::OpenHistory(command.history), std::move(record));
  }
  // Quiet silences the results only; the warning about the record and the failures below are still
  // told.
  if (!command.quiet) {
    SayRanges(scan, names, !toName.empty());
    std::fprintf(stderr, "%s\n", Say(Texts::SurfaceCounts(map, scan.Seconds())).c_str());
    SaySince(since, scan.SectorSize());
  }
  if (const std::string warning = since.Warning(Texts::Book()); !warning.empty())
    std::fprintf(stderr, "%s: %s\n", kProgram, HistoryProblem(command.history, warning).c_str());

  // Begins as the outcome's own status. A mapfile that cannot be written replaces it with
  // kExitFailed, yet the JSON still follows, with a null "mapfile" because written stays empty.
  int status = ReportOf(outcome).exitStatus;
  std::string written;
  if (!command.mapfile.empty()) {
    const std::string problem = report::WriteWhole(command.mapfile, map.Mapfile(device));
    if (problem.empty()) {
      written = command.mapfile;
    } else {
      Tell(QCoreApplication::translate("zodizede-check", "cannot write %1: %2")
               .arg(Shown(command.mapfile), Arg(problem)));
      status = kExitFailed;
    }
  }
  if (command.json) {
    const std::string text = Document(command, scan, outcome, written, names, !toName.empty(), since).Text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    // fwrite may only have filled the buffer, so a full disk or a closed pipe can show first at
    // the flush; ferror catches a write that failed before it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      Tell(QCoreApplication::translate("zodizede-check", "cannot write the report: %1")
               .arg(Arg(std::strerror(errno))));
      return kExitFailed;
    }
  }
  return status;
}

}  // namespace zodizede::cli
