// The program's arguments and the command line WinMain gets: quoting that splits back into
// the same arguments, and the arguments as main was given them.

#include <gtest/gtest.h>

#include <vector>

#include "CommandLine.h"

namespace {

struct QuoteCase {
  std::vector<AnsiString> arguments;
  AnsiString line;
};

TEST(CommandLine, QuotesWhatWouldSplitOrVanishAndSplitsItBack) {
  // Arguments holding spaces or tabs, and empty ones, are quoted; backslashes stay single unless
  // they come before a quote, written or closing, where each is doubled and a written quote
  // becomes \".
  const QuoteCase cases[] = {
      {{}, ""},
      {{"plain", "two"}, "plain two"},
      {{"with space"}, "\"with space\""},
      {{"tab\there"}, "\"tab\there\""},
      {{""}, "\"\""},
      {{"a", "", "b"}, "a \"\" b"},
      {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
      {{"a\"b"}, "a\\\"b"},
      {{"C:\\dir\\file"}, "C:\\dir\\file"},
      {{"C:\\my dir\\"}, "\"C:\\my dir\\\\\""},
      {{"back\\\"quote"}, "back\\\\\\\"quote"},
      {{"trail\\\\"}, "trail\\\\"},
      {{"\\\\ \"\\"}, "\"\\\\ \\\"\\\\\""},
      {{"a \\\""}, "\"a \\\\\\\"\""},
  };
  // Each case is checked both ways, so quoting and splitting must undo each other exactly.
  for (const QuoteCase& c : cases) {
    EXPECT_EQ(QuoteCommandLine(c.arguments), c.line);
    EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
  }
}

TEST(CommandLine, SplitsLinesWrittenByHand) {
  // Runs of spaces and tabs separate arguments, a quote may open in mid-word, backslashes before a
  // quote are halved, and a quote left open runs to the end of the line.
  const QuoteCase cases[] = {
      {{"a", "b"}, "  a \t b  "},
      {{"ab cd"}, "a\"b c\"d"},
      {{"a\\\\b"}, "a\\\\b"},
      {{"x\\"}, "x\\\\\""},
      {{"open to the end"}, "\"open to the end"},
  };
  for (const QuoteCase& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.line;
}

TEST(CommandLine, ParamStrGivesTheArgumentsAndEmptyOutsideThem) {
  const char* argv[] = {"/opt/my app/prog", "first arg", "", "x\"y"};
  SetParams(4, argv);
  // The count leaves out argument 0, the program path.
  EXPECT_EQ(ParamCount(), 3);
  const AnsiString expected[] = {"/opt/my app/prog", "first arg", "", "x\"y", "", ""};
  // Negative indexes and indexes past the last argument both give an empty string.
  for (int i = -1; i <= 4; ++i) EXPECT_EQ(ParamStr(i), i < 0 ? "" : expected[i]) << i;
  // A null list resets the arguments to none, after which even index 0 is empty.
  SetParams(0, nullptr);
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_EQ(ParamStr(0), "");
}

}  // namespace
