#pragma once
// A scratch directory per test, removed with everything in it; the host program run as a user
// runs it; audio files written for it.

#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>

class TempDir {
public:
  TempDir() {
    std::string pattern = "/tmp/evenlane-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    mPath = mkdtemp(buffer.data());
  }
  ~TempDir() { Remove(mPath); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return mPath + "/" + name; }
  // The names in the directory, hidden ones included.
  std::vector<std::string> Names() const { return NamesIn(mPath); }

  static std::vector<std::string> NamesIn(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
          names.push_back(entry->d_name);
      closedir(dir);
    }
    return names;
  }

  // Removes a file, or a directory with everything in it.
  static void Remove(const std::string& path) {
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
          Remove(path + "/" + name);
      }
      closedir(dir);
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }

private:
  std::string mPath;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline struct stat Stat(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

inline bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

#ifdef EVENLANE_VST3_MODULE
// The folder of a bundle that holds its binary, "/Contents/<processor>-linux/", as the build
// named it for the built module.
inline std::string BundleBinaryFolder() {
  const std::string built = EVENLANE_VST3_MODULE;
  const size_t contents = built.rfind("/Contents/");
  return contents == std::string::npos ? "" : built.substr(contents, built.rfind('/') + 1 - contents);
}
#endif

#ifdef EVENLANE_HOST
struct HostRun {
  int exitCode = -1; // -1 when a signal ended it, or still running at the deadline
  int signal = 0;    // the signal that ended it, if one did
  std::string out;
  std::string err;
  double cpuSeconds = 0.0; // user and system time of the whole run
  long peakKilobytes = 0;   // the most memory the program held (its peak resident set)
};

struct RunOptions {
  std::string cwd;              // the working directory, when not the test's own
  rlim_t fileSizeLimit = 0;     // when not 0, as ulimit -f sets it: a write past this many bytes raises SIGXFSZ
  bool noDisplay = false;       // run without an X display
  bool unprivileged = false;    // run as a user without root's powers (as nobody when the tests run as root),
                                // from a copy of the host open to all (see UnprivilegedHost); the test's
                                // directory must then be open to all
  int ignoredSignal = 0;        // when not 0, a signal the host is started to ignore, as nohup does SIGHUP
  std::string stdoutPath = {};  // where standard output goes, when not to HostRun::out
  std::string program = {};     // the host program run, when not the built one
  std::vector<int> closedDescriptors = {}; // standard descriptors it is started without, as `2>&-` starts it
  bool stdoutReaderGone = false; // standard output a pipe whose reader has gone, as `| head -c 1` leaves it
};

// The host an unprivileged user may run: a user without root's powers may not enter every folder
// the build lies in (a clone in root's home, mode 700), so a copy of the host program, with the
// VST3 bundle beside it where it looks by default, made once in a folder open to all.
inline const std::string& UnprivilegedHost() {
  static const TempDir dir;
  static const std::string copy = [] {
    const std::string module = EVENLANE_VST3_MODULE;
    const std::string bundle = module.substr(0, module.rfind("/Contents/"));
    std::filesystem::copy(bundle, dir.File(bundle.substr(bundle.rfind('/') + 1)),
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(EVENLANE_HOST, dir.File("evenlane-host"));
    EXPECT_EQ(chmod(dir.File("").c_str(), 0755), 0);
    return dir.File("evenlane-host");
  }();
  return copy;
}

// The host started in the background, its standard output and error going to files in dir.
inline pid_t StartHost(const TempDir& dir, std::vector<std::string> args, const RunOptions& options = {}) {
  const std::string outPath = dir.File(".stdout");
  const std::string errPath = dir.File(".stderr");
  args.insert(args.begin(), !options.program.empty() ? options.program
                            : options.unprivileged   ? UnprivilegedHost()
                                                     : std::string(EVENLANE_HOST));
  int pipeEnds[2] = {-1, -1};
  if (options.stdoutReaderGone) {
    EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
  }
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string& stdoutPath = options.stdoutPath.empty() ? outPath : options.stdoutPath;
    const int out = options.stdoutReaderGone ? pipeEnds[1] : open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    constexpr uid_t kNobody = 65534;
    if (options.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(125);
    if (options.ignoredSignal != 0)
      signal(options.ignoredSignal, SIG_IGN);
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0)
      _exit(126);
    if (options.noDisplay)
      unsetenv("DISPLAY");
    if (options.fileSizeLimit > 0) {
      const rlimit limit{options.fileSizeLimit, options.fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    for (int fd : options.closedDescriptors)
      close(fd);
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The reader goes before the host writes (its own ends close as it starts the program).
  for (int end : pipeEnds)
    if (end >= 0)
      close(end);
  return pid;
}

// Waits for a host started by StartHost to end; one still running after deadline is killed.
inline HostRun FinishHost(const TempDir& dir, pid_t pid,
                          std::chrono::steady_clock::duration deadline = std::chrono::hours(1)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  HostRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  run.peakKilobytes = usage.ru_maxrss;
  run.out = ReadWholeFile(dir.File(".stdout"));
  run.err = ReadWholeFile(dir.File(".stderr"));
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  unlink(dir.File(".stdout").c_str());
  unlink(dir.File(".stderr").c_str());
  return run;
}

// Waits until the host has made its temporary file beside each destination; false if one never came.
inline bool WaitForTemporaryFiles(const std::vector<std::string>& destinations) {
  const auto hasTemporary = [](const std::string& destination) {
    const size_t slash = destination.rfind('/');
    const std::string start = "." + destination.substr(slash + 1) + ".partial-";
    for (const std::string& name : TempDir::NamesIn(destination.substr(0, slash)))
      if (name.rfind(start, 0) == 0)
        return true;
    return false;
  };
  const auto allThere = [&] { return std::all_of(destinations.begin(), destinations.end(), hasTemporary); };
  for (int wait = 0; wait < 20000 && !allThere(); ++wait)
    usleep(1000);
  return allThere();
}

inline HostRun RunHost(const TempDir& dir, std::vector<std::string> args, const RunOptions& options = {}) {
  return FinishHost(dir, StartHost(dir, std::move(args), options));
}

#endif

using Channels = std::vector<std::vector<float>>;

inline void WriteWav(const std::string& path, const Channels& channels, int rate, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = static_cast<int>(channels.size());
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> interleaved;
  for (size_t f = 0; f < channels[0].size(); ++f)
    for (const auto& channel : channels)
      interleaved.push_back(channel[f]);
  sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(channels[0].size()));
  sf_close(file);
}
