// The matrix's cases for the check itself, which the window and
// zodizede-check share.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/limits.h>
#include <pthread.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "common.h"
#include "matrix.h"

namespace zodizede::faults {

using namespace std::chrono_literals;
using testing::DisplayStep;
using testing::Fault;
using testing::FaultFs;
using testing::RecordingDisplay;
using testing::TempDir;

namespace {

const std::string kClosing = "Operation was not successfull.";

std::vector<std::string> Sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// What every run that loses its medium must show: one notice, not
// successful, and the run's end as the last step.
void ExpectFailedRun(const RecordingDisplay& display) {
  // Then at most the summary, counting the file it lost.
  const std::vector<std::string> notices = display.Texts(DisplayStep::Notice);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.front(), kClosing);
  EXPECT_LE(notices.size(), 2u);
  if (notices.size() == 2) {
    EXPECT_EQ(notices.back(), "1 file could not be read");
  }
  ASSERT_FALSE(display.steps.empty());
  EXPECT_EQ(display.steps.back().kind, DisplayStep::Ended);
}

}  // namespace

void MediumDiesMidFile() {
  ZODIZEDE_REQUIRE_FUSE();
  struct Variant {
    const char* what;
    std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree;
    const char* dying;                 // the file during which the server exits, at its fourth block
    std::vector<std::string> logTail;  // the log from the dying file's directory on; {root}
  };
  const Variant variants[] = {
      // Fifty files wait in the same listing and a directory after them:
      // none of them may be tried, let alone counted as unreadable.
      {"many files to come",
       {{"big", 8 * kBlock}, {"f00", 1000}, {"f01", 1000}, {"f02", 1000},    {"f03", 1000}, {"f04", 1000},
        {"f05", 1000},       {"f06", 1000}, {"f07", 1000}, {"f08", 1000},    {"f09", 1000}, {"f10", 1000},
        {"f11", 1000},       {"f12", 1000}, {"f13", 1000}, {"f14", 1000},    {"f15", 1000}, {"f16", 1000},
        {"f17", 1000},       {"f18", 1000}, {"f19", 1000}, {"sub/later", 10}},
       "big",
       {"DIR:   {root}", "ERROR: big", kClosing}},
      // Nothing is left to read after it: the check must still not say "Disk checked."
      {"the very last file",
       {{"top", 10}, {"d/last", 8 * kBlock}},
       "d/last",
       {"DIR:   {root}", "DIR:   {root}/d", "ERROR: last", kClosing}},
  };
  // The file system's server ends (a stick pulled out: the connection is
  // gone), or the drive answers that it has no medium (a tray opened).
  for (const bool trayOpened : {false, true})
    for (const Variant& v : variants) {
      SCOPED_TRACE(std::string(v.what) + (trayOpened ? ", the tray opened" : ", the server gone"));
      TempDir source, logDir;
      testing::MakeTree(source.Path(), v.tree);
      const std::string dying = std::string("/") + v.dying;
      FaultFs fs(source.Path(),
                 {trayOpened ? Fault::NoMedium(dying, 3 * kBlock) : Fault::Die(dying, 3 * kBlock)});
      RecordingDisplay display;
      const JobResult r = RunJob(fs.MountPoint(), logDir.Path("ravide.log"), display, kPrompt);
      if (!trayOpened) {
        EXPECT_TRUE(testing::WaitFor([&] { return !fs.ServerRunning(); }, kPrompt));
      }
      EXPECT_EQ(r.outcome, Outcome::WalkFailed);
      EXPECT_EQ(r.state.ErrorCount, 1);
      EXPECT_EQ(display.Texts(DisplayStep::Failed), std::vector<std::string>{fs.Path(v.dying)});
      ExpectFailedRun(display);
      // The dying file's blocks before the fault were shown, then its end;
      // nothing came after it. (Its first step still shows the previous file's bar.)
      std::vector<int> percents;
      const std::string dyingName = std::string(v.dying).substr(std::string(v.dying).rfind('/') + 1);
      for (const ScanState& s : display.Progress())
        if (s.CurrentFile == dyingName) percents.push_back(s.FilePercent);
      ASSERT_FALSE(percents.empty());
      EXPECT_EQ(std::vector<int>(percents.begin() + 1, percents.end()), (std::vector<int>{12, 25, 37, 100}));
      EXPECT_EQ(display.Progress().back().CurrentFile, dyingName);
      std::vector<std::string> expected;
      for (const std::string& line : v.logTail) expected.push_back(Replace(line, "{root}", fs.MountPoint()));
      std::vector<std::string> body = LogBody(logDir.Path("ravide.log"));
      EXPECT_EQ(body, expected);
    }
}

