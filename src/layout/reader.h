#pragma once
// The helper's side: what the asked ranges of an open device hold, from its
// file system's structures as The Sleuth Kit's library (FAT, exFAT, NTFS,
// ext2/3/4, ISO 9660, HFS+) or libudfread (UDF) reads them. Runs on hostile
// bytes inside the helper's sandbox; opens nothing, reads only `fd`.

#include <cstdint>
#include <vector>

#include "layout/layout.h"

namespace zodizede::layout {

// `asked` normalized; `size` the device's size in bytes. The holdings of a
// file system neither library knows are empty, its name too.
Layout ReadLayout(int fd, std::int64_t size, const std::vector<Range>& asked);

}  // namespace zodizede::layout
