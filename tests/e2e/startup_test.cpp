// Starts the real program with a temporary home folder and looks at it from outside.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <utility>

namespace {

// How long a start may take before a test gives up: far beyond a normal start, because the
// sanitizer build and a machine busy with other tests can be many times slower.
constexpr int kPatienceMs = 60000;
constexpr int kPatiencePolls = kPatienceMs / 100;

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(5000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The environment with every per-user folder inside `home`, so that the program touches none of the
// developer's own files (its data, its crash marker).
QProcessEnvironment homeIn(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.insert("XDG_DATA_HOME", home + "/.local/share");
  env.insert("XDG_CONFIG_HOME", home + "/.config");
  env.insert("XDG_CACHE_HOME", home + "/.cache");
  env.insert("XDG_STATE_HOME", home + "/.local/state");
  env.insert("XDG_RUNTIME_DIR", home); // private to the user, as the runtime folder must be
  return env;
}

struct Started {
  QTemporaryDir home;
  QProcess app;

  explicit Started(const QString& platform) {
    startIn(app, home.path(), platform);
    app.setProcessChannelMode(QProcess::ForwardedChannels);
  }
  static void startIn(QProcess& process, const QString& home, const QString& platform) {
    QProcessEnvironment env = homeIn(home);
    env.insert("QT_QPA_PLATFORM", platform);
    process.setProcessEnvironment(env);
    process.start(TAVELO_BINARY, {});
  }
  // Waits until start-up has got past claiming the data folder and opening the crash marker.
  bool waitUntilRunning() {
    if (!app.waitForStarted(5000))
      return false;
    for (int i = 0; i < kPatiencePolls && !markerOpened(); ++i)
      QThread::msleep(100);
    return markerOpened() && app.state() == QProcess::Running;
  }
  ~Started() {
    app.terminate();
    if (!app.waitForFinished(5000))
      app.kill();
  }
  // The crash marker is opened first thing at start-up, in the temporary cache folder.
  bool markerOpened() const { return QFile::exists(home.path() + "/.cache/Tavelo/crash-marker"); }
  bool anythingWritten() const {
    return QDir(home.path() + "/.local/share/Tavelo").exists() &&
           !QDir(home.path() + "/.local/share/Tavelo")
                .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot);
  }
};

// The id of the top-level window whose title is `title`, or an empty text.
QString findWindow(const QString& title) {
  const QString tree = run("xwininfo", {"-root", "-children"});
  static const QRegularExpression idPattern("^\\s*(0x[0-9a-f]+)",
                                            QRegularExpression::MultilineOption);
  auto it = idPattern.globalMatch(tree);
  while (it.hasNext()) {
    const QString id = it.next().captured(1);
    const QString name = run("xprop", {"-id", id, "_NET_WM_NAME"});
    if (name.contains("\"" + title + "\""))
      return id;
  }
  return {};
}

TEST(Startup, ShowsItsWindowOnADisplayAndWritesNothingUntilTheFirstChange) {
  if (qEnvironmentVariableIsEmpty("DISPLAY"))
    GTEST_SKIP() << "needs a display (the test command runs it under xvfb-run)";
  Started started("xcb");
  ASSERT_TRUE(started.app.waitForStarted(5000));
  const QString title = QString::fromUtf8("Tavelo — Personal Management");
  QString window;
  for (int i = 0; i < kPatiencePolls && window.isEmpty(); ++i) {
    QThread::msleep(100);
    window = findWindow(title);
  }
  ASSERT_FALSE(window.isEmpty()) << "no window titled " << title.toStdString();
  const QString info = run("xwininfo", {"-id", window});
  EXPECT_TRUE(info.contains("Width: 1200")) << info.toStdString();
  EXPECT_TRUE(info.contains("Height: 760")) << info.toStdString();
  EXPECT_EQ(started.app.state(), QProcess::Running);
  EXPECT_FALSE(started.anythingWritten());
  EXPECT_TRUE(run("xprop", {"-id", window, "_NET_WM_ICON"}).contains("_NET_WM_ICON(CARDINAL)"))
      << "the window has no icon";
}

// Answered with no display at all, and without touching the data.
TEST(Startup, AnswersVersionAndHelpWithoutAWindow) {
  QTemporaryDir home;
  for (const auto& [option, expected] :
       {std::pair{"--version", QString("Tavelo 2.3.1\n")},
        std::pair{"--help", home.path() + "/.local/share/Tavelo/tavelo.db"}}) {
    QProcess app;
    QProcessEnvironment env = homeIn(home.path());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", ":9999");
    app.setProcessEnvironment(env);
    app.start(TAVELO_BINARY, {option});
    ASSERT_TRUE(app.waitForFinished(kPatienceMs)) << option;
    EXPECT_EQ(app.exitCode(), 0) << option;
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    if (QString(option) == "--version")
      EXPECT_EQ(out, expected);
    else
      EXPECT_TRUE(out.contains(expected) && out.contains("--version")) << out.toStdString();
  }
  EXPECT_FALSE(QDir(home.path() + "/.local/share/Tavelo").exists());
}

TEST(Startup, RunsOffscreenWithoutADisplayAndWritesNothing) {
  Started started("offscreen");
  ASSERT_TRUE(started.app.waitForStarted(5000));
  started.waitUntilRunning();
  ASSERT_TRUE(started.markerOpened()) << "start-up never reached the temporary cache folder";
  EXPECT_FALSE(started.app.waitForFinished(1500)) << "the program ended by itself";
  EXPECT_EQ(started.app.state(), QProcess::Running);
  EXPECT_FALSE(started.anythingWritten());
}

// The start-up benchmark's mode: the first frame is painted, one line says when and how much
// memory is held, and the program ends by itself. A launcher's own start time is taken when given.
TEST(Startup, StartupReportPrintsTheFirstFrameAndExits) {
  static const QRegularExpression line(
      "^first frame ([0-9]+\\.[0-9]) ms after start, resident ([0-9]+\\.[0-9]) MB\n$");
  for (const char* launchedAt : {"", "0"}) {
    SCOPED_TRACE(launchedAt);
    QTemporaryDir home;
    QProcess app;
    QProcessEnvironment env = homeIn(home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (*launchedAt)
      env.insert("TAVELO_LAUNCHED_AT_NS", launchedAt); // the boot: long before this start
    app.setProcessEnvironment(env);
    app.start(TAVELO_BINARY, {"--startup-report"});
    ASSERT_TRUE(app.waitForFinished(20000)) << "it kept running after its first frame";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const QString out = QString::fromUtf8(app.readAllStandardOutput());
    const QRegularExpressionMatch m = line.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString();
    const double ms = m.captured(1).toDouble();
    EXPECT_GT(ms, 0);
    if (*launchedAt)
      EXPECT_GT(ms, 20000) << "the launcher's time (0: the clock's start) was not used";
    else
      EXPECT_LT(ms, 20000);
    EXPECT_GT(m.captured(2).toDouble(), 5) << "resident memory";
  }
}

TEST(Startup, SaysItCouldNotRunWhenThereIsNoDisplay) {
  QProcess app;
  QTemporaryDir home;
  QProcessEnvironment env = homeIn(home.path());
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("DISPLAY", ":9999");
  app.setProcessEnvironment(env);
  app.start(TAVELO_BINARY, {});
  ASSERT_TRUE(app.waitForFinished(kPatienceMs));
  EXPECT_NE(app.exitCode() + (app.exitStatus() == QProcess::CrashExit ? 1 : 0), 0);
  EXPECT_TRUE(QString::fromUtf8(app.readAllStandardError()).contains("Tavelo could not be run"));
}

// A second copy on the same data would overwrite the first one's records, so it hands over to
// the running copy and leaves.
TEST(Startup, ASecondCopyOnTheSameDataHandsOverToTheFirstAndExits) {
  Started first("offscreen");
  ASSERT_TRUE(first.waitUntilRunning());
  QProcess second;
  Started::startIn(second, first.home.path(), "offscreen");
  ASSERT_TRUE(second.waitForFinished(kPatienceMs)) << "the second copy kept running";
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
  EXPECT_EQ(first.app.state(), QProcess::Running);
  EXPECT_FALSE(first.anythingWritten());
}

TEST(Startup, ARunningCopyThatDoesNotAnswerIsReportedAndItsDataLeftAlone) {
  Started first("offscreen");
  ASSERT_TRUE(first.waitUntilRunning());
  ::kill(static_cast<pid_t>(first.app.processId()), SIGSTOP); // hung
  QProcess second;
  Started::startIn(second, first.home.path(), "offscreen");
  const bool finished = second.waitForFinished(15000);
  ::kill(static_cast<pid_t>(first.app.processId()), SIGCONT);
  ASSERT_TRUE(finished) << "the second copy kept running";
  EXPECT_NE(second.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError())
                  .contains("Tavelo is already running with this data"));
  EXPECT_FALSE(first.anythingWritten());
}

TEST(Startup, ACopyThatWasKilledDoesNotBlockTheNextStart) {
  Started first("offscreen");
  ASSERT_TRUE(first.waitUntilRunning());
  first.app.kill(); // SIGKILL: no clean-up runs, the socket file stays behind
  ASSERT_TRUE(first.app.waitForFinished(5000));
  QProcess next;
  Started::startIn(next, first.home.path(), "offscreen");
  ASSERT_TRUE(next.waitForStarted(5000));
  EXPECT_FALSE(next.waitForFinished(3000)) << next.readAllStandardError().toStdString();
  EXPECT_EQ(next.state(), QProcess::Running);
  next.terminate();
  if (!next.waitForFinished(5000))
    next.kill();
}

} // namespace