void MediumKilledMidFile() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, logDir;
  testing::MakeTree(source.Path(), {{"big", 16 * kBlock}, {"other", 1000}, {"sub/later", 10}});
  FaultFs fs(source.Path(), {Fault::Slow("/big", 2000)});
  RecordingDisplay display;
  std::chrono::steady_clock::time_point killed{};
  // Killed from the job's own display step, between two blocks: the next
  // read is the first to find the medium gone.
  display.onStep = [&](const DisplayStep& step) {
    if (step.kind == DisplayStep::Progress && step.state.CurrentFile == "big" &&
        step.state.FilePercent == 25 && fs.ServerRunning()) {
      fs.Kill();
      killed = std::chrono::steady_clock::now();
    }
  };
  const JobResult r = RunJob(fs.MountPoint(), logDir.Path("ravide.log"), display, kPrompt);
  ASSERT_NE(killed, std::chrono::steady_clock::time_point{}) << "the large file was not reached";
  EXPECT_LT(std::chrono::steady_clock::now() - killed, kPrompt);
  EXPECT_EQ(r.outcome, Outcome::WalkFailed);
  EXPECT_EQ(r.state.ErrorCount, 1);
  ExpectFailedRun(display);
  const std::vector<std::string> body = LogBody(logDir.Path("ravide.log"));
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(body.front(), "DIR:   " + fs.MountPoint());
  EXPECT_EQ(std::vector<std::string>(body.end() - 2, body.end()),
            (std::vector<std::string>{"ERROR: big", kClosing}));
  EXPECT_EQ(std::count(body.begin(), body.end(), "DIR:   " + fs.Path("sub")), 0);
}

void FileShrinksOrGrows() {
  ZODIZEDE_REQUIRE_FUSE();
  struct Variant {
    const char* what;
    std::int64_t sizeAfter;  // the file's size once changed at a quarter of its read
  };
  const std::int64_t before = 8 * kBlock;
  for (const Variant& v :
       {Variant{"shrinks into the block being read", 3 * kBlock + 5}, Variant{"shrinks to nothing", 0},
        Variant{"grows by a megabyte", before + (1 << 20)}}) {
    SCOPED_TRACE(v.what);
    TempDir source, logDir;
    testing::MakeTree(source.Path(), {{"f", static_cast<std::uint64_t>(before)}, {"g", 100}});
    // Every read goes to the file system (no page cache between), each a
    // little slow, as on a real medium.
    FaultFs fs(source.Path(), {Fault::Slow("/f", 1000)});
    RecordingDisplay display;
    display.onStep = [&](const DisplayStep& step) {
      if (step.kind == DisplayStep::Progress && step.state.CurrentFile == "f" &&
          step.state.FilePercent == 25) {
        ASSERT_EQ(::truncate(source.Path("f").c_str(), v.sizeAfter), 0);
      }
    };
    const JobResult r = RunJob(fs.MountPoint(), logDir.Path("ravide.log"), display, 30s);
    EXPECT_EQ(r.outcome, Outcome::Checked);
    EXPECT_EQ(r.state.ErrorCount, 0);
    EXPECT_EQ(r.state.FilesChecked, 2);
    EXPECT_EQ(r.state.BytesRead, v.sizeAfter + 100);
    EXPECT_EQ(display.Texts(DisplayStep::Notice), std::vector<std::string>{"Disk checked."});
    EXPECT_EQ(LogBody(logDir.Path("ravide.log")).back(), "All done");
  }
}

