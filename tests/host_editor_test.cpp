// evenlane-host editor end to end: pictures at the editor's pixel size, a dump of the controls
// after a play up to a moment, the errors, and the editor in a window on an X display.

#include "host_test_util.h"
#include "wait_until.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <regex>
#include <thread>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace {

constexpr int kRate = 48000;

// The PNG's size in pixels, or 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  const bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS;
  const std::pair<int, int> size = ok ? std::make_pair(cairo_image_surface_get_width(png), cairo_image_surface_get_height(png))
                                      : std::make_pair(0, 0);
  cairo_surface_destroy(png);
  return size;
}

// The "value" of the control with this tag in a dump.
double TagValue(const std::string& json, int tag) {
  const std::regex pattern("\"tag\": " + std::to_string(tag) + ", \"param\": null, \"value\": ([-0-9.e]+)");
  std::smatch match;
  if (!std::regex_search(json, match, pattern))
    return NAN;
  return std::stod(match[1]);
}

// One second of silence, then a loud tone.
void WriteSilenceThenTone(const std::string& path) {
  Channels channels(2, std::vector<float>(3 * kRate, 0.0f));
  for (int i = kRate; i < 3 * kRate; ++i)
    channels[0][i] = channels[1][i] = static_cast<float>(0.9 * std::sin(2.0 * M_PI * 441.0 * i / kRate));
  WriteWav(path, channels, kRate);
}

// The editor headless after a play long enough to act on meanwhile (a minute in blocks of one
// frame), started with args after "editor --play ..."; it returns once the temporary files lie
// beside the destinations, and says whether they came.
bool StartLongPlay(const TempDir& dir, std::vector<std::string> args, const std::vector<std::string>& destinations,
                   pid_t& pid) {
  WriteWav(dir.File("long.wav"), Channels(2, std::vector<float>(60 * kRate, 0.0f)), kRate);
  args.insert(args.begin(), {"editor", "--play", dir.File("long.wav"), "--block", "1"});
  pid = StartHost(dir, args, RunOptions{"", 0, true});
  return WaitForTemporaryFiles(destinations);
}

} // namespace

TEST(HostEditor, SnapshotHasTheEditorsPixelSize) {
  TempDir dir;
  struct Case {
    std::vector<std::string> options;
    std::pair<int, int> pixels;
  };
  const std::vector<Case> cases = {
      {{}, {972, 223}},
      {{"--scale", "2"}, {1944, 446}},
      {{"--aax"}, {972, 223}},
      {{"--aax", "--scale=2"}, {1944, 446}},
      {{"--preset", "LeadVox", "--scale", "1.5"}, {1458, 335}},
      {{"--scale", "0.15"}, {146, 33}},
      {{"--scale", "4"}, {3888, 892}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"editor", "--snapshot", dir.File("editor.png")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const HostRun run = RunHost(dir, args, RunOptions{"", 0, true});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PngSize(dir.File("editor.png")), c.pixels) << c.options.size();
    EXPECT_NE(run.out.find("wrote " + dir.File("editor.png")), std::string::npos) << run.out;
  }
}

TEST(HostEditor, DumpAfterAPlayShowsTheMetersOfTheLastBlockProcessed) {
  TempDir dir;
  WriteSilenceThenTone(dir.File("in.wav"));
  auto dumpAt = [&](const std::string& seconds) {
    const HostRun run = RunHost(dir, {"editor", "--preset", "DownComp", "--play", dir.File("in.wav"), "--at", seconds,
                                      "--dump-controls"},
                                RunOptions{"", 0, true});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  };
  // Sample 48000 starts the tone and lies in the block from 47616: the block before holds silence.
  const std::string silent = dumpAt(std::to_string(47615.5 / kRate));
  const std::string toneStarts = dumpAt(std::to_string(48000.5 / kRate));
  const std::string loud = dumpAt("2.5");
  EXPECT_EQ(TagValue(silent, 2), 0.0) << silent.substr(0, 600);
  EXPECT_GT(TagValue(toneStarts, 2), 0.0) << "the cut meter of set 1 after the first block of tone";
  EXPECT_GT(TagValue(loud, 2), TagValue(toneStarts, 2));
  // DownComp links both sets: the rows agree.
  EXPECT_EQ(TagValue(loud, 3), TagValue(loud, 2));
  EXPECT_EQ(dumpAt("2.5"), loud) << "the same play gives the same dump";

  EXPECT_NE(loud.find("\"width\": 972, \"height\": 223, \"scale\": 1"), std::string::npos);
  EXPECT_NE(loud.find("\"resizer\": {\"rect\": [956, 207, 971, 222]}"), std::string::npos);
  EXPECT_NE(loud.find("\"class\": \"IKnobControlRatio\", \"rect\": [312, 24, 365, 77], \"tag\": -1, \"param\": \"Ratio1\""),
            std::string::npos);
  EXPECT_NE(loud.find("\"text\": \"2.00 : 1\""), std::string::npos);
  EXPECT_NE(loud.find("\"options\": [\"Peak Link\", \"Ave Link\", \"Left/Right\", \"Mid/Side\"], \"selected\": 1"),
            std::string::npos);
  EXPECT_EQ(std::count(loud.begin(), loud.end(), '\n'), 45) << "size, resizer, 41 controls, the end of the list and of the object";
}

