#include "rescue/rescuer.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "platform/drives.h"
#include "rescue/texts.h"
#include "scan/mapfile.h"
#include "text/escape.h"

namespace zodizede {

namespace {

// Below dirFd, never through a link, a mount point or "..": a link planted
// in the rescue folder (or on the medium) leads nowhere.
int OpenBeneath(int dirFd, std::string_view path, int flags, mode_t mode = 0) {
  const std::string at = path.empty() ? std::string(".") : std::string(path);
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC | O_NOFOLLOW);
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS;
  long fd;
  do fd = ::syscall(SYS_openat2, dirFd, at.c_str(), &how, sizeof how);
  while (fd < 0 && errno == EINTR);
  return static_cast<int>(fd);
}

void Close(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// "dir/sub/name" as its directory and its name.
std::pair<std::string_view, std::string_view> Split(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

timespec Time(std::int64_t ns) {
  return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// Makes every directory of path below dirFd that is not there; the
// descriptor of the last, or -1 with errno.
int MakeDirectories(int dirFd, std::string_view path) {
  int at = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
  while (at >= 0 && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string name(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST) {
      const int error = errno;
      Close(at);
      errno = error;
      return -1;
    }
    const int next = OpenBeneath(at, name, O_RDONLY | O_DIRECTORY);
    const int error = errno;
    Close(at);
    at = next;
    errno = error;
  }
  return at;
}

bool WriteAll(int fd, std::int64_t offset, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

std::int64_t Total(const std::vector<ByteRange>& ranges) {
  std::int64_t total = 0;
  for (const ByteRange& r : ranges) total += r.end - r.begin;
  return total;
}

bool Full(int error) { return error == ENOSPC || error == EDQUOT; }

// A file of the folder read whole, at most limit bytes; false when it is
// not a regular file, larger, or cannot be read.
bool ReadSmallFile(int fd, std::int64_t limit, std::string& text) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) return false;
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Hex(const XXH128_hash_t& hash) {
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, hash);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : canonical.digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  return hex;
}

// The state of a medium with a million files is some 100 MB; a larger one
// is none this program wrote.
constexpr std::int64_t kLargestState = std::int64_t{1} << 30;
// A mapfile of a file with a range at every other page of 4 GiB is 30 MB.
constexpr std::int64_t kLargestMapfile = std::int64_t{64} << 20;
constexpr const char* kStateInProgress = "state.part";

}  // namespace

std::int64_t RescueReport::PartialBytes() const {
  std::int64_t total = 0;
  for (const RescuedInPart& file : partial)
    if (file.saved > 0) total += file.size;
  return total;
}

std::int64_t RescueReport::PartialSaved() const {
  std::int64_t total = 0;
  for (const RescuedInPart& file : partial) total += file.saved;
  return total;
}

Rescuer::Rescuer(std::string folder, bool combine)
    : folder_(std::move(folder)), combine_(combine), hash_(XXH3_createState()) {
  report_.folder = folder_;
}

// Each copy is written here first: a kill or a crash halfway leaves no
// half-written file under a name of the medium's tree.
constexpr const char* kCopyInProgress = "copy.part";

Rescuer::~Rescuer() {
  // The walk that lent the gathered blocks may be gone: they are dropped.
  gatheredCount_ = 0;
  Close(fd_);
  Close(oldFd_);
  XXH3_freeState(hash_);
  if (written_) ::unlinkat(metaFd_, kCopyInProgress, 0);
  Close(metaFd_);
  Close(current_);
  Close(rootFd_);
  Close(folderFd_);
}

std::string Rescuer::Prepare(const std::string& rootPath, const std::string& medium, const Phrasebook& book,
                             const AskCombine& askCombine) {
  const std::string shown = EscapeControlCharacters(folder_);
  const auto notWritable = [&](int error) {
    return FillIn(book.Say(kRescueNotWritableFormat).c_str(), {shown, std::strerror(error)});
  };
  // The folder the person named may itself be reached through a link; what
  // lies below it never is.
  folderFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd_ < 0) return notWritable(errno);
  rootFd_ = ::open(rootPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat folder {};
  struct stat root {};
  if (rootFd_ < 0 || ::fstat(folderFd_, &folder) != 0 || ::fstat(rootFd_, &root) != 0)
    return notWritable(errno);
  // On the volume itself (or a directory mounted inside it), or on another
  // part of the same medium: the check must not write where it reads.
  const std::string folderDisk = DiskOfDevice(major(folder.st_dev), minor(folder.st_dev));
  if (folder.st_dev == root.st_dev ||
      (!folderDisk.empty() && folderDisk == DiskOfDevice(major(root.st_dev), minor(root.st_dev))))
    return FillIn(book.Say(kRescueOnVolumeFormat).c_str(), {shown});
  // A real write, not access(): root passes access() on a read-only mount.
  if (::mkdirat(folderFd_, kRescueMetaFolder, 0755) != 0 && errno != EEXIST) return notWritable(errno);
  metaFd_ = OpenBeneath(folderFd_, kRescueMetaFolder, O_RDONLY | O_DIRECTORY);
  if (metaFd_ < 0) return notWritable(errno);
  const int probe = ::openat(metaFd_, ".probe", O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  const int error = errno;
  if (probe >= 0) {
    ::close(probe);
    ::unlinkat(metaFd_, ".probe", 0);
  }
  if (probe < 0) return notWritable(error);
  if (hash_ == nullptr) return notWritable(ENOMEM);

  // What the folder holds already: a rescue to continue, or one of another
  // medium, which only a combine may fill.
  const int stateFd = OpenBeneath(metaFd_, kRescueStateFile, O_RDONLY | O_NONBLOCK);
  if (stateFd < 0 && errno != ENOENT) return FillIn(book.Say(kRescueStateUnreadableFormat).c_str(), {shown});
  if (stateFd >= 0) {
    std::string text;
    const bool read = ReadSmallFile(stateFd, kLargestState, text);
    ::close(stateFd);
    std::optional<RescueState> held = read ? ReadRescueState(text) : std::nullopt;
    if (!held) return FillIn(book.Say(kRescueStateUnreadableFormat).c_str(), {shown});
    state_ = std::move(*held);
    // A copy combined in before is still another medium: its files that
    // disagree with the record must never replace the folder's.
    if (medium.empty() || state_.medium != medium) {
      if (!combine_ && askCombine) {
        combine_ = askCombine(state_.medium);
        if (!combine_) return FillIn(book.Say(kRescueCombineDeclinedFormat).c_str(), {shown});
      }
      if (!combine_) return FillIn(book.Say(kRescueOtherMediumFormat).c_str(), {shown});
      report_.combined = true;
      const std::string source = medium.empty() ? std::string("unknown") : medium;
      if (std::find(state_.sources.begin(), state_.sources.end(), source) == state_.sources.end())
        state_.sources.push_back(source);
    }
  } else {
    state_.medium = medium.empty() ? std::string("unknown") : medium;
  }
  // The folder says which medium it holds before any copy goes in. A full
  // folder goes on, to say how much room the rescue needs.
  stateChanged_ = true;
  SaveState(true);
  if (report_.stateError != 0 && !Full(report_.stateError)) return notWritable(report_.stateError);
  return {};
}

void Rescuer::SaveState(bool now) {
  if (metaFd_ < 0 || !stateChanged_) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  // At most a tenth of the time goes to it, however many files it lists.
  if (!now && start - stateSaved_ < 10 * stateCost_) return;
  // The copies it calls whole are on the disk before it says so.
  ::syncfs(folderFd_);
  const std::string text = RescueStateText(state_);
  const int fd =
      ::openat(metaFd_, kStateInProgress, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  int error = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (!WriteAll(fd, 0, text.data(), text.size()) || ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::renameat(metaFd_, kStateInProgress, metaFd_, kRescueStateFile) != 0) error = errno;
    if (error != 0) ::unlinkat(metaFd_, kStateInProgress, 0);
  }
  if (error != 0) {
    report_.stateError = error;
    if (Full(error)) report_.full = true;
    return;
  }
  ::fsync(metaFd_);
  stateChanged_ = false;
  stateSaved_ = Clock::now();
  stateCost_ = stateSaved_ - start;
}

void Rescuer::Recorded(bool whole, std::int64_t size, std::string fingerprint) {
  state_.files[path_] = {whole, size, modifiedNs_, std::move(fingerprint)};
  stateChanged_ = true;
}

int Rescuer::OpenCopy(int flags) const {
  const int fd = OpenBeneath(current_, name_, flags | O_NONBLOCK);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::optional<std::vector<ByteRange>> Rescuer::MapfileRanges() const {
  const std::string path = std::string(kRescueMetaFolder) + "/maps/" + path_ + ".map";
  const int fd = OpenBeneath(folderFd_, path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::string text;
  const bool read = ReadSmallFile(fd, kLargestMapfile, text);
  ::close(fd);
  if (!read) return std::nullopt;
  const std::optional<std::vector<MapRange>> map = ReadMapfile(text, size_);
  if (!map) return std::nullopt;
  std::vector<ByteRange> ranges;
  for (const MapRange& r : *map)
    if (r.status == MapStatus::Finished) AppendRange(ranges, r.begin, r.begin + r.length);
  return ranges;
}

void Rescuer::RemoveMapfile() {
  const auto [directory, name] = Split(path_);
  const std::string where =
      std::string(kRescueMetaFolder) + "/maps" + (directory.empty() ? "" : "/") + std::string(directory);
  const int dir = OpenBeneath(folderFd_, where, O_RDONLY | O_DIRECTORY);
  if (dir < 0) return;
  ::unlinkat(dir, (std::string(name) + ".map").c_str(), 0);
  ::close(dir);
}

std::string Rescuer::FingerprintOf(int dirFd, const std::string& name) const {
  const int fd = OpenBeneath(dirFd, name, O_RDONLY | O_NONBLOCK);
  if (fd < 0) return {};
  XXH3_state_t* hash = XXH3_createState();
  std::string result;
  if (hash != nullptr) {
    XXH3_128bits_reset(hash);
    std::vector<char> buffer(1 << 16);
    bool good = true;
    for (;;) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) good = false;
      if (n <= 0) break;
      XXH3_128bits_update(hash, buffer.data(), static_cast<std::size_t>(n));
    }
    if (good) result = Hex(XXH3_128bits_digest(hash));
    XXH3_freeState(hash);
  }
  ::close(fd);
  return result;
}

void Rescuer::Decide(const FileStart& file) {
  const auto known = state_.files.find(path_);
  if (known == state_.files.end()) return;
  const RescuedFile& record = known->second;
  if (record.size != file.size || record.modifiedNs != file.modifiedNs) {
    // Another medium's file by the same name but not the same file.
    if (report_.combined) {
      how_ = Mode::Leave;
      report_.notCombined.push_back({path_, NotCombined::SizeOrTime});
    }
    return;
  }
  // The copy as the record left it: its size and time, else it is read again.
  struct stat copy {};
  if (::fstatat(current_, name_.c_str(), &copy, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(copy.st_mode) ||
      copy.st_size != record.size ||
      static_cast<std::int64_t>(copy.st_mtim.tv_sec) * 1000000000 + copy.st_mtim.tv_nsec != record.modifiedNs)
    return;
  if (record.whole) {
    how_ = Mode::Taken;
    held_ = {{0, record.size}};
    return;
  }
  std::optional<std::vector<ByteRange>> read = MapfileRanges();
  if (!read) return;
  held_ = std::move(*read);
  how_ = report_.combined ? Mode::Combine : Mode::Resume;
}

std::vector<ByteRange> Rescuer::Held(const FileStart& file) {
  if (file.relativePath != path_ || (how_ != Mode::Taken && how_ != Mode::Resume)) return {};
  return held_;
}

void Rescuer::NotWritten(std::string_view path, int error) {
  report_.notWritten.push_back({std::string(path), error});
  if (Full(error)) report_.full = true;
}

void Rescuer::DirectoryEntered(std::string_view relativePath) {
  Close(current_);
  currentError_ = 0;
  if (folderFd_ < 0) return;
  current_ = relativePath.empty() ? ::fcntl(folderFd_, F_DUPFD_CLOEXEC, 0)
                                  : MakeDirectories(folderFd_, relativePath);
  if (current_ < 0) {
    currentError_ = errno;
    NotWritten(relativePath, currentError_);
    return;
  }
  if (relativePath.empty()) return;  // the folder itself keeps its own mode and time
  const int source = OpenBeneath(rootFd_, relativePath, O_PATH | O_DIRECTORY);
  struct stat st {};
  if (source >= 0 && ::fstat(source, &st) == 0)
    directories_.push_back({std::string(relativePath), static_cast<std::uint32_t>(st.st_mode & 07777),
                            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
  if (source >= 0) ::close(source);
}

void Rescuer::EntrySkipped(std::string_view relativePath) {
  if (folderFd_ < 0) return;
  const auto [directory, name] = Split(relativePath);
  const std::string entry(name);
  const int source = OpenBeneath(rootFd_, directory, O_PATH | O_DIRECTORY);
  struct stat st {};
  const bool known = source >= 0 && ::fstatat(source, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!known || !S_ISLNK(st.st_mode)) {
    report_.skipped.emplace_back(relativePath);
    if (source >= 0) ::close(source);
    return;
  }
  // A link is copied as the link it is; where it points is never looked at.
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlinkat(source, entry.c_str(), target.data(), target.size());
  ::close(source);
  if (length < 0) {
    NotWritten(relativePath, errno);
    return;
  }
  target.resize(static_cast<std::size_t>(length));
  const int copy = OpenBeneath(folderFd_, directory, O_RDONLY | O_DIRECTORY);
  if (copy < 0) {
    NotWritten(relativePath, errno);
    return;
  }
  int error = 0;
  if (::symlinkat(target.c_str(), copy, entry.c_str()) != 0) {
    error = errno;
    // A link left by an earlier rescue is replaced; anything else there stays.
    struct stat there {};
    if (error == EEXIST && ::fstatat(copy, entry.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(there.st_mode) && ::unlinkat(copy, entry.c_str(), 0) == 0)
      error = ::symlinkat(target.c_str(), copy, entry.c_str()) == 0 ? 0 : errno;
  }
  if (error == 0) {
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ::utimensat(copy, entry.c_str(), times, AT_SYMLINK_NOFOLLOW);
    ++report_.links;
  } else {
    NotWritten(relativePath, error);
  }
  ::close(copy);
}

void Rescuer::FileStarted(const FileStart& file) {
  CloseFile();
  path_ = file.relativePath;
  size_ = file.size;
  modifiedNs_ = file.modifiedNs;
  mode_ = file.mode;
  saved_.clear();
  how_ = Mode::Fresh;
  held_.clear();
  fresh_.clear();
  differs_ = false;
  hashed_ = 0;
  inOrder_ = true;
  if (hash_ != nullptr) XXH3_128bits_reset(hash_);
  if (size_ < 0 || folderFd_ < 0) return;  // not opened on the medium: nothing to save
  SaveState(false);
  name_ = file.name;
  if (current_ >= 0) Decide(file);
  if (how_ == Mode::Taken || how_ == Mode::Leave) return;
  if (report_.full) {
    how_ = Mode::Fresh;
    held_.clear();
    return;
  }
  if (current_ < 0) {
    NotWritten(path_, currentError_);
    return;
  }
  if (how_ == Mode::Resume) {
    // Only the bytes the copy lacks come, each read whole before it is
    // written: the copy in place never holds less than its mapfile says.
    fd_ = OpenCopy(O_WRONLY);
    if (fd_ >= 0) {
      saved_ = held_;
      return;
    }
    how_ = Mode::Fresh;
    held_.clear();
  }
  if (how_ == Mode::Combine) {
    oldFd_ = OpenCopy(O_RDWR);
    if (oldFd_ < 0) {
      how_ = Mode::Fresh;
      held_.clear();
    }
  }
  // Owner-only while it is written: the medium's mode is set once it is whole.
  ::unlinkat(metaFd_, kCopyInProgress, 0);
  fd_ = ::openat(metaFd_, kCopyInProgress, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0)
    NotWritten(path_, errno);
  else
    written_ = true;
}

bool Rescuer::Place(bool whole) {
  written_ = false;
  struct stat there {};
  if (!whole && ::fstatat(current_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
    // An earlier rescue's copy may hold bytes this one could not read.
    ::unlinkat(metaFd_, kCopyInProgress, 0);
    NotWritten(path_, EEXIST);
    return false;
  }
  if (::renameat(metaFd_, kCopyInProgress, current_, name_.c_str()) != 0) {
    NotWritten(path_, errno);
    ::unlinkat(metaFd_, kCopyInProgress, 0);
    return false;
  }
  return true;
}

bool Rescuer::Write(std::int64_t offset, const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  const std::int64_t stop = offset + static_cast<std::int64_t>(size);
  if (how_ == Mode::Combine) {
    // Where the folder's copy holds bytes the two sources must agree; what
    // it lacks is written aside, to go in only if they do.
    std::vector<char> there;
    for (std::int64_t at = offset; at < stop;) {
      const auto inside =
          std::find_if(held_.begin(), held_.end(), [&](const ByteRange& r) { return r.end > at; });
      const bool held = inside != held_.end() && inside->begin <= at;
      const std::int64_t to =
          held ? std::min(inside->end, stop) : std::min(inside == held_.end() ? stop : inside->begin, stop);
      const auto length = static_cast<std::size_t>(to - at);
      const char* bytes = data + (at - offset);
      if (held) {
        there.resize(length);
        if (::pread(oldFd_, there.data(), length, at) != static_cast<ssize_t>(length) ||
            std::memcmp(there.data(), bytes, length) != 0)
          differs_ = true;
      } else if (WriteAll(fd_, at, bytes, length)) {
        AppendRange(fresh_, at, to);
      } else {
        NotWritten(path_, errno);
        Close(fd_);
        return false;
      }
      at = to;
    }
    AppendRange(saved_, offset, stop);
    return true;
  }
  if (WriteAll(fd_, offset, data, size)) {
    AppendRange(saved_, offset, stop);
    return true;
  }
  NotWritten(path_, errno);
  Close(fd_);
  return false;
}

void Rescuer::BlockRead(const char* data, std::size_t size) {
  // Files that ended just before a long one are in the record while it reads.
  if (stateChanged_) SaveState(false);
  if (hash_ != nullptr) XXH3_128bits_update(hash_, data, size);
  const std::int64_t at = hashed_;
  hashed_ += static_cast<std::int64_t>(size);
  if (how_ != Mode::Fresh || fd_ < 0) {
    Write(at, data, size);
    return;
  }
  static_assert(kGathered <= kBlocksKept, "the walk keeps a block as it came only this long");
  if (gatheredCount_ == 0) gatheredAt_ = at;
  gathered_[gatheredCount_++] = {const_cast<char*>(data), size};
  if (gatheredCount_ == kGathered) WriteGathered();
}

void Rescuer::WriteGathered() {
  const std::size_t count = std::exchange(gatheredCount_, 0);
  if (count == 0 || fd_ < 0) return;
  std::int64_t at = gatheredAt_;
  std::size_t first = 0;
  while (first < count) {
    const ssize_t n = ::pwritev(fd_, &gathered_[first], static_cast<int>(count - first), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      NotWritten(path_, n < 0 ? errno : ENOSPC);
      Close(fd_);
      return;
    }
    AppendRange(saved_, at, at + n);
    at += n;
    // Past the blocks written whole; a block written in part goes on from where it stopped.
    for (auto left = static_cast<std::size_t>(n); left > 0;) {
      iovec& block = gathered_[first];
      const std::size_t taken = std::min(left, block.iov_len);
      block.iov_base = static_cast<char*>(block.iov_base) + taken;
      block.iov_len -= taken;
      left -= taken;
      if (block.iov_len == 0) ++first;
    }
  }
}

void Rescuer::BytesRecovered(std::int64_t offset, const char* data, std::size_t size) {
  if (stateChanged_) SaveState(false);
  WriteGathered();
  inOrder_ = false;
  if (fd_ < 0) return;
  Write(offset, data, size);
}

void Rescuer::CloseFile() {
  WriteGathered();
  Close(fd_);
  Close(oldFd_);
}

void Rescuer::FileEnded(const FileEnd& end) {
  WriteGathered();
  if (size_ < 0) {
    ++report_.none;
    return;
  }
  const std::int64_t size = end.size >= 0 ? end.size : size_;
  if (how_ == Mode::Taken) {
    ++report_.alreadyWhole;
    report_.alreadyWholeBytes += size_;
    return;
  }
  if (how_ == Mode::Leave) return;
  if (how_ == Mode::Resume && fd_ >= 0) {
    EndResumed(end, size);
    SaveState(false);
    return;
  }
  if (how_ == Mode::Combine && fd_ >= 0) {
    EndCombined(end, size);
    SaveState(false);
    return;
  }
  saved_ = JoinedRanges(std::move(saved_));
  const std::int64_t saved = std::min(Total(saved_), size);
  if (fd_ < 0) {
    // Never opened or given up: what it still needs counts when the folder is full.
    if (report_.full) report_.roomNeeded += size - saved;
    if (written_ && !Place(false)) saved_.clear();
    if (saved_.empty() || (saved == 0 && size > 0)) {
      ++report_.none;
    } else {  // some bytes in, but its copy could not be finished
      ++report_.inPart;
      report_.partial.push_back({path_, size, saved, {}});
    }
    return;
  }
  bool whole = saved == size && end.complete;
  // The holes read back as zeros: a sparse end, no bytes written for them.
  if (!whole && ::ftruncate(fd_, size) != 0) NotWritten(path_, errno);
  ::fchmod(fd_, whole ? mode_ : (mode_ | S_IRUSR | S_IWUSR) & 07777);
  const timespec times[2] = {{0, UTIME_OMIT}, Time(modifiedNs_)};
  ::futimens(fd_, times);
  const bool closed = ::close(fd_) == 0;
  const int closeError = errno;
  fd_ = -1;
  // A write the file system took but could not keep (a full NFS, a FUSE folder).
  if (!closed) {
    NotWritten(path_, closeError);
    whole = false;
  }
  if (!Place(whole)) {
    ++report_.none;
    return;
  }
  // A copy is placed: whatever the folder's record said of the one before is gone.
  const auto before = state_.files.find(path_);
  if (before != state_.files.end()) {
    if (!before->second.whole) RemoveMapfile();
    state_.files.erase(before);
    stateChanged_ = true;
  }
  if (!closed) {
    ++report_.inPart;
    report_.partial.push_back({path_, size, saved, {}});
    return;
  }
  if (whole) {
    ++report_.whole;
    const bool streamed = inOrder_ && hashed_ == size && hash_ != nullptr;
    Recorded(true, size, streamed ? Hex(XXH3_128bits_digest(hash_)) : FingerprintOf(current_, name_));
    SaveState(false);
    return;
  }
  std::string mapfile;
  if (WriteMapfile(end, size, mapfile)) Recorded(false, size, {});
  if (saved == 0 && size > 0)
    ++report_.none;
  else
    ++report_.inPart;
  report_.partial.push_back({path_, size, saved, mapfile});
  SaveState(false);
}

void Rescuer::EndResumed(const FileEnd& end, std::int64_t size) {
  saved_ = JoinedRanges(std::move(saved_));
  EndInPlace(fd_, end, size);
}

void Rescuer::EndCombined(const FileEnd& end, std::int64_t size) {
  // The copy of what this source gave goes; the folder's copy stays.
  const auto discard = [&] {
    Close(fd_);
    ::unlinkat(metaFd_, kCopyInProgress, 0);
    written_ = false;
  };
  if (differs_) {
    report_.notCombined.push_back({path_, NotCombined::Bytes});
    discard();
    Close(oldFd_);
    return;
  }
  // The bytes this source gave that the folder lacked go into its copy.
  std::vector<char> buffer(1 << 16);
  for (const ByteRange& r : fresh_) {
    for (std::int64_t at = r.begin; at < r.end;) {
      const auto length = static_cast<std::size_t>(std::min<std::int64_t>(r.end - at, 1 << 16));
      if (::pread(fd_, buffer.data(), length, at) != static_cast<ssize_t>(length) ||
          !WriteAll(oldFd_, at, buffer.data(), length)) {
        // The copy may hold some of them, its mapfile none: never more than it has.
        NotWritten(path_, errno);
        discard();
        Close(oldFd_);
        return;
      }
      at += static_cast<std::int64_t>(length);
    }
  }
  discard();
  ++report_.filesCombined;
  std::vector<ByteRange> both = held_;
  both.insert(both.end(), fresh_.begin(), fresh_.end());
  saved_ = JoinedRanges(std::move(both));
  EndInPlace(oldFd_, end, size);
}

void Rescuer::EndInPlace(int& fd, const FileEnd& end, std::int64_t size) {
  const std::int64_t saved = std::min(Total(saved_), size);
  const bool whole = saved == size;
  ::fchmod(fd, whole ? mode_ : (mode_ | S_IRUSR | S_IWUSR) & 07777);
  const timespec times[2] = {{0, UTIME_OMIT}, Time(modifiedNs_)};
  ::futimens(fd, times);
  const bool closed = ::close(fd) == 0;
  fd = -1;
  if (!closed) {
    // What the copy holds is not known: the record and the mapfile stay as
    // they were, which never say more than the copy has.
    NotWritten(path_, errno);
    ++report_.inPart;
    report_.partial.push_back({path_, size, saved, {}});
    return;
  }
  // A whole copy's mapfile stays, every byte read: ddrescue and ddrescuelog say so too.
  std::string mapfile;
  WriteMapfile(end, size, mapfile);
  if (whole) {
    Recorded(true, size, FingerprintOf(current_, name_));
    ++report_.whole;
    return;
  }
  if (saved == 0)
    ++report_.none;
  else
    ++report_.inPart;
  report_.partial.push_back({path_, size, saved, mapfile});
}

bool Rescuer::WriteMapfile(const FileEnd& end, std::int64_t size, std::string& mapfile) {
  const auto [directory, name] = Split(path_);
  const std::string where =
      std::string(kRescueMetaFolder) + "/maps" + (directory.empty() ? "" : "/") + std::string(directory);
  const int dir = MakeDirectories(folderFd_, where);
  if (dir < 0) {
    NotWritten(path_, errno);
    return false;
  }
  const std::string file = std::string(name) + ".map";
  // Aside first: a mapfile cut short by a kill would say less than the copy has, never more.
  const std::string aside = file + ".part";
  const int fd = ::openat(dir, aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  const int openError = errno;
  if (fd < 0) {
    ::close(dir);
    NotWritten(path_, openError);
    return false;
  }
  // '+' read, '-' failed after every try, '?' not tried (a stop, or a read
  // that never got there).
  const std::vector<ByteRange> untried = JoinedRanges(end.untried);
  const auto statusOf = [&](std::int64_t at) {
    for (const ByteRange& r : untried)
      if (at >= r.begin && at < r.end) return MapStatus::NonTried;
    return end.mapped ? MapStatus::BadSector : MapStatus::NonTried;
  };
  std::vector<MapRange> ranges;
  // Gaps between saved ranges split where the untried ranges begin and end.
  std::int64_t at = 0;
  const auto gap = [&](std::int64_t begin, std::int64_t to) {
    std::vector<std::int64_t> cuts{begin, to};
    for (const ByteRange& r : untried) {
      if (r.begin > begin && r.begin < to) cuts.push_back(r.begin);
      if (r.end > begin && r.end < to) cuts.push_back(r.end);
    }
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
      if (cuts[i + 1] > cuts[i]) ranges.push_back({cuts[i], cuts[i + 1] - cuts[i], statusOf(cuts[i])});
  };
  for (const ByteRange& r : saved_) {
    const std::int64_t begin = std::min(r.begin, size);
    const std::int64_t stop = std::min(r.end, size);
    if (begin > at) gap(at, begin);
    if (stop > begin) ranges.push_back({begin, stop - begin, MapStatus::Finished});
    at = std::max(at, stop);
  }
  if (at < size) gap(at, size);
  const bool finished = (untried.empty() && end.mapped) || Total(saved_) >= size;
  const MapPosition position =
      finished ? MapPosition{size, MapStatus::Finished}
               : MapPosition{untried.empty() ? 0 : untried.front().begin, MapStatus::NonTried};
  const std::string text = MapfileText(path_, position, ranges);
  const bool written = WriteAll(fd, 0, text.data(), text.size());
  const int writeError = errno;
  const bool closed = ::close(fd) == 0;
  const bool placed = written && closed && ::renameat(dir, aside.c_str(), dir, file.c_str()) == 0;
  const int error = !written ? writeError : errno;
  if (!placed) ::unlinkat(dir, aside.c_str(), 0);
  ::close(dir);
  if (!placed) {
    NotWritten(path_, error);
    return false;
  }
  mapfile = where + "/" + file;
  return true;
}

void Rescuer::WalkEnded(bool complete) {
  (void)complete;
  CloseFile();
  if (written_) ::unlinkat(metaFd_, kCopyInProgress, 0);
  written_ = false;
  SaveState(true);
  Close(current_);
  if (folderFd_ < 0) return;
  // Deepest first: setting a directory's time after its children are in.
  for (auto it = directories_.rbegin(); it != directories_.rend(); ++it) {
    const int fd = OpenBeneath(folderFd_, it->path, O_RDONLY | O_DIRECTORY);
    if (fd < 0) continue;
    ::fchmod(fd, it->mode);
    const timespec times[2] = {{0, UTIME_OMIT}, Time(it->modifiedNs)};
    ::futimens(fd, times);
    ::close(fd);
  }
}

}  // namespace zodizede