void RemovedDuringWalk() {
  // The tree: files one and two in the root, directories b and c with a
  // file f each. Root files are read first, then the directories in listing
  // order; the variants name things by role: {other} is the root file not
  // being read, {first} the directory entered first, {second} the other.
  struct Variant {
    const char* what;
    bool inFirstDirectory;  // remove when f of {first} starts, else when the first root file starts
    std::vector<std::string> remove;
    Outcome outcome;
    int errors;
    std::vector<std::string> logBody;  // in any order; {root}
  };
  const Variant variants[] = {
      {"a file, after its listing and before its open",
       false,
       {"{other}"},
       Outcome::ReadErrors,
       1,
       {"DIR:   {root}", "DIR:   {root}/b", "DIR:   {root}/c", "ERROR: {other}", "All done"}},
      {"a directory, after its listing and before it is entered",
       true,
       {"{second}/f", "{second}"},
       Outcome::WalkFailed,
       0,
       {"DIR:   {root}", "DIR:   {root}/{first}", kClosing}},
      {"the directory being read",
       true,
       {"{first}/f", "{first}"},
       Outcome::Checked,
       0,
       {"DIR:   {root}", "DIR:   {root}/b", "DIR:   {root}/c", "All done"}},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    TempDir root, logDir;
    testing::MakeTree(root.Path(), {{"one", 2 * kBlock}, {"two", 2 * kBlock}, {"b/f", 10}, {"c/f", 10}});
    RecordingDisplay display;
    std::map<std::string, std::string> names;
    bool removed = false;
    std::int32_t filesSeen = 0;
    display.onStep = [&](const DisplayStep& step) {
      if (step.kind == DisplayStep::Directory && step.text != root.Path() && names.empty()) {
        names["{first}"] = step.text.substr(step.text.rfind('/') + 1);
        names["{second}"] = names["{first}"] == "b" ? "c" : "b";
      }
      // Acts at the step that follows a file's open.
      const bool opened = step.kind == DisplayStep::Progress && step.state.FilesChecked != filesSeen;
      if (step.kind == DisplayStep::Progress) filesSeen = step.state.FilesChecked;
      if (removed || !opened) return;
      const bool inDirectory = step.state.CurrentFile == "f";
      if (inDirectory != v.inFirstDirectory) return;
      names["{other}"] = step.state.CurrentFile == "one" ? "two" : "one";
      for (std::string path : v.remove) {
        for (const auto& [role, name] : names) path = Replace(path, role, name);
        ASSERT_EQ(::remove(root.Path(path).c_str()), 0) << path << ": " << std::strerror(errno);
      }
      removed = true;
    };
    const JobResult r = RunJob(root.Path(), logDir.Path("ravide.log"), display, 30s);
    ASSERT_TRUE(removed);
    EXPECT_EQ(r.outcome, v.outcome);
    EXPECT_EQ(r.state.ErrorCount, v.errors);
    std::vector<std::string> expected;
    for (std::string line : v.logBody) {
      line = Replace(line, "{root}", root.Path());
      for (const auto& [role, name] : names) line = Replace(line, role, name);
      expected.push_back(line);
    }
    EXPECT_EQ(Sorted(LogBody(logDir.Path("ravide.log"))), Sorted(expected));
    if (v.outcome == Outcome::WalkFailed) ExpectFailedRun(display);
  }
}

void UndescribableEntry() {
  ZODIZEDE_REQUIRE_FUSE();
  // The listings give no entry types, as on iso9660 or UDF, so the walk must
  // look each entry up; looking "bad" up fails as it does when its inode lies
  // on a bad sector.
  struct Variant {
    const char* what;
    std::initializer_list<std::pair<std::string_view, std::uint64_t>> tree;
    std::int32_t files;  // counted, "bad" among them
    std::int64_t bytes;
    std::vector<std::string> logBody;  // in any order; {root}
  };
  const Variant variants[] = {
      {"a file", {{"good", 1000}, {"bad", 70000}}, 2, 1000, {"DIR:   {root}", "ERROR: bad", "All done"}},
      // Its subtree cannot be reached, but it does not vanish: one unreadable
      // entry, and the walk goes on to the next directory.
      {"a subdirectory",
       {{"good", 1000}, {"bad/inner", 500}, {"bad/deeper/f", 10}, {"sub/later", 10}},
       3,
       1010,
       {"DIR:   {root}", "ERROR: bad", "DIR:   {root}/sub", "All done"}},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.what);
    TempDir source, logDir;
    testing::MakeTree(source.Path(), v.tree);
    FaultFs fs(source.Path(), {Fault{"untyped /"}, Fault{"untyped /sub"}, Fault{"lookupfail /bad"}});
    RecordingDisplay display;
    const JobResult r = RunJob(fs.MountPoint(), logDir.Path("ravide.log"), display, 30s);
    EXPECT_EQ(r.outcome, Outcome::ReadErrors);
    EXPECT_EQ(r.state.FilesChecked, v.files);
    EXPECT_EQ(r.state.ErrorCount, 1);
    EXPECT_EQ(r.state.BytesRead, v.bytes);
    EXPECT_EQ(display.Texts(DisplayStep::Failed), std::vector<std::string>{fs.Path("bad")});
    EXPECT_EQ(display.Texts(DisplayStep::Notice),
              (std::vector<std::string>{"Disk checked.", NoticeText(Notice::ReadErrors),
                                        "1 file could not be read"}));
    std::vector<std::string> expected;
    for (const std::string& line : v.logBody) expected.push_back(Replace(line, "{root}", fs.MountPoint()));
    EXPECT_EQ(Sorted(LogBody(logDir.Path("ravide.log"))), Sorted(expected));
  }
}

