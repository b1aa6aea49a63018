#include "layout/reader.h"

#include <tsk/libtsk.h>
// After the library: the structures of ext and ISO 9660 volumes it has read.
#include <tsk/fs/tsk_ext2fs.h>
#include <tsk/fs/tsk_iso9660.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/answer.h"
#include "layout/collector.h"
#include "layout/udf.h"

namespace zodizede::layout {
namespace {

// The gaps nothing named are told apart block by block through the
// library's allocation flags; past this many blocks in one answer they stay
// unknown, so that a huge range asked costs bounded time.
constexpr std::int64_t kFlagLookups = 1 << 20;

// The device as the library's custom input: its image structure first, as
// the library requires, then the descriptor it reads.
struct Image {
  TSK_IMG_INFO info;
  int fd;
};

ssize_t ReadImage(TSK_IMG_INFO* img, TSK_OFF_T offset, char* buffer, size_t length) {
  const int fd = reinterpret_cast<Image*>(img)->fd;
  size_t done = 0;
  while (done < length) {
    const ssize_t n = pread(fd, buffer + done, length - done, offset + static_cast<TSK_OFF_T>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

void CloseImage(TSK_IMG_INFO* img) { std::free(reinterpret_cast<Image*>(img)); }
void StatImage(TSK_IMG_INFO*, FILE*) {}

struct Tsk {
  TSK_IMG_INFO* image = nullptr;
  TSK_FS_INFO* fs = nullptr;
  ~Tsk() {
    if (fs != nullptr) tsk_fs_close(fs);
    if (image != nullptr) tsk_img_close(image);
  }
};

Holding StructureHolding(std::string name) {
  Holding h;
  h.kind = HoldingKind::Structure;
  h.structure = std::move(name);
  return h;
}

// A field of a structure the library read, in the byte order it found.
std::uint32_t Field(TSK_ENDIAN_ENUM order, const uint8_t* p, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= static_cast<std::uint32_t>(p[order == TSK_BIG_ENDIAN ? bytes - 1 - i : i]) << (8 * i);
  return value;
}
std::uint32_t U32(TSK_FS_INFO* fs, const uint8_t* field) { return Field(fs->endian, field, 4); }
std::uint16_t U16(TSK_FS_INFO* fs, const uint8_t* field) {
  return static_cast<std::uint16_t>(Field(fs->endian, field, 2));
}

struct Walker {
  TSK_FS_INFO* fs;
  Collector& collector;
  std::int64_t deviceSize;

  Range Bytes(TSK_DADDR_T block, TSK_DADDR_T count) const {
    const auto size = static_cast<TSK_DADDR_T>(fs->block_size);
    // Extents past the file system's end, or the device's (a crafted
    // superblock may claim any size), are cut there.
    const TSK_DADDR_T last = std::min(static_cast<TSK_DADDR_T>(fs->last_block) + 1,
                                      static_cast<TSK_DADDR_T>(deviceSize) / size + 1);
    const TSK_DADDR_T begin = std::min(block, last);
    const TSK_DADDR_T end = count > last - begin ? last : begin + count;
    return {fs->offset + static_cast<std::int64_t>(begin * size),
            fs->offset + static_cast<std::int64_t>(end * size)};
  }

  // Each non-resident run of `attr` that meets an asked range, as `what`.
  void AddRuns(const TSK_FS_ATTR* attr, const Holding& what) {
    if (attr == nullptr || (attr->flags & TSK_FS_ATTR_NONRES) == 0) return;
    const auto blockSize = static_cast<std::int64_t>(fs->block_size);
    for (const TSK_FS_ATTR_RUN* run = attr->nrd.run; run != nullptr && !collector.Full(); run = run->next) {
      if ((run->flags & (TSK_FS_ATTR_RUN_FLAG_SPARSE | TSK_FS_ATTR_RUN_FLAG_FILLER)) != 0) continue;
      const Range extent = Bytes(run->addr, run->len);
      if (!collector.Meets(extent)) continue;
      if (run->offset > static_cast<TSK_DADDR_T>(INT64_MAX / blockSize)) continue;
      Holding h = what;
      h.fileOffset = static_cast<std::int64_t>(run->offset) * blockSize;
      AddListing(h, extent);
      collector.Add(extent, h);
    }
  }

  // A directory's names, read only for one that an asked range meets.
  void AddListing(Holding& h, const Range&) {
    if (h.kind != HoldingKind::Directory || !h.listing.empty() || h.listingCut || listingOf == 0) return;
    TSK_FS_DIR* dir = tsk_fs_dir_open_meta(fs, listingOf);
    if (dir == nullptr) return;
    const size_t count = tsk_fs_dir_getsize(dir);
    for (size_t i = 0; i < count; ++i) {
      const TSK_FS_NAME* name = tsk_fs_dir_get_name(dir, i);
      if (name == nullptr || name->name == nullptr || (name->flags & TSK_FS_NAME_FLAG_ALLOC) == 0) continue;
      if (std::strcmp(name->name, ".") == 0 || std::strcmp(name->name, "..") == 0) continue;
      // The library's own entries for a volume's areas are not listed by it.
      if (name->type == TSK_FS_NAME_TYPE_VIRT || name->type == TSK_FS_NAME_TYPE_VIRT_DIR) continue;
      if (h.listing.size() == kListingLimit) {
        h.listingCut = true;
        break;
      }
      h.listing.emplace_back(name->name);
    }
    tsk_fs_dir_close(dir);
  }

  TSK_INUM_T listingOf = 0;

  // ext2/3 and UFS give a file's map a block at a time over the size its
  // inode claims, holes included: a crafted size keeps the library busy for
  // minutes and costs every other name the helper's time. Only a sparse
  // file is larger than its device; such a one is left unnamed.
  bool Mappable(const TSK_FS_FILE* file) const {
    if (file->meta == nullptr) return false;
    if (!TSK_FS_TYPE_ISEXT(fs->ftype) && !TSK_FS_TYPE_ISFFS(fs->ftype)) return true;
    if (file->meta->content_type != TSK_FS_META_CONTENT_TYPE_DEFAULT) return true;
    return file->meta->size >= 0 && file->meta->size <= deviceSize;
  }

  void AddFile(TSK_FS_FILE* file, const std::string& path) {
    if (!Mappable(file)) return;
    const TSK_FS_META_TYPE_ENUM type = file->meta->type;
    Holding h;
    h.path = path;
    listingOf = 0;
    if (type == TSK_FS_META_TYPE_VIRT || IsSystemFile(file)) {
      h = StructureHolding(StructureName(file->name != nullptr ? file->name->name : ""));
      AddAttributes(file, h, true);
      return;
    }
    if (TSK_FS_IS_DIR_META(type)) {
      if (type == TSK_FS_META_TYPE_VIRT_DIR) return;
      h.kind = HoldingKind::Directory;
      listingOf = file->meta->addr;
      AddAttributes(file, h, true);
      return;
    }
    h.kind = HoldingKind::File;
    AddAttributes(file, h, false);
  }

  // A file's data, or every stream of a directory and a structure (an
  // index's blocks are not its default stream).
  void AddAttributes(TSK_FS_FILE* file, const Holding& h, bool all) {
    if (!all) {
      AddRuns(tsk_fs_file_attr_get(file), h);
      return;
    }
    const int count = tsk_fs_file_attr_getsize(file);
    for (int i = 0; i < count && i < 64; ++i) AddRuns(tsk_fs_file_attr_get_idx(file, i), h);
  }

  // The metadata files some file systems keep in their root ("$MFT",
  // "$ExtentsFile").
  bool IsSystemFile(TSK_FS_FILE* file) const {
    if (file->name == nullptr || file->name->name == nullptr || file->name->name[0] != '$') return false;
    // exFAT's bitmap and up-case table are entries of its root directory,
    // which the library shows as files.
    if (fs->ftype == TSK_FS_TYPE_EXFAT) return inRoot && StructureName(file->name->name) != file->name->name;
    return (TSK_FS_TYPE_ISNTFS(fs->ftype) || TSK_FS_TYPE_ISHFS(fs->ftype)) &&
           file->meta->addr < fs->first_inum + 16;
  }

  bool inRoot = false;

  static std::string StructureName(std::string_view name) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"$MBR", "boot sector"},
        {"$FAT1", "FAT"},
        {"$FAT2", "FAT"},
        {"$ALLOC_BITMAP", "allocation bitmap"},
        {"$UPCASE_TABLE", "up-case table"},
        {"$MFT", "MFT"},
        {"$MFTMirr", "MFT mirror"},
        {"$LogFile", "journal"},
        {"$Bitmap", "allocation bitmap"},
        {"$Boot", "boot sector"},
        {"$ExtentsFile", "extents overflow file"},
        {"$CatalogFile", "catalog file"},
        {"$AllocationFile", "allocation bitmap"},
        {"$AttributesFile", "attributes file"},
        {"$StartupFile", "startup file"},
    };
    for (const auto& [tsk, ours] : kNames)
      if (name == tsk) return std::string(ours);
    return std::string(name);
  }
};

// The tree, one directory at a time: a directory whose map could not be
// built in bounded time is not opened (the library's own recursion would
// open it), and one that lists itself or an ancestor is entered once.
struct Listing {
  Walker& walker;
  std::string path;  // "/" or "/a/b/"
  std::vector<std::pair<TSK_INUM_T, std::string>> below;
};

TSK_WALK_RET_ENUM WalkEntry(TSK_FS_FILE* file, const char*, void* context) {
  auto& listing = *static_cast<Listing*>(context);
  Walker& walker = listing.walker;
  if (file->name == nullptr || file->name->name == nullptr) return TSK_WALK_CONT;
  const std::string_view name = file->name->name;
  if (name == "." || name == "..") return TSK_WALK_CONT;
  walker.inRoot = listing.path == "/";
  std::string path = listing.path + std::string(name);
  walker.AddFile(file, path);
  if (file->meta != nullptr && TSK_FS_IS_DIR_META(file->meta->type) &&
      file->meta->type != TSK_FS_META_TYPE_VIRT_DIR && walker.Mappable(file))
    listing.below.emplace_back(file->meta->addr, std::move(path) + "/");
  return walker.collector.Full() ? TSK_WALK_STOP : TSK_WALK_CONT;
}

void WalkTree(Walker& walker) {
  TSK_FS_FILE* root = tsk_fs_file_open_meta(walker.fs, nullptr, walker.fs->root_inum);
  if (root == nullptr) return;
  const bool mappable = walker.Mappable(root);
  walker.AddFile(root, "/");
  tsk_fs_file_close(root);
  if (!mappable) return;
  std::set<TSK_INUM_T> entered;
  // Depth first, each directory's entries in the order it lists them.
  std::vector<std::pair<TSK_INUM_T, std::string>> pending = {{walker.fs->root_inum, "/"}};
  while (!pending.empty() && !walker.collector.Full()) {
    auto [inum, path] = std::move(pending.back());
    pending.pop_back();
    if (!entered.insert(inum).second) continue;
    Listing listing{walker, std::move(path), {}};
    tsk_fs_dir_walk(
        walker.fs, inum,
        static_cast<TSK_FS_DIR_WALK_FLAG_ENUM>(TSK_FS_DIR_WALK_FLAG_ALLOC | TSK_FS_DIR_WALK_FLAG_NOORPHAN),
        WalkEntry, &listing);
    pending.insert(pending.end(), std::make_move_iterator(listing.below.rbegin()),
                   std::make_move_iterator(listing.below.rend()));
  }
}

void AddInode(Walker& walker, TSK_INUM_T inum, const std::string& structure) {
  TSK_FS_FILE* file = tsk_fs_file_open_meta(walker.fs, nullptr, inum);
  if (file == nullptr) return;
  if (walker.Mappable(file)) walker.AddAttributes(file, StructureHolding(structure), true);
  tsk_fs_file_close(file);
}

// ext2/3/4: every group's superblock copy, descriptors, bitmaps and inode
// table, as its group descriptor places them, and the journal.
void AddExtStructures(Walker& walker) {
  TSK_FS_INFO* fs = walker.fs;
  auto* ext = reinterpret_cast<EXT2FS_INFO*>(fs);
  const ext2fs_sb* sb = ext->fs;
  walker.collector.Add({1024, 2048}, StructureHolding("superblock"));
  if (fs->journ_inum != 0) AddInode(walker, fs->journ_inum, "journal");

  const bool wide = (U32(fs, sb->s_feature_incompat) & EXT2FS_FEATURE_INCOMPAT_64BIT) != 0;
  const std::uint32_t descriptorSize = wide ? std::max<std::uint32_t>(U16(fs, sb->s_desc_size), 32) : 32;
  const std::uint64_t groups = ext->groups_count;
  const std::uint64_t blocksPerGroup = U32(fs, sb->s_blocks_per_group);
  const std::uint64_t inodeTableBlocks =
      (static_cast<std::uint64_t>(U32(fs, sb->s_inodes_per_group)) * ext->inode_size + fs->block_size - 1) /
      fs->block_size;
  const std::uint64_t descriptorBlocks = (groups * descriptorSize + fs->block_size - 1) / fs->block_size +
                                         U16(fs, sb->pad_or_gdt.s_reserved_gdt_blocks);
  const bool sparse = (U32(fs, sb->s_feature_ro_compat) & EXT2FS_FEATURE_RO_COMPAT_SPARSE_SUPER) != 0;
  const auto hasCopy = [&](std::uint64_t g) {
    if (g <= 1 || !sparse) return true;
    for (const std::uint64_t base : {3u, 5u, 7u}) {
      std::uint64_t p = base;
      while (p < g) p *= base;
      if (p == g) return true;
    }
    return false;
  };
  std::vector<std::uint8_t> descriptor(std::max<std::uint32_t>(descriptorSize, sizeof(ext4fs_gd)));
  for (std::uint64_t g = 0; g < groups && !walker.collector.Full(); ++g) {
    const TSK_DADDR_T start = ext->first_data_block + g * blocksPerGroup;
    if (g > 0 && hasCopy(g)) walker.collector.Add(walker.Bytes(start, 1), StructureHolding("superblock"));
    if (hasCopy(g))
      walker.collector.Add(walker.Bytes(start + 1, descriptorBlocks), StructureHolding("group descriptors"));
    const TSK_OFF_T at = ext->groups_offset + static_cast<TSK_OFF_T>(g * descriptorSize);
    if (tsk_fs_read(fs, at, reinterpret_cast<char*>(descriptor.data()), descriptorSize) !=
        static_cast<ssize_t>(descriptorSize))
      break;
    const auto* gd = reinterpret_cast<const ext4fs_gd*>(descriptor.data());
    const auto wideAddress = [&](const uint8_t* low, const uint8_t* high) {
      std::uint64_t address = U32(fs, low);
      if (wide && descriptorSize >= 64) address |= static_cast<std::uint64_t>(U32(fs, high)) << 32;
      return address;
    };
    walker.collector.Add(walker.Bytes(wideAddress(gd->bg_block_bitmap_lo, gd->bg_block_bitmap_hi), 1),
                         StructureHolding("block bitmap"));
    walker.collector.Add(walker.Bytes(wideAddress(gd->bg_inode_bitmap_lo, gd->bg_inode_bitmap_hi), 1),
                         StructureHolding("inode bitmap"));
    walker.collector.Add(
        walker.Bytes(wideAddress(gd->bg_inode_table_lo, gd->bg_inode_table_hi), inodeTableBlocks),
        StructureHolding("inode table"));
  }
}

// exFAT: its FATs, where its boot sector (read and checked by the library
// already) places them; FAT12/16/32 have theirs as the library's own files.
void AddExfatStructures(Walker& walker) {
  std::uint8_t boot[512];
  if (tsk_fs_read(walker.fs, 0, reinterpret_cast<char*>(boot), sizeof boot) != sizeof boot) return;
  const int shift = boot[108];
  if (shift < 9 || shift > 12) return;
  const std::int64_t first = Field(TSK_LIT_ENDIAN, boot + 80, 4);
  const std::int64_t count = static_cast<std::int64_t>(Field(TSK_LIT_ENDIAN, boot + 84, 4)) * boot[110];
  walker.collector.Add({0, std::int64_t{1} << shift}, StructureHolding("boot sector"));
  walker.collector.Add({first << shift, (first + count) << shift}, StructureHolding("FAT"));
}

// ISO 9660: the system area, the volume descriptors up to their terminator,
// and each descriptor's path tables.
void AddIsoStructures(Walker& walker) {
  TSK_FS_INFO* fs = walker.fs;
  walker.collector.Add({0, 16 * 2048}, StructureHolding("system area"));
  for (int sector = 16; sector < 16 + 64; ++sector) {
    char head[6];
    if (tsk_fs_read(fs, static_cast<TSK_OFF_T>(sector) * 2048, head, sizeof head) != sizeof head) break;
    if (std::memcmp(head + 1, "CD001", 5) != 0) break;
    walker.collector.Add({sector * 2048ll, (sector + 1) * 2048ll}, StructureHolding("volume descriptor"));
    if (static_cast<unsigned char>(head[0]) == 255) break;
  }
  auto* iso = reinterpret_cast<ISO_INFO*>(fs);
  const auto addTables = [&](const uint8_t* size, const uint8_t* locL, const uint8_t* optL,
                             const uint8_t* locM, const uint8_t* optM) {
    const std::uint64_t bytes = Field(TSK_LIT_ENDIAN, size, 4);
    const TSK_DADDR_T blocks = (bytes + fs->block_size - 1) / fs->block_size;
    for (const std::uint32_t at : {Field(TSK_LIT_ENDIAN, locL, 4), Field(TSK_LIT_ENDIAN, optL, 4),
                                   Field(TSK_BIG_ENDIAN, locM, 4), Field(TSK_BIG_ENDIAN, optM, 4)})
      if (at != 0) walker.collector.Add(walker.Bytes(at, blocks), StructureHolding("path table"));
  };
  for (const iso9660_pvd_node* p = iso->pvd; p != nullptr; p = p->next)
    addTables(p->pvd.pt_size_l, p->pvd.pt_loc_l, p->pvd.pt_opt_loc_l, p->pvd.pt_loc_m, p->pvd.pt_opt_loc_m);
  for (const iso9660_svd_node* s = iso->svd; s != nullptr; s = s->next)
    addTables(s->svd.pt_size_l, s->svd.pt_loc_l, s->svd.pt_opt_loc_l, s->svd.pt_loc_m, s->svd.pt_opt_loc_m);
}

// What nothing named holds, block by block from the allocation flags:
// unallocated is unused, metadata the file system's own, the rest unknown.
void AddGaps(Walker& walker, std::int64_t size, bool unallocatedKnown) {
  TSK_FS_INFO* fs = walker.fs;
  const auto blockSize = static_cast<std::int64_t>(fs->block_size);
  const std::string metadata = TSK_FS_TYPE_ISFAT(fs->ftype) ? "reserved sectors" : "metadata";
  std::int64_t lookups = 0;
  for (const Range& gap : walker.collector.Gaps()) {
    std::int64_t at = gap.begin;
    while (at < gap.end && !walker.collector.Full()) {
      const std::int64_t block = (at - fs->offset) / blockSize;
      const std::int64_t blockEnd = std::min(gap.end, fs->offset + (block + 1) * blockSize);
      Holding h;
      if (block < 0 || static_cast<TSK_DADDR_T>(block) > fs->last_block) {
        // Past the file system: the device's space it does not use; past
        // the device, nothing known.
        h.kind = HoldingKind::Unused;
        walker.collector.Add({at, std::min(gap.end, size)}, h);
        walker.collector.Add({std::max(at, size), gap.end}, Holding{});
        break;
      }
      if (lookups++ >= kFlagLookups) {
        walker.collector.Add({at, gap.end}, h);
        break;
      }
      const int flags = fs->block_getflags(fs, static_cast<TSK_DADDR_T>(block));
      if ((flags & TSK_FS_BLOCK_FLAG_UNALLOC) != 0) {
        if (unallocatedKnown) h.kind = HoldingKind::Unused;
      } else if ((flags & TSK_FS_BLOCK_FLAG_META) != 0) {
        h = StructureHolding(metadata);
      }
      walker.collector.Add({at, blockEnd}, h);
      at = blockEnd;
    }
  }
}

}  // namespace

Layout ReadLayout(int fd, std::int64_t size, const std::vector<Range>& asked) {
  Collector collector(asked);
  Tsk tsk;
  auto* image = static_cast<Image*>(std::calloc(1, sizeof(Image)));
  if (image != nullptr) {
    image->fd = fd;
    tsk.image = tsk_img_open_external(image, size, 512, ReadImage, CloseImage, StatImage);
    if (tsk.image == nullptr) std::free(image);
  }
  if (tsk.image != nullptr) tsk.fs = tsk_fs_open_img(tsk.image, 0, TSK_FS_TYPE_DETECT);
  if (tsk.fs == nullptr) return ReadUdfLayout(fd, size, std::move(collector));

  Walker walker{tsk.fs, collector, size};
  if (TSK_FS_TYPE_ISEXT(tsk.fs->ftype)) AddExtStructures(walker);
  if (TSK_FS_TYPE_ISISO9660(tsk.fs->ftype)) AddIsoStructures(walker);
  if (tsk.fs->ftype == TSK_FS_TYPE_EXFAT) AddExfatStructures(walker);
  WalkTree(walker);
  // A disc with an ISO 9660 and a UDF side: UDF's anchors and descriptors
  // are named too.
  const bool iso = TSK_FS_TYPE_ISISO9660(tsk.fs->ftype);
  if (iso) AddUdfStructures(fd, size, collector);
  // An ISO 9660 disc's sectors are not allocated in any table: what the
  // tree the library walks (Joliet's where there is one) does not hold may
  // be the other tree's directories, a UDF side's, a boot image: unknown.
  AddGaps(walker, size, !iso);
  return collector.Take(tsk_fs_type_toname(tsk.fs->ftype));
}

}  // namespace zodizede::layout