TEST(HostEditor, SettingsReachTheEditorWithoutAPlay) {
  TempDir dir;
  const HostRun run = RunHost(dir, {"editor", "--preset", "LeadVox", "--set", "Thresh1=-30", "--set", "Mode=Mid/Side",
                                    "--dump-controls"},
                              RunOptions{"", 0, true});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("\"param\": \"Thresh1\", \"value\": 0.25"), std::string::npos) << run.out.substr(0, 400);
  EXPECT_NE(run.out.find("\"text\": \"-30.0 dB\""), std::string::npos);
  EXPECT_NE(run.out.find("\"text\": \"3.00 : 1\""), std::string::npos) << "the preset's ratio";
  EXPECT_NE(run.out.find("\"selected\": 3"), std::string::npos) << "Mid/Side";
  // Nothing has played: the meters rest at their first frame.
  EXPECT_EQ(TagValue(run.out, 2), 0.0);
}

TEST(HostEditor, ADumpOnStandardOutputIsAllThatGoesThere) {
  TempDir dir;
  const HostRun toFile = RunHost(dir, {"editor", "--dump-controls", dir.File("c.json")}, RunOptions{"", 0, true});
  ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "wrote " + dir.File("c.json") + ": 41 controls\n");
  const HostRun run = RunHost(dir, {"editor", "--snapshot", dir.File("s.png"), "--dump-controls"}, RunOptions{"", 0, true});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, ReadWholeFile(dir.File("c.json")));
  EXPECT_EQ(run.err.rfind("wrote " + dir.File("s.png") + ": the editor, 972 x 223 points", 0), 0u) << run.err;
}

TEST(HostEditor, ErrorsAreOneLineAndLeaveNoFile) {
  TempDir dir;
  WriteWholeFile(dir.File("old.png"), "previous");
  WriteWholeFile(dir.File("text.wav"), "not audio");
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  std::vector<Case> cases = {
      {{"editor"}, 1, "no X display"},
      {{"editor", "--snapshot", dir.File("old.png"), "--play", dir.File("missing.wav")}, 1, "missing.wav"},
      {{"editor", "--snapshot", dir.File("old.png"), "--play", dir.File("text.wav")}, 1, "text.wav"},
      {{"editor", "--snapshot", dir.File("old.png"), "--set", "Nope=1"}, 1, "unknown parameter 'Nope'"},
      {{"editor", "--snapshot", dir.File("old.png"), "--preset", "Nope"}, 1, "unknown preset 'Nope'"},
      {{"editor", "--snapshot", dir.File("old.png"), "--at", "1"}, 2, "go with --play"},
      {{"editor", "--aax", "--snapshot", dir.File("old.png"), "--preset", "UpComp"}, 2, "with --aax"},
      {{"editor", "--snapshot", dir.File("old.png"), "--set", "Thresh1=-20", "--aax"}, 2, "with --aax"},
      {{"editor", "--aax", "--snapshot", dir.File("old.png"), "--state-in", dir.File("text.wav")}, 2, "with --aax"},
      {{"editor", "--aax", "--play", dir.File("text.wav"), "--automation", dir.File("auto.csv"), "--snapshot",
        dir.File("old.png")},
       2, "with --aax"},
      {{"editor", "--snapshot", dir.File("no/such/folder/e.png")}, 1, "e.png"},
  };
  // Scales the editor cannot be drawn at, and texts that are no number.
  for (const char* scale : {"0", "-1", "nan", "1e-300", "0.001", "0.149", "4.01", "1x"})
    cases.push_back({{"editor", "--snapshot", dir.File("old.png"), "--scale", scale}, 2,
                     "--scale takes pixels per point from 0.15 to 4, not '"});
  for (const Case& c : cases) {
    const HostRun run = RunHost(dir, c.args, RunOptions{"", 0, true});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.message << ": " << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(ReadWholeFile(dir.File("old.png")), "previous") << c.message;
  }
  EXPECT_EQ(dir.Names().size(), 2u) << "no temporary file is left";
}