void Traps() {
  ZODIZEDE_REQUIRE_ROOT();  // device nodes and the mount inside
  TempDir root, outside, logDir;
  testing::WriteFile(outside.Path("secret"), 12345);
  testing::MakeTree(root.Path(), {{"real", 100}, {"loop/", 0}, {"inner/", 0}});
  ASSERT_EQ(::symlink("..", root.Path("loop/up").c_str()), 0);
  ASSERT_EQ(::symlink(".", root.Path("loop/self").c_str()), 0);
  ASSERT_EQ(::symlink(outside.Path().c_str(), root.Path("escape").c_str()), 0);
  ASSERT_EQ(::symlink(outside.Path("secret").c_str(), root.Path("file-link").c_str()), 0);
  ASSERT_EQ(::mkfifo(root.Path("fifo").c_str(), 0644), 0);  // opening it for reading would block
  ASSERT_EQ(::mknod(root.Path("zero").c_str(), S_IFCHR | 0644, makedev(1, 5)), 0);  // endless bytes
  ASSERT_EQ(::mknod(root.Path("disk").c_str(), S_IFBLK | 0644, makedev(7, 0)), 0);
  // A socket, which cannot be opened at all.
  const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(sock, 0);
  struct CloseSocket {
    int fd;
    ~CloseSocket() { ::close(fd); }
  } closeSocket{sock};
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = root.Path("sock");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Names that would break a log line or are not UTF-8, among the traps:
  // read like any other entry.
  const std::string oddFile = "new\nline\tand\x1b[1mescape", oddDirectory = "bad\xff\xfe utf8";
  testing::WriteFile(root.Path(oddFile), 7);
  testing::MakeDirs(root.Path(oddDirectory));
  testing::WriteFile(root.Path(oddDirectory + "/inner"), 3);
  // Another file system inside the volume, with a file that must not count.
  struct MountInside {
    std::string path;
    explicit MountInside(std::string p) : path(std::move(p)) {
      if (::mount("zodizede-test", path.c_str(), "tmpfs", 0, "size=1m") != 0)
        throw std::runtime_error(std::string("mount tmpfs: ") + std::strerror(errno));
    }
    ~MountInside() { ::umount2(path.c_str(), MNT_DETACH); }
  } inner(root.Path("inner"));
  testing::WriteFile(root.Path("inner/hidden"), 5000);

  RecordingDisplay display;
  const JobResult r = RunJob(root.Path(), logDir.Path("ravide.log"), display, 30s);
  EXPECT_EQ(r.outcome, Outcome::Checked);
  EXPECT_EQ(r.state.FilesChecked, 3);  // real, the odd name, inner
  EXPECT_EQ(r.state.BytesRead, 110);
  EXPECT_EQ(r.state.ErrorCount, 0);
  EXPECT_EQ(Sorted(LogBody(logDir.Path("ravide.log"))),
            Sorted({"DIR:   " + root.Path(), "DIR:   " + root.Path("loop"),
                    "DIR:   " + root.Path(oddDirectory), "All done"}));
}

