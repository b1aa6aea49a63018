// A checksum list as a medium may carry it. The input's first line is the
// list's file name, the rest its bytes: fed to the verifier in blocks as the
// walk reads them, and parsed line by line with the parser's promises held.

#include <string>
#include <string_view>

#include "fuzzing.h"
#include "scan/fileobserver.h"
#include "verify/checksumlist.h"
#include "verify/verifier.h"

namespace {

using namespace zodizede;

bool IsBelow(std::string_view path, std::string_view directory) {
  if (directory.empty()) return true;
  return path.size() > directory.size() + 1 && path.starts_with(directory) && path[directory.size()] == '/';
}

// A path the verifier may look for: below the list's folder, no ".", ".."
// or empty part, nothing absolute.
void RequireInside(const std::string& path, std::string_view directory) {
  ZODIZEDE_REQUIRE(!path.empty() && path.front() != '/' && path.back() != '/');
  ZODIZEDE_REQUIRE(IsBelow(path, directory));
  std::string_view rest = path;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    ZODIZEDE_REQUIRE(!part.empty() && part != "." && part != "..");
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
}

void CheckLine(std::string_view line, const ListKind& kind, std::string_view directory) {
  const ListLine parsed = ParseListLine(line, kind);
  if (parsed.kind != ListLine::Entry) return;
  ZODIZEDE_REQUIRE(!parsed.name.empty());
  ZODIZEDE_REQUIRE(parsed.digest.size() == DigestLength(parsed.algorithm));
  if (kind.format == ListFormat::Sfv) ZODIZEDE_REQUIRE(parsed.algorithm == DigestAlgorithm::Crc32);
  if (const auto path = ResolveListedName(directory, parsed.name)) RequireInside(*path, directory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = zodizede::fuzz::Text(data, size);
  const std::size_t newline = input.find('\n');
  const std::string_view name = input.substr(0, newline);
  const auto kind = RecogniseList(name);
  if (!kind || newline == std::string_view::npos || name.find('/') != std::string_view::npos) return 0;
  const std::string_view body = input.substr(newline + 1);

  // A list in a folder, so that a name that climbs out of it shows.
  const std::string_view directory = "disc/set";
  for (std::string_view rest = body; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    CheckLine(rest.substr(0, end), *kind, directory);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  // Blocks of a size the input picks: a line cut anywhere is whole again.
  const std::string path = std::string(directory) + "/" + std::string(name);
  Verifier verifier;
  verifier.FileStarted({name, path, static_cast<std::int64_t>(body.size()), 0});
  const std::size_t block = 1 + size % 97;
  for (std::size_t at = 0; at < body.size(); at += block)
    verifier.BlockRead(body.data() + at, std::min(block, body.size() - at));
  FileEnd end;
  end.complete = true;
  end.size = end.bytesRead = end.readableBytes = static_cast<std::int64_t>(body.size());
  verifier.FileEnded(end);
  verifier.WalkEnded(true);
  const ChecksumFindings& findings = verifier.Findings();
  ZODIZEDE_REQUIRE(findings.lists.size() == 1 && findings.lists[0].path == path);
  ZODIZEDE_REQUIRE(findings.verified == 0 && findings.mismatched.empty() && findings.malformedLines >= 0);
  for (const std::string& missing : findings.missing) {
    RequireInside(missing, directory);
    ZODIZEDE_REQUIRE(missing != path);
  }
  return 0;
}
