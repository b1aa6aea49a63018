// Window test support: waiting for and answering the window's boxes, a
// window pointed at a fake machine, and the whole window program as a child
// process closed in the middle of a check. Used by tests/window,
// tests/faults and bench/window_check.cpp.
#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support.h"
#include "window/mainwindow.h"

namespace zodizede::testing {

// The window's options for a machine tree at `root` (machine.h, fixtures).
window::TForm1::Options Machine(const std::string& root);

// The visible message box with this object name ("Notice", "AboutBox"), or
// nullptr. Processes events until one shows or the time is up.
QMessageBox* WaitForBox(const char* name, std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Any visible box with this name right now.
QMessageBox* VisibleBox(const char* name);
// Presses the box's OK button.
void ClickOk(QMessageBox* box);

// Processes events until condition() holds; false on timeout.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A notice as the person saw it.
struct Notice {
  QString text;
  QMessageBox::Icon icon;
  bool operator==(const Notice&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Notice& n);

extern const Notice kNoticeChecked;       // "Disk checked.", nothing wrong
extern const Notice kNoticeCheckedWrong;  // "Disk checked.", with something wrong: a warning
extern const Notice kNoticeErrors;        // "There were errors. See ravide.log for details."
extern const Notice kNoticeFailed;        // "Operation was not successfull."

// Answers every notice until the run has ended and returns them in order,
// each checked to be the non-modal "Info" box. whileUp runs while each
// notice is shown.
std::vector<Notice> AnswerNotices(window::TForm1& form,
                                  const std::function<void(QMessageBox*)>& whileUp = {});

// Answers every notice of the application as soon as it shows, as a person
// pressing OK at once would, without the caller waiting for it (install it
// with QApplication::installEventFilter).
class NoticeAnswerer : public QObject {
 public:
  using QObject::QObject;
  QStringList texts;
  std::chrono::steady_clock::time_point firstShown{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The whole window program, closed during a check. A test binary whose
// main() passes "--close-child" arguments to RunCloseChild starts itself as
// the child with StartCloseChild. The child presses Check, prints
// "closing", closes the window once `when` is reached, then prints "hidden"
// or "visible" for what the close left on the screen:
//   reading  the first file is being read (a block of it shown)
//   quarter  the file bar shows 25%, plus 300 ms for the next read to get stuck
//   notice   a notice is up
inline constexpr const char* kCloseChildFlag = "--close-child";
int RunCloseChild(int argc, char** argv);

// The whole window program under the locale of its environment: a test
// starts its own binary with this flag and a machine root; the child checks
// (failing at once) and prints Check's text, the drive list's caption, the
// Read heading, the notice and its caption, one a line.
inline constexpr const char* kLanguageChildFlag = "--language-child";

// Takes the place of the desktop's browser for an address scheme:
//   QDesktopServices::setUrlHandler(scheme, &catcher, "open");
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

// main() of a window test binary: the offscreen platform, a QApplication,
// then either the close child or the tests.
int WindowTestMain(int argc, char** argv);
std::unique_ptr<Process> StartCloseChild(const std::string& when, const TestVolume& volume);

}  // namespace zodizede::testing
