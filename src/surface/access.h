#pragma once
// Reading a device needs root or its group: what an ordinary user is told
// when the open is refused.

#include <string>

#include "text/phrasebook.h"

namespace zodizede::surface {

// How to get access to device, as book says it: as root, or as a member of
// the group that owns the device node (when that is not root's).
std::string AccessHint(const std::string& device, const Phrasebook& book);

}  // namespace zodizede::surface