void HostileNames() {
  ZODIZEDE_REQUIRE_FUSE();
  TempDir source, logDir;
  const std::string newline = "new\nline", tab = "tab\there", escape = "esc\x1b[2J\x1b]0;title\x07",
                    latin1 = "caf\xe9", broken = "cut\xe2\x82";
  const std::string dir = "dir\nwith\x1b[31mred\xff";
  for (const std::string& name : {newline, tab, escape, latin1, broken})
    testing::WriteFile(source.Path(name), 1000);
  testing::MakeDirs(source.Path(dir));
  testing::WriteFile(source.Path(dir + "/" + tab), 70000);
  // The fault filesystem's rules are one a line: the unreadable file's name
  // has escapes and a byte that is not UTF-8, but no newline.
  FaultFs fs(source.Path(), {Fault::Eio("/" + escape + latin1, 0, 1)});
  testing::WriteFile(source.Path(escape + latin1), 500);

  RecordingDisplay display;
  const JobResult r = RunJob(fs.MountPoint(), logDir.Path("ravide.log"), display, 30s);
  EXPECT_EQ(r.outcome, Outcome::ReadErrors);
  EXPECT_EQ(r.state.FilesChecked, 7);
  EXPECT_EQ(r.state.ErrorCount, 1);
  EXPECT_EQ(r.state.BytesRead, 5 * 1000 + 70000 + 500);
  // The display gets the names as they are; the log escapes control characters only.
  EXPECT_EQ(display.Texts(DisplayStep::Failed), std::vector<std::string>{fs.Path(escape + latin1)});
  EXPECT_EQ(Sorted(LogBody(logDir.Path("ravide.log"))),
            Sorted({"DIR:   " + fs.MountPoint(), "DIR:   " + fs.MountPoint() + "/dir\\nwith\\x1b[31mred\xff",
                    "ERROR: esc\\x1b[2J\\x1b]0;title\\x07caf\xe9", "All done"}));
}

namespace {

int OpenDescriptors() {
  int count = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec); !ec && it != decltype(it)();
       it.increment(ec))
    ++count;
  return count;
}

// A display that counts instead of keeping every step.
struct CountingDisplay : ScanDisplay {
  std::int64_t progress = 0;
  std::vector<std::string> directories;
  std::vector<std::string> notices;
  bool ended = false;
  int mostDescriptors = 0;  // of this process, at any directory
  void UpdateProgress(const ScanState&) override { ++progress; }
  void ShowCurrentDirectory(const ScanState&, const std::string& path) override {
    directories.push_back(path);
    mostDescriptors = std::max(mostDescriptors, OpenDescriptors());
  }
  void SetStatus(const Status&) override {}
  void SetTitle(const std::string&) override {}
  void ShowNotice(const EndNotice& notice) override { notices.push_back(notice.text); }
  void RunEnded() override { ended = true; }
};

// Lowers the descriptor limit for the length of a test: a walker that keeps
// a descriptor per level, or per entry, runs out.
class FdLimit {
 public:
  explicit FdLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~FdLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  FdLimit(const FdLimit&) = delete;
  FdLimit& operator=(const FdLimit&) = delete;

 private:
  rlimit saved_{};
};

constexpr rlim_t kFewDescriptors = 64;

}  // namespace

void DeepTree() {
  constexpr int kLevels = 5000;
  TempDir root, logDir;
  testing::MakeChain(root.Path(), kLevels);
  CountingDisplay display;
  const int before = OpenDescriptors();
  FdLimit limit(kFewDescriptors);
  const JobResult r = RunJob(root.Path(), logDir.Path("ravide.log"), display, 120s);
  // One directory open at a time, however deep: a walker keeping one per
  // level would hold thousands (or run out of them) at the bottom.
  EXPECT_LE(display.mostDescriptors, before + 8);
  EXPECT_EQ(r.outcome, Outcome::Checked);
  EXPECT_EQ(r.state.FilesChecked, 1);
  EXPECT_EQ(r.state.BytesRead, 4);
  std::string deepest = root.Path();
  for (int i = 0; i < kLevels; ++i) deepest += "/d";
  EXPECT_GT(deepest.size(), std::size_t{PATH_MAX});
  ASSERT_EQ(display.directories.size(), std::size_t{kLevels + 1});
  EXPECT_EQ(display.directories.back(), deepest);
  const std::vector<std::string> body = LogBody(logDir.Path("ravide.log"));
  ASSERT_EQ(body.size(), std::size_t{kLevels + 2});
  EXPECT_EQ(body[kLevels], "DIR:   " + deepest);
  EXPECT_EQ(body.back(), "All done");
}