TEST(HostEditor, NoFileItWritesIsOneItReadsOrWritesBesides) {
  TempDir dir;
  WriteSilenceThenTone(dir.File("in.wav"));
  WriteWav(dir.File("sc.wav"), Channels(1, std::vector<float>(1000, 0.5f)), kRate);
  WriteWholeFile(dir.File("auto.csv"), "0,Thresh1,-20\n");
  WriteWholeFile(dir.File("M.so"), ReadWholeFile(EVENLANE_VST3_MODULE));
  ASSERT_EQ(RunHost(dir, {"render", dir.File("in.wav"), dir.File("out.wav"), "--state-out", dir.File("s.state")}).exitCode, 0);
  const auto same = [&](const char* role, const char* name, const char* other) {
    return std::string(role) + " '" + dir.File(name) + "' is the same file as " + other + " '" + dir.File(name) + "'";
  };
  const struct {
    std::vector<std::string> args; // after "editor"
    std::string message;
  } cases[] = {
      {{"--play", dir.File("in.wav"), "--snapshot", dir.File("in.wav")}, same("--snapshot", "in.wav", "--play")},
      {{"--play", dir.File("in.wav"), "--dump-controls", dir.File("in.wav")}, same("--dump-controls", "in.wav", "--play")},
      {{"--play", dir.File("in.wav"), "--sidechain", dir.File("sc.wav"), "--snapshot", dir.File("sc.wav")},
       same("--snapshot", "sc.wav", "--sidechain")},
      {{"--play", dir.File("in.wav"), "--automation", dir.File("auto.csv"), "--dump-controls", dir.File("auto.csv")},
       same("--dump-controls", "auto.csv", "--automation")},
      {{"--state-in", dir.File("s.state"), "--snapshot", dir.File("s.state")}, same("--snapshot", "s.state", "--state-in")},
      {{"--module", dir.File("M.so"), "--snapshot", dir.File("M.so")}, same("--snapshot", "M.so", "--module")},
      {{"--snapshot", dir.File("new.png"), "--dump-controls", dir.File("new.png")},
       same("--dump-controls", "new.png", "--snapshot")},
  };
  std::vector<std::string> contents;
  const std::vector<std::string> names = dir.Names();
  for (const std::string& name : names)
    contents.push_back(ReadWholeFile(dir.File(name)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"editor"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HostRun run = RunHost(dir, args, RunOptions{"", 0, true});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "evenlane-host: " + c.message + "\n");
    ASSERT_EQ(dir.Names(), names);
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_TRUE(ReadWholeFile(dir.File(names[i])) == contents[i]) << names[i] << " changed";
  }
  // Files only read may be one: the input its own side-chain.
  const HostRun run = RunHost(dir, {"editor", "--play", dir.File("in.wav"), "--sidechain", dir.File("in.wav"),
                                    "--automation", dir.File("auto.csv"), "--dump-controls"},
                              RunOptions{"", 0, true});
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST(HostEditor, APictureAndADumpArePutInPlaceTogetherOrNotAtAll) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  WriteWholeFile(dir.File("old.png"), "previous");
  WriteWholeFile(dir.File("sub/old.json"), "previous");
  pid_t pid = -1;
  const bool started = StartLongPlay(dir, {"--snapshot", dir.File("old.png"), "--dump-controls", dir.File("sub/old.json")},
                                     {dir.File("old.png"), dir.File("sub/old.json")}, pid);
  if (started)
    TempDir::Remove(dir.File("sub")); // the dump's folder, with its temporary file
  const HostRun run = FinishHost(dir, pid);
  ASSERT_TRUE(started) << "the editor made no temporary files";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "evenlane-host: cannot write '" + dir.File("sub/old.json") + "': No such file or directory\n");
  EXPECT_TRUE(ReadWholeFile(dir.File("old.png")) == "previous") << "the picture was replaced";
  std::vector<std::string> names = dir.Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"long.wav", "old.png"}));
}

