// The record of checks as an older version left it, then rotted or
// tampered with: read, written to by a check and forgotten from as the
// programs do. Whatever the file holds, the store answers with its
// problem, never a crash; and a file it refuses stays as it was.

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fuzzing.h"
#include "history/sqlitestore.h"

namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The record's file anew, with no journal or log of an earlier input.
bool Fresh(const std::string& file, std::string_view input) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((file + suffix).c_str());
  return zodizede::fuzz::WriteFile(file, input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zodizede::history;
  const std::string file = zodizede::fuzz::ScratchFolder() + "/record/history.sqlite";
  const std::string_view input = zodizede::fuzz::Text(data, size);
  if (!Fresh(file, input)) return 0;

  const auto store = OpenSqliteHistory(file);
  const std::vector<CheckSummary> checks = store->Checks("");
  for (const CheckSummary& check : checks) {
    store->Check(check.id);
    store->ForEachChange(check.id, [](const Change& change) {
      ZODIZEDE_REQUIRE(static_cast<int>(change.kind) >= 1 &&
                       static_cast<std::size_t>(change.kind) <= kChangeKinds.size());
    });
  }
  VolumeIdentity volume;
  volume.key = checks.empty() ? "uuid:vfat:1234-ABCD" : checks.back().volume.key;

  // The medium forgotten: the carry-over runs first.
  if (!store->Forget(volume.key)) {
    ZODIZEDE_REQUIRE(!store->Problem().empty());
    ZODIZEDE_REQUIRE(Contents(file) == input);
  }

  // A check of the medium recorded, in the file as it came.
  if (!Fresh(file, input)) return 0;
  const auto writer = store->BeginCheck(volume);
  if (!writer->Problem().empty()) {
    ZODIZEDE_REQUIRE(Contents(file) == input);
    return 0;
  }
  const FileRecord same{"same.bin", 70000, 1700000000000000000, 70000, FileStatus::Read, -1, Fingerprint{},
                        false,      {}};
  const FileRecord failed{"sub/new.bin", 10, 1700000000000000000, 0, FileStatus::Unreadable, 0, {}, {}, {}};
  writer->Add(same);
  writer->Add(failed);
  CheckSummary summary;
  summary.volume = volume;
  summary.root = "/media/fuzz";
  summary.walkedAll = true;
  summary.files = 2;
  if (writer->Commit(summary)) ZODIZEDE_REQUIRE(summary.id > 0);
  return 0;
}
