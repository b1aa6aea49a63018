/*
 * Draws a check's progress as one line on the error stream, overwritten in place, and writes
 * notices and the paths of damaged files as ordinary lines. Draw and Due apply the same rate limit
 * through lastDraw_ and lineShown_, and ShowLine puts the text on the terminal. Other output here
 * calls ClearProgress first, since it would otherwise continue on the progress line. RunEnded
 * stops the clock that Seconds reads.
 */
#include "cli/terminaldisplay.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <QLocale>

#include "cli/say.h"
#include "log/scanlog.h"
#include "log/texts.h"
#include "scan/progress.h"
#include "scan/walk.h"
#include "text/escape.h"
#include "translations/texts.h"

namespace zodizede::cli {

namespace {

// At most five redraws a second, however often the scan reports.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

// Rounds to the nearest second before choosing the form, so 59.6 gives 1:00 and 3599.7 gives
// 1:00:00, not 60:00. Hours appear only from 3600 seconds on.
std::string ClockText(double seconds) {
  const auto total = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  return text;
}

// Asked again for each line drawn, so a resized window takes effect at once. The result is never
// 0: a stream that is no terminal, or one that reports no width, counts as 80 columns.
std::size_t TerminalColumns(std::FILE* stream) {
  winsize size{};
  if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

TerminalDisplay::TerminalDisplay(std::FILE* err, bool showProgress)
    : err_(err), showProgress_(showProgress), start_(Clock::now()) {}

namespace {

// The speed and the time left at this rate, as the progress lines say them.
std::pair<QString, QString> SpeedAndLeft(std::int64_t done, std::int64_t total, double seconds) {
  // No time passed means a rate of 0, not a division by zero.
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  const QString speed = QCoreApplication::translate("zodizede-check", "%1 MB/s")
                            .arg(QLocale().toString(rate / kMegabyte, 'f', 1));
  // No estimate until there is a second's worth of reading to go by.
  std::string left = "--:--";
  // The average since the start is projected onwards: 300 bytes of 1200 in 60 seconds is 5 a
  // second, so the 900 left take 180 seconds, shown as 3:00. An unknown total (0) keeps the
  // dashes.
  if (seconds >= 1 && rate > 0 && total > 0) {
    // More may have been read than the total says; the time left then stays at 0:00 and does not
    // turn negative.
    const std::int64_t remaining = total > done ? total - done : 0;
    left = ClockText(static_cast<double>(remaining) / rate);
  }
  return {speed, QString::fromStdString(left)};
}

}  // namespace

std::string TerminalDisplay::ProgressLine(int filePercent, int volumePercent, std::int64_t bytesDone,
                                          std::int32_t files, std::int32_t errors, double seconds,
                                          std::int64_t usedBytes) {
  const auto [speed, left] = SpeedAndLeft(bytesDone, usedBytes, seconds);
  const QLocale locale;
  // The percentages keep their width, so that the line does not jump.
  return Say(QCoreApplication::translate("zodizede-check", "file %1%  volume %2%  %3  %4  %5  %6  %7 left")
                 .arg(locale.toString(filePercent), 3)
                 .arg(locale.toString(volumePercent), 3)
                 .arg(Texts::Megabytes(bytesDone), Texts::Files(files),
                      QCoreApplication::translate("zodizede-check", "%Ln errors", nullptr, int(errors)),
                      speed, left));
}

std::string TerminalDisplay::SurfaceProgressLine(std::int64_t done, std::int64_t total,
                                                 std::int64_t unreadableRanges, double seconds) {
  const auto [speed, left] = SpeedAndLeft(done, total, seconds);
  // Integer division rounds down, so 999 of 1000 shows 99 and 100 appears only once done reaches
  // total.
  const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
  return Say(QCoreApplication::translate("zodizede-check", "surface %1%  %2 of %3  %4  %5  %6 left")
                 .arg(QLocale().toString(percent), 3)
                 .arg(Texts::Megabytes(done), Texts::Megabytes(total),
                      QCoreApplication::translate("zodizede-check", "%Ln unreadable ranges", nullptr,
                                                  int(unreadableRanges)),
                      speed, left));
}

const Phrasebook& TerminalDisplay::Book() const { return Texts::Book(); }

void TerminalDisplay::UpdateProgress(const ScanState& state) { Draw(state, false); }

void TerminalDisplay::Draw(const ScanState& state, bool force) {
  if (!showProgress_) return;
  const auto now = Clock::now();
  // With no line on the screen the interval does not count: the first line, and the one after a
  // ClearProgress, are drawn at once.
  if (!force && lineShown_ && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  const std::int64_t done = BytesDone(state);
  ShowLine(ProgressLine(state.FilePercent, VolumePercent(state), done, state.FilesChecked, state.ErrorCount,
                        Seconds(), state.UsedBytes));
}

// The same limit as in Draw, for a caller that builds its own line. True already counts as a draw,
// so the caller should follow it with ShowLine.
bool TerminalDisplay::Due() {
  if (!showProgress_) return false;
  const auto now = Clock::now();
  if (lineShown_ && now - lastDraw_ < kRedrawInterval) return false;
  lastDraw_ = now;
  return true;
}

void TerminalDisplay::ShowLine(std::string line) {
  // A line longer than the terminal would wrap, and \r would then redraw
  // only its last part.
  const std::size_t columns = TerminalColumns(err_);
  // The last column stays free: at 80 columns a line of 80 or more bytes is cut to 79.
  // TerminalColumns never gives 0, so the subtraction cannot wrap around.
  if (line.size() >= columns) line.resize(columns - 1);
  // The erase sequence comes after the text and removes what a longer previous line left to its
  // right.
  std::fprintf(err_, "\r%s\033[K", line.c_str());
  std::fflush(err_);
  lineShown_ = true;
}

void TerminalDisplay::ClearProgress() {
  if (!lineShown_) return;
  std::fputs("\r\033[K", err_);
  std::fflush(err_);
  lineShown_ = false;
}

void TerminalDisplay::ShowCurrentDirectory(const ScanState& state, const std::string& path) {
  (void)path;
  // The path has no place in the progress line; a new directory is only one more occasion to
  // redraw, under the same limit.
  Draw(state, false);
}

void TerminalDisplay::SetStatus(const Status& status) { (void)status; }

void TerminalDisplay::SetTitle(const std::string& text) { (void)text; }

void TerminalDisplay::ShowNotice(const EndNotice& notice) {
  // The summary's lines are the program's to write: it names the record
  // in its own way.
  if (notice.kind == Notice::Summary) return;
  ClearProgress();
  QString text;
  if (notice.kind == Notice::ReadErrors) {
    // Names the log this run really wrote, not the default file name, or
    // says why there is none.
    const std::string shownPath = EscapeControlCharacters(notice.logPath);
    if (!notice.logPath.empty() && notice.log == LogOpenResult::Opened) {
      text = Texts::Engine(kReadErrorsSeeLogFormat).replace(QStringLiteral("%s"), Arg(shownPath));
    } else {
      // Reached with no log path or with a log that was not opened. No path at all is reported as
      // Failed, whatever notice.log holds.
      text = Texts::Engine(kReadErrorsWithoutLogFormat)
                 .replace(QStringLiteral("%s"),
                          Arg(LogNotWrittenText(notice.logPath.empty() ? LogOpenResult::Failed : notice.log,
                                                shownPath, Texts::Book())));
      // Remembered only when a log was asked for and found in use, for LogInUseShown.
      logInUseShown_ = !notice.logPath.empty() && notice.log == LogOpenResult::InUse;
    }
  } else if (notice.kind == Notice::Unavailable) {
    // Why, then the failure as every display says it.
    std::fprintf(err_, "zodizede-check: %s\n", EscapeControlCharacters(notice.text).c_str());
    text = Texts::Engine(NoticeText(Notice::Failed));
  } else {
    text = Texts::Engine(NoticeText(notice.kind));
  }
  std::fprintf(err_, "%s\n", Say(text).c_str());
  std::fflush(err_);
}

void TerminalDisplay::ShowMounted(const std::string& device, const std::string& mountPoint) {
  ClearProgress();
  std::fprintf(err_, "zodizede-check: %s\n",
               Say(QCoreApplication::translate("zodizede-check", "mounted %1 at %2")
                       .arg(Arg(EscapeControlCharacters(device)), Arg(EscapeControlCharacters(mountPoint))))
                   .c_str());
  std::fflush(err_);
}

void TerminalDisplay::RunEnded() {
  ClearProgress();
  // From here on Seconds gives the same value however late it is asked.
  end_ = Clock::now();
  ended_ = true;
}

void TerminalDisplay::ReadFailed(const std::string& fullPath) {
  if (list_ == nullptr) return;
  // Both may be the same terminal.
  ClearProgress();
  const std::string line = EscapeControlCharacters(fullPath) + "\n";
  // Flushed line by line, so that a reader of the list sees each file as it is found and a full
  // disk or closed pipe shows at this write. Only the first failure is kept; EIO stands in when
  // errno says nothing, as 0 would mean success.
  if ((std::fwrite(line.data(), 1, line.size(), list_) != line.size() || std::fflush(list_) != 0) &&
      listError_ == 0)
    listError_ = errno != 0 ? errno : EIO;
}

double TerminalDisplay::Seconds() const {
  const auto end = ended_ ? end_ : Clock::now();
  return std::chrono::duration<double>(end - start_).count();
}

}  // namespace zodizede::cli
