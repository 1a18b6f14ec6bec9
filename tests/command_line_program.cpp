// A program that defines WinMain and checks what it was started with against the system's
// own record of its arguments (/proc/self/cmdline): ParamStr one by one, and the command
// line WinMain gets split back. It prints what differs and exits 1.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Forms.h"

namespace {

std::vector<AnsiString> SystemArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<AnsiString> arguments;
  std::size_t start = 0;
  for (std::size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
    arguments.push_back(all.substr(start, end - start));
  return arguments;
}

int Differ(const char* what, const AnsiString& got, const AnsiString& expected) {
  std::fprintf(stderr, "%s: got [%s], expected [%s]\n", what, got.c_str(), expected.c_str());
  return 1;
}

}  // namespace

int WinMain(void*, void*, char* commandLine, int) {
  const std::vector<AnsiString> system = SystemArguments();
  int failed = 0;
  if (ParamCount() + 1 != static_cast<int>(system.size()))
    failed = Differ("ParamCount", IntToStr(ParamCount()), IntToStr(static_cast<long long>(system.size()) - 1));
  for (int i = 0; i < static_cast<int>(system.size()); ++i)
    if (ParamStr(i) != system[static_cast<std::size_t>(i)])
      failed = Differ(("ParamStr(" + IntToStr(i) + ")").c_str(), ParamStr(i), system[static_cast<std::size_t>(i)]);
  const std::vector<AnsiString> split = SplitCommandLine(commandLine);
  const std::vector<AnsiString> after(system.begin() + 1, system.end());
  if (split != after) failed = Differ("the command line split", commandLine, QuoteCommandLine(after));
  if (!ParamStr(ParamCount() + 1).empty()) failed = Differ("past the last", ParamStr(ParamCount() + 1), "");
  if (!failed) std::printf("%d arguments as given: %s\n", ParamCount(), commandLine);
  return failed;
}