TEST(HostEditor, ThePictureGoesToTheFolderItsPathNamedAtTheStartWhereverThePathLeadsLater) {
  // --snapshot cur/o.png, cur a link to folder a switched to folder b while the editor plays.
  TempDir dir;
  ASSERT_EQ(mkdir(dir.File("a").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("b").c_str(), 0755), 0);
  ASSERT_EQ(symlink("a", dir.File("cur").c_str()), 0);
  pid_t pid = -1;
  const bool started = StartLongPlay(dir, {"--snapshot", dir.File("cur/o.png")}, {dir.File("cur/o.png")}, pid);
  if (started) {
    EXPECT_EQ(symlink("b", dir.File("next").c_str()), 0);
    EXPECT_EQ(rename(dir.File("next").c_str(), dir.File("cur").c_str()), 0);
  }
  const HostRun run = FinishHost(dir, pid);
  ASSERT_TRUE(started) << "the editor made no temporary file";
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(PngSize(dir.File("a/o.png")), std::make_pair(972, 223));
  EXPECT_EQ(TempDir::NamesIn(dir.File("a")), std::vector<std::string>{"o.png"});
  EXPECT_EQ(TempDir::NamesIn(dir.File("b")), std::vector<std::string>{});
}

// The editor command in a window on the X display, the input playing meanwhile.
class HostEditorWindow : public ::testing::Test {
protected:
  void SetUp() override {
    mDisplay = XOpenDisplay(nullptr);
    if (!mDisplay)
      GTEST_SKIP() << "no X display: this test needs one (make test runs the tests under Xvfb)";
    mPreviousErrorHandler = XSetErrorHandler(IgnoreXError);
  }
  // A window on the display that goes away between two of the test's requests (a host's, or another
  // program's) is an answer, not a reason to exit as Xlib's own handler does.
  static int IgnoreXError(Display*, XErrorEvent*) { return 0; }

  void TearDown() override {
    // A host the test did not see to its end is stopped.
    for (pid_t pid : mStarted) {
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
    if (mDisplay) {
      XCloseDisplay(mDisplay);
      XSetErrorHandler(mPreviousErrorHandler);
    }
  }

  pid_t Start(const std::vector<std::string>& args, const RunOptions& options = {}) {
    mStarted.push_back(StartHost(mDir, args, options));
    return mStarted.back();
  }

  // Generous: a loaded machine takes long to start the host and open the editor, never this long.
  static constexpr std::chrono::seconds kDeadline{60};

  std::vector<Window> Children(Window window) const {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    std::vector<Window> list;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &n) && children)
      list.assign(children, children + n);
    if (children)
      XFree(children);
    return list;
  }

  // The window's title; empty when it has none, or is gone.
  std::string Title(Window window) const {
    char* name = nullptr;
    const std::string title = XFetchName(mDisplay, window, &name) && name ? name : "";
    if (name)
      XFree(name);
    return title;
  }

  // The host's window, titled as the plug-in, once the editor has opened in it; 0 if it does not.
  Window EditorWindow() const {
    Window found = 0;
    waittest::RepeatUntil(
        [&] {
          for (Window window : Children(DefaultRootWindow(mDisplay)))
            if (Title(window) == "Evenlane")
              found = window;
          return found && !Children(found).empty();
        },
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }, kDeadline);
    return found;
  }

  // What a window manager sends when the user closes the window.
  void RequestClose(Window window) const {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    XFlush(mDisplay);
  }

  Display* mDisplay = nullptr;
  XErrorHandler mPreviousErrorHandler = nullptr;
  TempDir mDir;
  std::vector<pid_t> mStarted;
};

TEST_F(HostEditorWindow, AWindowGoneBetweenTwoLooksIsPassedOver) {
  const Window window = XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), 0, 0, 10, 10, 0, 0, 0);
  XStoreName(mDisplay, window, "Evenlane");
  XSync(mDisplay, False);
  ASSERT_EQ(Title(window), "Evenlane");
  XDestroyWindow(mDisplay, window);
  XSync(mDisplay, False);
  EXPECT_EQ(Title(window), "");
  EXPECT_TRUE(Children(window).empty());
}

TEST_F(HostEditorWindow, ShowsTheEditorUntilTheProgramIsStopped) {
  WriteSilenceThenTone(mDir.File("in.wav"));
  const pid_t pid = Start({"editor", "--preset", "LeadVox", "--play", mDir.File("in.wav")});
  // The host's window holds the editor at its size.
  const Window window = EditorWindow();
  ASSERT_NE(window, 0u) << "no window named Evenlane with the editor in it appeared";
  XWindowAttributes attributes = {};
  XGetWindowAttributes(mDisplay, window, &attributes);
  EXPECT_EQ(attributes.width, 972);
  EXPECT_EQ(attributes.height, 223);
  kill(pid, SIGTERM);
  const HostRun run = FinishHost(mDir, pid, kDeadline);
  EXPECT_EQ(run.exitCode, 0) << "a stop by signal closes cleanly: " << run.err;
}