void DeeperThanTheStack() {
#if defined(__SANITIZE_THREAD__)
  // The thread sanitizer keeps the whole call stack of every allocation and
  // lock, so its memory grows with the square of the depth: 60,000 levels
  // would take tens of gigabytes. Its frames are larger too, so a 2 MiB
  // stack still runs short well before this depth.
  constexpr int kLevels = 8000;
#else
  constexpr int kLevels = 60000;  // ten times what an ordinary 8 MiB stack held
#endif
  TempDir root;
  testing::MakeChain(root.Path(), kLevels);
  // Counts, as the paths of so deep a tree add up to gigabytes.
  struct Counter : CountingDisplay {
    int dirs = 0;
    void ShowCurrentDirectory(const ScanState&, const std::string&) override { ++dirs; }
  };

  Counter deep;
  CheckRun job(CheckTarget::Directory(root.Path(), ""), testing::Unverified(""), deep);
  job.Start();
  job.WaitFor();
  EXPECT_EQ(job.Outcome(), Outcome::Checked);
  EXPECT_EQ(job.State().FilesChecked, 1);
  EXPECT_EQ(deep.dirs, kLevels + 1);
  EXPECT_EQ(deep.notices, std::vector<std::string>{"Disk checked."});

  // The same tree on a thread of 2 MiB: the walk runs out of stack long
  // before the bottom, and must say so instead of crashing.
  Counter shallow;
  CheckRun smallStackJob(CheckTarget::Directory(root.Path(), ""), testing::Unverified(""), shallow);
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, std::size_t{2} << 20);
  pthread_t thread;
  const int created = pthread_create(
      &thread, &attributes,
      [](void* scan) -> void* {
        static_cast<CheckRun*>(scan)->Execute();
        return nullptr;
      },
      &smallStackJob);
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(created, 0);
  pthread_join(thread, nullptr);
  EXPECT_EQ(smallStackJob.Outcome(), Outcome::WalkFailed);
  EXPECT_EQ(shallow.notices, std::vector<std::string>{kClosing});
  EXPECT_TRUE(shallow.ended);
  EXPECT_GT(shallow.dirs, 100) << shallow.dirs;
  EXPECT_LT(shallow.dirs, kLevels);
}

