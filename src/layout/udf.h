#pragma once
// UDF (DVD-Video, Blu-ray, packet-written discs) through libudfread, for
// the helper: its files' blocks, and its anchors and descriptor sequences.

#include <cstdint>

#include "layout/collector.h"

namespace zodizede::layout {

// The anchors at sector 256, N-256 and N-1 that are there, and the volume
// descriptor sequences they point to; whether there was one.
bool AddUdfStructures(int fd, std::int64_t size, Collector& collector);

// The whole answer of a UDF volume; an empty file system name when
// libudfread does not take the device. UDF's allocation is not read here:
// what no file or structure holds is unknown.
Layout ReadUdfLayout(int fd, std::int64_t size, Collector collector);

}  // namespace zodizede::layout
