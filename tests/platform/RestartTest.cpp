// Starting ourselves again. The test program re-executes itself with TW_EXEC_PROBE set; the probe
// below then reports, from inside the new process, what it inherited, and ends it before any test
// runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TempFolder.h"
#include "platform/Platform.h"

namespace {

constexpr int kProbeExit = 42;

// Our arguments after the program name, separated by spaces.
std::string OwnArgumentsAfterName() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string argument, joined;
  std::getline(in, argument, '\0');
  while (std::getline(in, argument, '\0')) joined += (joined.empty() ? "" : " ") + argument;
  return joined;
}

// In the re-executed program (found by the environment it inherited): writes its working
// directory, whether the descriptor named by TW_EXEC_PROBE_FD is still open and its arguments, then
// exits.
const bool ProbeInstalled = [] {
  const char* report = std::getenv("TW_EXEC_PROBE");
  if (!report) return true;
  // Asked before the report file is opened, which could reuse the descriptor's number.
  const bool inheritedOpen = fcntl(std::atoi(std::getenv("TW_EXEC_PROBE_FD")), F_GETFD) != -1;
  char cwd[4096] = {};
  std::ofstream(report) << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n"
                        << (inheritedOpen ? "open" : "closed") << "\n"
                        << OwnArgumentsAfterName() << "\n"
                        << std::ifstream("/proc/self/comm").rdbuf();
  _exit(kProbeExit);
}();

TEST(Restart, RequestIsRecordedAndSelfStartNeedsTheDesktop) {
  ASSERT_TRUE(ProbeInstalled);
  ASSERT_FALSE(PlatformDesktopEnabled());
  EXPECT_FALSE(PlatformRestartRequested());
  PlatformRequestRestart();
  EXPECT_TRUE(PlatformRestartRequested());
  // With desktop actions off (tests, the simulator) the process is never replaced.
  EXPECT_FALSE(PlatformExecSelf());
}

TEST(Restart, ExecSelfStartsOurExecutableInTheSameFolderAndEnvironmentWithoutOurFiles) {
  const TempFolder folder;
  const std::string report = (folder.Path() / "report.txt").string();
  const int openFile = open("/dev/null", O_RDONLY);  // no close-on-exec of its own
  ASSERT_GE(openFile, 3);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TW_EXEC_PROBE", report.c_str(), 1);
    setenv("TW_EXEC_PROBE_FD", std::to_string(openFile).c_str(), 1);
    if (chdir(folder.Path().c_str()) != 0) _exit(2);
    PlatformEnableDesktop(true);
    PlatformExecSelf({"--windowed"});
    _exit(3);  // only reached when the start failed
  }
  close(openFile);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), kProbeExit) << "3: PlatformExecSelf returned";
  std::ifstream in(report);
  std::string cwd, inherited, arguments, name, ownName;
  std::getline(in, cwd);
  std::getline(in, inherited);
  std::getline(in, arguments);
  std::getline(in, name);
  std::getline(std::ifstream("/proc/self/comm"), ownName);
  EXPECT_EQ(std::filesystem::path(cwd), std::filesystem::canonical(folder.Path()));
  EXPECT_EQ(inherited, "closed");
  EXPECT_EQ(arguments, "--windowed") << "the given arguments only, not ours";
  EXPECT_EQ(name, ownName) << "the new run is named after our executable";
}

}  // namespace