void WideDirectory() {
  constexpr int kEntries = 200000;
  TempDir root, logDir;
  testing::MakeDirs(root.Path("wide"));
  {
    const int dir = ::open(root.Path("wide").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    for (int i = 0; i < kEntries; ++i) {
      // Every hundredth entry has a byte in it, so the sizes add up to something checkable.
      const int f = ::openat(dir, std::to_string(i).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(f, 0) << i;
      if (i % 100 == 0) {
        ASSERT_EQ(::write(f, "x", 1), 1);
      }
      ::close(f);
    }
    ::close(dir);
  }
  testing::MakeTree(root.Path(), {{"after/last", 10}});
  CountingDisplay display;
  FdLimit limit(kFewDescriptors);
  const JobResult r = RunJob(root.Path(), logDir.Path("ravide.log"), display, 300s);
  EXPECT_EQ(r.outcome, Outcome::Checked);
  EXPECT_EQ(r.state.FilesChecked, kEntries + 1);
  EXPECT_EQ(r.state.BytesRead, kEntries / 100 + 10);
  EXPECT_EQ(display.notices, std::vector<std::string>{"Disk checked."});
  EXPECT_EQ(Sorted(LogBody(logDir.Path("ravide.log"))),
            Sorted({"DIR:   " + root.Path(), "DIR:   " + root.Path("wide"), "DIR:   " + root.Path("after"),
                    "All done"}));
}

void LogPlaces() {
  ZODIZEDE_REQUIRE_ROOT();  // a read-only mount; a read-only directory would not stop root
  TempDir root, places;
  testing::MakeTree(root.Path(), {{"f", 5000}, {"d/g", 70000}});
  const std::string victim = places.Path("victim");
  testing::WriteFile(victim, std::string_view("keep me\n"));
  ASSERT_EQ(::symlink(victim.c_str(), places.Path("link.log").c_str()), 0);
  ASSERT_EQ(::symlink(places.Path("nowhere").c_str(), places.Path("dangling.log").c_str()), 0);
  ASSERT_EQ(::mkfifo(places.Path("fifo.log").c_str(), 0600), 0);
  testing::MakeDirs(places.Path("dir.log"));
  Tmpfs readOnly;
  readOnly.RemountReadOnly();

  struct Place {
    const char* what;
    std::string path;
  };
  for (const Place& p :
       {Place{"read-only file system", readOnly.Path("ravide.log")},
        Place{"missing directory", places.Path("missing/ravide.log")},
        Place{"link to a file", places.Path("link.log")}, Place{"dangling link", places.Path("dangling.log")},
        Place{"FIFO", places.Path("fifo.log")}, Place{"directory", places.Path("dir.log")}}) {
    SCOPED_TRACE(p.what);
    RecordingDisplay display;
    const JobResult r = RunJob(root.Path(), p.path, display, 30s);
    EXPECT_EQ(r.outcome, Outcome::Checked);
    EXPECT_EQ(r.state.FilesChecked, 2);
    EXPECT_EQ(r.state.BytesRead, 75000);
    // Every file read; the summary says the log was not written.
    EXPECT_EQ(display.Texts(DisplayStep::Notice),
              (std::vector<std::string>{"Disk checked.", "The log " + p.path + " could not be written."}));
  }
  EXPECT_EQ(testing::ReadFile(victim), "keep me\n");
  EXPECT_FALSE(Exists(places.Path("nowhere")));
  EXPECT_FALSE(Exists(places.Path("missing")));
  EXPECT_FALSE(Exists(readOnly.Path("ravide.log")));
  struct stat st {};
  ASSERT_EQ(::lstat(places.Path("fifo.log").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(places.Path("link.log").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

void SecondCheckBypassesPageCache() {
  ZODIZEDE_REQUIRE_LOOP();
  for (const auto type : {testing::ImageType::Ext4, testing::ImageType::Squashfs}) {
    const bool ext4 = type == testing::ImageType::Ext4;
    SCOPED_TRACE(ext4 ? "ext4" : "squashfs");
    ZODIZEDE_REQUIRE_PROGRAM(ext4 ? "mkfs.ext4" : "mksquashfs");
    TempDir source;
    testing::MakeTree(source.Path(), {{"a", 3 << 20}, {"d/b", 1 << 20}, {"d/c", 12345}});
    const std::uint64_t fileBytes = (3 << 20) + (1 << 20) + 12345;
    testing::LoopImage image(type, source.Path());
    TempDir logDir;
    const std::string logPath = logDir.Path("ravide.log");
    // The first check reads the device, as any read of a fresh mount does.
    RecordingDisplay first;
    std::uint64_t before = image.SectorsRead();
    const JobResult firstRun = RunJob(image.MountPoint(), logPath, first, 60s);
    EXPECT_EQ(firstRun.outcome, Outcome::Checked);
    EXPECT_EQ(firstRun.state.BytesRead, static_cast<std::int64_t>(fileBytes));
    EXPECT_GE((image.SectorsRead() - before) * 512, fileBytes);
    const std::string firstLog = testing::ReadFile(logPath);

    // Everything read again the plain way, which leaves it in the page
    // cache: a third plain read does not touch the device.
    for (const char* name : {"a", "d/b", "d/c"}) testing::ReadFile(image.Path(name));
    const std::uint64_t cached = image.SectorsRead();
    for (const char* name : {"a", "d/b", "d/c"}) testing::ReadFile(image.Path(name));
    ASSERT_LT((image.SectorsRead() - cached) * 512, fileBytes / 10)
        << "the files did not stay in the page cache";

    RecordingDisplay second;
    before = image.SectorsRead();
    const JobResult r = RunJob(image.MountPoint(), logPath, second, 60s);
    EXPECT_EQ(r.outcome, Outcome::Checked);
    EXPECT_EQ(r.state.BytesRead, static_cast<std::int64_t>(fileBytes));
    EXPECT_GE((image.SectorsRead() - before) * 512, fileBytes);
    // It starts from zero and replaces the log: the same tree, the same log.
    ASSERT_FALSE(second.Progress().empty());
    EXPECT_EQ(second.Progress().front().FilesChecked, 1);
    EXPECT_EQ(testing::ReadFile(logPath), firstLog);
  }
}

}  // namespace zodizede::faults
