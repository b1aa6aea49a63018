#include "window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "translations/translations.h"
#include "window/progressbar.h"

namespace zodizede::testing {

using namespace std::chrono_literals;

window::TForm1::Options Machine(const std::string& root) {
  window::TForm1::Options options;
  options.systemRoot.path = root;
  return options;
}

QMessageBox* VisibleBox(const char* name) {
  for (QWidget* widget : QApplication::allWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible() && box->objectName() == QLatin1String(name)) return box;
  }
  return nullptr;
}

QMessageBox* WaitForBox(const char* name, std::chrono::milliseconds timeout) {
  QMessageBox* found = nullptr;
  WaitUntil([&] { return (found = VisibleBox(name)) != nullptr; }, timeout);
  return found;
}

void ClickOk(QMessageBox* box) {
  QAbstractButton* ok = box->button(QMessageBox::Ok);
  ASSERT_NE(ok, nullptr);
  ok->click();
  // The box deletes itself on close.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return QTest::qWaitFor(condition, int(timeout.count()));
}

std::ostream& operator<<(std::ostream& out, const Notice& n) {
  return out << '"' << n.text.toStdString() << "\" icon " << int(n.icon);
}

const Notice kNoticeChecked{"Disk checked.", QMessageBox::Information};
const Notice kNoticeCheckedWrong{"Disk checked.", QMessageBox::Warning};
const Notice kNoticeErrors{"There were errors. See ravide.log for details.", QMessageBox::Warning};
const Notice kNoticeFailed{"Operation was not successfull.", QMessageBox::Warning};

std::vector<Notice> AnswerNotices(window::TForm1& form, const std::function<void(QMessageBox*)>& whileUp) {
  std::vector<Notice> notices;
  // A refused Check's notice stays up after the run has ended.
  while ((form.ScanRunning() || VisibleBox("Notice") != nullptr) && notices.size() < 5) {
    QMessageBox* box = nullptr;
    WaitUntil([&] { return (box = VisibleBox("Notice")) != nullptr || !form.ScanRunning(); }, 60s);
    if (box == nullptr) break;
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    notices.push_back({box->text(), box->icon()});
    if (whileUp) whileUp(box);
    ClickOk(box);
  }
  EXPECT_TRUE(WaitUntil([&] { return !form.ScanRunning(); }, 60s));
  return notices;
}

bool NoticeAnswerer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("Notice")) {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      if (texts.isEmpty()) firstShown = std::chrono::steady_clock::now();
      texts << box->text();
      QTimer::singleShot(0, box, [box] {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

namespace {

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void CloseNow(window::TForm1& form) {
  Say("closing");
  form.close();
  Say(form.isVisible() ? "visible" : "hidden");
}

}  // namespace

// argv: --close-child <when> <system root> <log path>.
int RunCloseChild(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string when = argv[2];
  const std::string logPath = argv[4];
  return window::RunMainWindow(Machine(argv[3]), [when, logPath](window::TForm1& form) {
    form.LogPath = logPath;
    form.cmdCheck->click();
    auto* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, &form, [&form, when, poll] {
      if (when == "quarter") {
        if (form.ProgressFile->value() != 25) return;
        poll->stop();
        QTimer::singleShot(300, &form, [&form] { CloseNow(form); });
        return;
      }
      const bool reading = form.Cell(1, 2) == QStringLiteral("1 file") && form.ProgressFile->value() > 0;
      if (!(when == "notice" ? VisibleBox("Notice") != nullptr : reading)) return;
      poll->stop();
      CloseNow(form);
    });
    poll->start(1);
  });
}

// argv: --language-child <volume> <log> <history>. Checks the volume and
// prints every notice of the check as it comes: its icon's number, its text
// and its details, then a line "--".
int RunNoticesChild(char** argv) {
  window::TForm1::Options options = Machine(argv[2]);
  options.historyPath = argv[4];
  const std::string logPath = argv[3];
  return window::RunMainWindow(options, [logPath](window::TForm1& form) {
    form.LogPath = logPath;
    form.cmdCheck->click();
    auto* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, &form, [&form] {
      if (QMessageBox* notice = VisibleBox("Notice")) {
        const QString shown = QString::number(int(notice->icon())) + QLatin1Char(' ') + notice->text() +
                              QLatin1Char('\n') + notice->detailedText() + QStringLiteral("\n--");
        Say(shown.toUtf8().constData());
        if (QAbstractButton* ok = notice->button(QMessageBox::Ok))
          ok->click();
        else
          notice->accept();
      } else if (!form.ScanRunning()) {
        form.close();
      }
    });
    poll->start(5);
  });
}

// argv: --language-child <system root>. Presses Check on a machine whose
// check fails at once, and prints what the window shows, one text a line:
// Check, the drive list's caption, the Read heading, the notice, its caption
// and its button (Qt's own text). With a log and a history after the root:
// RunNoticesChild.
int RunLanguageChild(int argc, char** argv) {
  if (argc == 5) return RunNoticesChild(argv);
  if (argc != 3) return 2;
  return window::RunMainWindow(Machine(argv[2]), [](window::TForm1& form) {
    form.cmdCheck->click();
    auto* poll = new QTimer(&form);
    QObject::connect(poll, &QTimer::timeout, &form, [&form, poll] {
      QMessageBox* notice = VisibleBox("Notice");
      if (notice == nullptr) return;
      poll->stop();
      const QString button = notice->buttons().isEmpty() ? QString() : notice->buttons().first()->text();
      for (const QString& text : {form.cmdCheck->text(), form.Label1->text(), form.Cell(0, 2), notice->text(),
                                  notice->windowTitle(), button})
        Say(text.toUtf8().constData());
      form.close();
    });
    poll->start(5);
  });
}

int WindowTestMain(int argc, char** argv) {
  // Offscreen, unless the suite runs them on another platform or screen
  // (ZODIZEDE_TEST_PLATFORM: "xcb" under Xvfb, "offscreen:configfile=..."
  // for a large screen at twice the scale).
  const char* platform = std::getenv("ZODIZEDE_TEST_PLATFORM");
  setenv("QT_QPA_PLATFORM", platform != nullptr ? platform : "offscreen", 1);
  // The window as the program shows it, with its translations; in English
  // whatever the machine's locale (the children and the programs the tests
  // start inherit it), except in the child that is given a locale.
  const bool languageChild = argc > 1 && std::strcmp(argv[1], kLanguageChildFlag) == 0;
  if (!languageChild) {
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "C.UTF-8", 1);
  }
  QApplication application(argc, argv);
  InstallTranslations();
  if (languageChild) return RunLanguageChild(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], kCloseChildFlag) == 0) return RunCloseChild(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

std::unique_ptr<Process> StartCloseChild(const std::string& when, const TestVolume& volume) {
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) throw std::runtime_error("no /proc/self/exe");
  return std::make_unique<Process>(
      std::vector<std::string>{self, kCloseChildFlag, when, volume.Root(), volume.LogPath()});
}

}  // namespace zodizede::testing
