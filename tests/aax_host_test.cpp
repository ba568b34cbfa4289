// evenlane-host aax-describe end to end: the program registers the built AAX module as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace
{
// Outcome of one host run; exitCode stays -1 when the pipe cannot be opened or the child does not
// exit normally.
struct HostRun
{
  int exitCode = -1;
  std::string output; // stdout and stderr together
};

// Runs the program named by EVENLANE_HOST with the aax-describe command. The arguments are pasted
// unquoted into a shell command line, and 2>&1 merges error output into the captured text so that
// messages from both streams can be matched.
HostRun RunAaxDescribe(const std::string& arguments)
{
  const std::string command = std::string(EVENLANE_HOST) + " aax-describe " + arguments + " 2>&1";
  HostRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe)
    return run;
  char buffer[4096];
  size_t n = 0;
  // fread returns 0 once the child closes its output; the buffer size only bounds each chunk
  // appended.
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
    run.output.append(buffer, n);
  // pclose waits for the child. A child ended by a signal fails WIFEXITED and maps to -1, so a
  // crash never reads as exit code 0.
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Each fragment must occur somewhere in the output, but their order is not checked. The embedded
// newlines tie a fragment to line ends.
void ExpectDescribedAndAlive(const HostRun& run)
{
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* text :
       {"registration: succeeded (0)\n", "effect \"com.Quillfern.aax.Evenlane\"\n  names: \"Evenlane\", \"Evenlane\"\n",
        "  component 2\n", "       13 native plug-in ID          'IEF2' (0x49454632)\n",
        "  callback 0: creates the parameters object\n  callback 1: creates the GUI object\n",
        "package names: \"Evenlane\", \"Evenlane\"\nmanufacturer name: \"Qfrn\"\npackage version: 0x00010003\n"
        "assertion reports: none\n",
        "instance of component 1: 1 in + side-chain, 1 out at 48000 Hz, latency 590 samples;",
        "instance of component 2: 2 in + side-chain, 2 out at 48000 Hz, latency 590 samples;",
        "output peak 0.5000, all samples finite\n", "instances released; module can be unloaded\n"})
    EXPECT_NE(run.output.find(text), std::string::npos) << "missing: " << text << "\nin:\n" << run.output;
}
} // namespace

TEST(AaxHost, DescribesTheModuleBuiltBesideIt)
{
  ExpectDescribedAndAlive(RunAaxDescribe(""));
}

TEST(AaxHost, TakesTheModuleOrItsBundleFromTheCommandLine)
{
  const std::string module = EVENLANE_AAX_MODULE;
  ExpectDescribedAndAlive(RunAaxDescribe("--module " + module));
  // Cuts the module path at its first "/Contents/" to get the bundle directory. If the path has no
  // such part, find gives npos, substr keeps the whole path, and the second run repeats the first.
  const std::string bundle = module.substr(0, module.find("/Contents/"));
  ExpectDescribedAndAlive(RunAaxDescribe("--module " + bundle));
}

TEST(AaxHost, RefusesWhatIsNoAaxModuleInOneLine)
{
  const HostRun missing = RunAaxDescribe("--module /nonexistent/Evenlane.so");
  EXPECT_EQ(missing.exitCode, 1);
  // rfind starting at position 0 can only match at the start, so this checks that the output
  // begins with the message.
  EXPECT_EQ(missing.output.rfind("evenlane-host: cannot load the module '/nonexistent/Evenlane.so': ", 0), 0u)
    << missing.output;
  // The only newline is the last character, so the refusal is exactly one line.
  EXPECT_EQ(missing.output.find('\n'), missing.output.size() - 1) << missing.output;

  // A shared object that loads, but exports none of the entry points.
  const HostRun foreign = RunAaxDescribe(std::string("--module ") + NOT_A_PLUGIN_PATH);
  EXPECT_EQ(foreign.exitCode, 1);
  EXPECT_NE(foreign.output.find("it is not an AAX module: it does not export ACFRegisterPlugin"), std::string::npos)
    << foreign.output;

  // An unknown option exits with 2, apart from the 1 used when a module cannot be used.
  const HostRun usage = RunAaxDescribe("--bogus");
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.output.find("unexpected argument '--bogus'"), std::string::npos) << usage.output;
}