TEST_F(HostEditorWindow, EveryStopClosesTheWindowAlikeSaveOneIgnoredFromTheStart) {
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(stop));
    const pid_t pid = Start({"editor"});
    ASSERT_NE(EditorWindow(), 0u);
    kill(pid, stop);
    const HostRun run = FinishHost(mDir, pid, kDeadline);
    EXPECT_EQ(run.exitCode, 0) << "closed as the user closes it; ended by signal " << run.signal << ": " << run.err;
  }
  // Started to ignore a stop, as nohup starts it ignoring SIGHUP: the stop leaves the window open.
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(std::string("ignoring ") + strsignal(stop));
    RunOptions ignoring;
    ignoring.ignoredSignal = stop;
    const pid_t pid = Start({"editor"}, ignoring);
    const Window window = EditorWindow();
    ASSERT_NE(window, 0u);
    kill(pid, stop);
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the window checks for a stop ten times a second
    siginfo_t info{};
    EXPECT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT), 0);
    EXPECT_EQ(info.si_pid, 0) << "the ignored stop closed the window";
    if (info.si_pid == 0)
      RequestClose(window);
    const HostRun run = FinishHost(mDir, pid, kDeadline);
    EXPECT_EQ(run.exitCode, 0) << run.err;
  }
}

TEST_F(HostEditorWindow, AStopClosesTheWindowWhateverStandardDescriptorsTheProgramWasStartedWithout) {
  // Without standard error, the X connection would take its descriptor and the note on the sound
  // device be written into it.
  WriteSilenceThenTone(mDir.File("in.wav"));
  const std::vector<int> closed[] = {{STDERR_FILENO}, {STDIN_FILENO, STDERR_FILENO},
                                     {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}};
  for (const std::vector<int>& descriptors : closed) {
    SCOPED_TRACE(::testing::PrintToString(descriptors));
    RunOptions options;
    options.closedDescriptors = descriptors;
    const pid_t pid = Start({"editor", "--play", mDir.File("in.wav")}, options);
    ASSERT_NE(EditorWindow(), 0u);
    kill(pid, SIGTERM);
    const HostRun run = FinishHost(mDir, pid, kDeadline);
    EXPECT_EQ(run.exitCode, 0) << "ended by signal " << run.signal;
  }
}

TEST_F(HostEditorWindow, AFailedPlayIsReportedAtOnceAndClosesTheWindow) {
  WriteWav(mDir.File("empty.wav"), Channels(2), kRate);
  // A tenth of a second of audio in a file whose header gives a fifth.
  WriteWav(mDir.File("cut.wav"), Channels(2, std::vector<float>(kRate / 5, 0.5f)), kRate);
  const std::string cut = ReadWholeFile(mDir.File("cut.wav"));
  WriteWholeFile(mDir.File("cut.wav"), cut.substr(0, cut.size() - kRate / 10 * 2 * sizeof(float)));
  // The file cut short is refused as it is opened, before the window.
  const struct {
    const char* file;
    int lines; // on standard error
  } cases[] = {{"empty.wav", 2}, {"cut.wav", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const HostRun run = FinishHost(mDir, Start({"editor", "--play", mDir.File(c.file)}), kDeadline);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string error = "evenlane-host: cannot read '" + mDir.File(c.file) + "': ";
    EXPECT_EQ(run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1, error.size()), error) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), c.lines) << "the note on the sound device, then the error";
  }
}

TEST_F(HostEditorWindow, ClosesAtOnceWhateverTheLengthOfABlock) {
  // At 1 Hz a block of 8192 frames lasts more than two hours.
  WriteWav(mDir.File("slow.wav"), Channels(2, std::vector<float>(20000, 0.5f)), 1);
  const pid_t pid = Start({"editor", "--play", mDir.File("slow.wav"), "--block", "8192"});
  const Window window = EditorWindow();
  ASSERT_NE(window, 0u);
  RequestClose(window);
  const auto asked = std::chrono::steady_clock::now();
  const HostRun run = FinishHost(mDir, pid, kDeadline);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 5.0)
      << "closing waits for no block to end (within 0.1 s on a machine that is not loaded)";
}

