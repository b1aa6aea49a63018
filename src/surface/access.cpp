/*
 * Builds the advice from the group that owns the device node; a failed stat or a group id with no
 * entry falls back to the root-only text.
 */
#include "surface/access.h"

#include <grp.h>
#include <sys/stat.h>

#include "surface/texts.h"

namespace zodizede::surface {

std::string AccessHint(const std::string& device, const Phrasebook& book) {
  struct stat info {};
  std::string owner;
  if (::stat(device.c_str(), &info) == 0)
    if (const struct group* g = ::getgrgid(info.st_gid)) owner = g->gr_name;
  if (owner.empty() || owner == "root") return book.Say(kAccessAsRoot);
  return FillIn(book.Say(kAccessAsRootOrGroup).c_str(), {owner});
}

}  // namespace zodizede::surface
