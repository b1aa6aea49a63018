// Writes a record of each older version into the folder given, as the
// carry-over tests write them, made small: pages of 512 bytes, so that a
// fuzzer's changes fall on the structures rather than on empty space.
//   zodizede-record-seeds tests/fuzz/corpus/record

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "oldrecords.h"

namespace {

using zodizede::testing::OldRow;

bool Compact(const std::string& file) {
  sqlite3* db = nullptr;
  bool ok =
      sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
      sqlite3_exec(db,
                   "PRAGMA journal_mode = DELETE; PRAGMA page_size = 512; VACUUM; PRAGMA journal_mode = WAL;",
                   nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = sqlite3_close(db) == SQLITE_OK && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 64;
  }
  const std::string folder = argv[1];
  const std::string key = "source:fuse.sshfs:host:/media/seed";
  const std::string root = "/media/seed";
  const OldRow a{"a.bin", 70000, 1700000000123456789, "000102030405060708090a0b0c0d0e0f"};
  const OldRow b{"sub/b.bin", 3000, 1700000001000000000, "f0e0d0c0b0a090807060504030201000"};
  const OldRow otherB{"sub/b.bin", 3000, 1700000001000000000, "00112233445566778899aabbccddeeff"};
  const OldRow c{"c.bin", 5, 1600000000000000000, "ffeeddccbbaa99887766554433221100"};
  const std::string v1 = folder + "/version-1.sqlite";
  const std::string v2 = folder + "/version-2.sqlite";
  std::remove(v1.c_str());
  std::remove(v2.c_str());
  zodizede::testing::WriteVersion1Record(v1, key, root, {a, b, c});
  zodizede::testing::WriteVersion2Record(v2, key, root,
                                         {{1, true, {a, b, c}}, {2, true, {a, otherB}}, {3, false, {a}}});
  if (!Compact(v1) || !Compact(v2)) {
    std::fprintf(stderr, "cannot compact the records\n");
    return 1;
  }
  return 0;
}