TEST_F(HostEditorWindow, AShortInputPlaysOverAndOverWithoutSpinning) {
  WriteSilenceThenTone(mDir.File("long.wav"));
  WriteWav(mDir.File("short.wav"), Channels(2, std::vector<float>(kRate / 10, 0.5f)), kRate);
  WriteWav(mDir.File("one.wav"), Channels(2, std::vector<float>(1, 0.5f)), kRate);
  // The host's time on the processor while it plays for a while: mostly opening the editor.
  auto cpuSeconds = [&](const std::string& input) {
    const pid_t pid = Start({"editor", "--play", mDir.File(input)});
    EXPECT_NE(EditorWindow(), 0u) << input;
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGTERM);
    const HostRun run = FinishHost(mDir, pid, kDeadline);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.cpuSeconds;
  };
  const double longInput = cpuSeconds("long.wav");
  // A spin takes the processor for all of the 3 s. One frame goes round 48000 times a second, in
  // as many process calls, which a sanitizer makes cost a quarter of it.
  const struct {
    const char* input;
    double allowance; // seconds more than the long input's
  } cases[] = {{"short.wav", 1.0}, {"one.wav", 1.5}};
  for (const auto& c : cases)
    EXPECT_LT(cpuSeconds(c.input), longInput + c.allowance) << "the loop over " << c.input << " spins";
}

TEST_F(HostEditorWindow, APlayGoesRoundTheFilesItOpenedWhateverIsPutInTheirPlace) {
  // Mono, a tenth of a second: it goes round several times while the test waits.
  const Channels tenth(1, std::vector<float>(kRate / 10, 0.5f));
  WriteWav(mDir.File("stereo.wav"), Channels(2, std::vector<float>(kRate / 10, 0.5f)), kRate);
  WriteWav(mDir.File("empty.wav"), Channels(1), kRate);
  WriteWholeFile(mDir.File("text.wav"), "not audio");
  const struct {
    const char* replaced; // in.wav or sc.wav
    const char* by;
  } cases[] = {{"in.wav", "stereo.wav"}, {"in.wav", "empty.wav"}, {"sc.wav", "stereo.wav"}, {"sc.wav", "text.wav"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.replaced) + " replaced by " + c.by);
    WriteWav(mDir.File("in.wav"), tenth, kRate);
    WriteWav(mDir.File("sc.wav"), tenth, kRate);
    const pid_t pid = Start({"editor", "--play", mDir.File("in.wav"), "--sidechain", mDir.File("sc.wav")});
    ASSERT_NE(EditorWindow(), 0u);
    // As `cp stereo.wav t; mv t in.wav` does it.
    WriteWholeFile(mDir.File("t"), ReadWholeFile(mDir.File(c.by)));
    ASSERT_EQ(rename(mDir.File("t").c_str(), mDir.File(c.replaced).c_str()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, SIGTERM);
    const HostRun run = FinishHost(mDir, pid, kDeadline);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << "only the note on the sound device: " << run.err;
  }
}

TEST_F(HostEditorWindow, APlayThatLoopsHoldsItsAutomationOnce) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's own memory hides the host's";
#endif
  // 32 MiB of rows, 4 million points (96 MiB), played over a tenth of a second again and again.
  constexpr size_t kFileBytes = 32 << 20;
  constexpr size_t kRowBytes = 8;
  std::string rows;
  rows.reserve(kFileBytes);
  while (rows.size() < kFileBytes)
    rows += "0,OCL,1\n";
  WriteWholeFile(mDir.File("dense.csv"), rows);
  rows = std::string();
  WriteWav(mDir.File("short.wav"), Channels(2, std::vector<float>(kRate / 10, 0.5f)), kRate);
  auto peakKilobytes = [&](const std::vector<std::string>& automation) {
    std::vector<std::string> args = {"editor", "--play", mDir.File("short.wav")};
    args.insert(args.end(), automation.begin(), automation.end());
    const pid_t pid = Start(args);
    EXPECT_NE(EditorWindow(), 0u);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(pid, SIGTERM);
    const HostRun run = FinishHost(mDir, pid, kDeadline);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.peakKilobytes;
  };
  const long without = peakKilobytes({});
  const long with = peakKilobytes({"--automation", mDir.File("dense.csv")});
  // Its text and its points once, as they are resolved, and a margin for the rest.
  constexpr long kAutomationKilobytes = (kFileBytes + kFileBytes / kRowBytes * 24) >> 10;
  EXPECT_LT(with - without, kAutomationKilobytes + (32 << 10));
}
