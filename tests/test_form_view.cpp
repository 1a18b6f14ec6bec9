// The parts of `mrvform view`: the form followed through its saves (the last good one kept,
// the problems of a read, the files it depends on), the banner of problems over the pixels,
// and the watch that sees saves in place and by rename.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Colors.h"
#include "Dialogs.h"
#include "FileWatch.h"
#include "FormView.h"
#include "ProblemBanner.h"

namespace fs = std::filesystem;

namespace {

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/form-view-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }

  AnsiString Path(const AnsiString& name) const { return (Dir / name).string(); }
  // As most editors save: a new file renamed over the old one.
  void Save(const AnsiString& name, const AnsiString& text) const {
    WriteFileAtomically(Path(name), text.data(), text.size());
  }
  void WriteInPlace(const AnsiString& name, const AnsiString& text) const { std::ofstream(Path(name)) << text; }

  fs::path Dir;
};

// A form whose panel fills it and names a picture file; line 8 holds the panel's caption.
std::vector<AnsiString> Formatted(const std::vector<TProblem>& problems) {
  std::vector<AnsiString> lines;
  for (const TProblem& problem : problems) lines.push_back(FormatProblem(problem));
  return lines;
}

AnsiString Form(const AnsiString& picture, const AnsiString& caption = "'Followed'") {
  return "object Viewed: TViewed\n"
         "  Caption = 'Viewed'\n"
         "  ClientHeight = 60\n"
         "  ClientWidth = 80\n"
         "  PixelsPerInch = 96\n"
         "  object Panel: TMurvane\n"
         "    Align = alClient\n"
         "    Caption = " +
         caption +
         "\n"
         "    Picture = '" +
         picture +
         "'\n"
         "    object Image1: TChart\n"
         "      Width = 20\n"
         "      Height = 10\n"
         "    end\n"
         "  end\n"
         "end\n";
}

TEST_F(Scratch, AViewKeepsItsLastGoodFormThroughASaveThatCannotBeReadAndHealsWithTheNext) {
  fs::copy_file(MRV_TEST_DATA "/bmpsuite/g/rgb24.bmp", Path("tile.bmp"));
  Save("form.dfm", Form(Path("tile.bmp")));
  TFormView view(Path("form.dfm"));
  ASSERT_TRUE(view.Reload());
  TForm* good = view.Form();
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(good->Caption(), "Viewed");
  EXPECT_TRUE(view.Problems().empty());
  EXPECT_EQ(view.Skipped(), std::vector<AnsiString>{"class TChart"});
  EXPECT_EQ(view.Files(), (std::vector<AnsiString>{Path("form.dfm"), Path("tile.bmp")}));

  Save("form.dfm", Form(Path("tile.bmp"), "'Followed"));
  EXPECT_FALSE(view.Reload());
  EXPECT_EQ(view.Form(), good);
  // What the check finds, less the class that the view draws as a placeholder.
  ASSERT_EQ(view.Problems().size(), 1u) << ::testing::PrintToString(Formatted(view.Problems()));
  EXPECT_EQ(FormatProblem(view.Problems()[0]), Path("form.dfm") + ":8:15: error: Unterminated string [syntax]");
  EXPECT_EQ(view.Files(), (std::vector<AnsiString>{Path("form.dfm"), Path("tile.bmp")}));

  Save("form.dfm", Form(Path("tile.bmp")));
  EXPECT_TRUE(view.Reload());
  EXPECT_TRUE(view.Problems().empty());

  fs::remove(Path("form.dfm"));
  EXPECT_FALSE(view.Reload());
  ASSERT_EQ(view.Problems().size(), 1u);
  EXPECT_EQ(view.Problems()[0].Code, TProblemCode::CannotRead);
}

// A read that fails tells what `mrvform check` finds, less what the reading skips (an unknown
// class, property or value), each where it stands and in the order met.
TEST_F(Scratch, AFailedReadHasTheErrorsOfTheCheckLessWhatTheReadingSkips) {
  const std::pair<const char*, std::vector<AnsiString>> cases[] = {
      {"object Viewed: TViewed\n"
       "  Caption = 'Viewed\n"
       "  object Image1: TChart\n"
       "    Hint = 'open\n"
       "  end\n"
       "end\n",
       {":2:13: error: Unterminated string [syntax]", ":4:12: error: Unterminated string [syntax]"}},
      {"object Viewed: TViewed\n"
       "  Colour = clRed\n"
       "  Color = clNoSuchColour\n"
       "  Caption = 'Viewed\n"
       "end\n",
       {":4:13: error: Unterminated string [syntax]"}},
      // Cut short: nothing after the value's name, no end.
      {"object Viewed: TViewed\n"
       "  Caption = \n",
       {":2:12: error: Value expected after '=' [syntax]",
        ":3:1: error: Viewed, begun at line 1, has no 'end' [syntax]"}},
  };
  for (const auto& [text, expected] : cases) {
    Save("form.dfm", text);
    TFormView view(Path("form.dfm"));
    EXPECT_FALSE(view.Reload()) << text;
    std::vector<AnsiString> found;
    for (const AnsiString& line : Formatted(view.Problems())) found.push_back(line.substr(Path("form.dfm").size()));
    EXPECT_EQ(found, expected) << text;
    std::vector<TProblem> checked = CheckForm(Path("form.dfm"));
    std::erase_if(checked, [](const TProblem& p) { return p.Code != TProblemCode::Syntax; });
    EXPECT_EQ(Formatted(checked), Formatted(view.Problems())) << text;
  }
}

// A picture file that is not there is a problem of the view, not a box on the screen: the
// panel's message, and the problem as `check` tells it, with its place. The view follows the
// file, at every place it was looked for, so that its arrival is a change.
TEST_F(Scratch, AMissingPictureIsAProblemOfTheViewAndAFileItFollows) {
  int boxes = 0;
  auto hook = MessageBoxHook;
  MessageBoxHook = [&](const AnsiString&, const AnsiString&, MessageKind) { ++boxes; };
  const struct {
    AnsiString picture;
    std::vector<AnsiString> lookedFor;
  } cases[] = {{Path("missing.bmp"), {Path("missing.bmp")}}, {"missing.bmp", {Path("missing.bmp"), "missing.bmp"}}};
  for (const auto& c : cases) {
    Save("form.dfm", Form(c.picture));
    TFormView view(Path("form.dfm"));
    EXPECT_TRUE(view.Reload());
    ASSERT_EQ(view.Problems().size(), 2u) << c.picture;
    EXPECT_NE(view.Problems()[0].Message.find(c.picture), AnsiString::npos) << view.Problems()[0].Message;
    EXPECT_EQ(view.Problems()[0].Message.find('\n'), AnsiString::npos);
    EXPECT_EQ(view.Problems()[0].Code, TProblemCode::Message);
    EXPECT_EQ(view.Problems()[1].Code, TProblemCode::MissingPicture);
    EXPECT_EQ(view.Problems()[1].Place.Line, 9);
    EXPECT_EQ(view.Problems()[1].Place.Column, 15);
    EXPECT_NE(view.Problems()[1].Message.find("Panel.Picture: the picture file " + c.picture + " does not exist"),
              AnsiString::npos)
        << view.Problems()[1].Message;
    std::vector<AnsiString> files{Path("form.dfm")};
    files.insert(files.end(), c.lookedFor.begin(), c.lookedFor.end());
    EXPECT_EQ(view.Files(), files);
    EXPECT_EQ(boxes, 0);
  }
  ShowMessage("after the view");
  EXPECT_EQ(boxes, 1);
  MessageBoxHook = hook;
}

TEST_F(Scratch, AViewPaintsItsFormAtTheSizeAskedForAndTheFaceColourBeforeAnyGoodRead) {
  Save("form.dfm", "object Viewed: TViewed\n  ClientHeight = 60\n  ClientWidth = 80\n  Broken = \n");
  TFormView view(Path("form.dfm"));
  EXPECT_FALSE(view.Reload());
  Surface bare = view.Paint(30, 20);
  EXPECT_EQ(bare, Surface(30, 20, ResolvePixel(clBtnFace)));

  Save("form.dfm", Form(Path("missing.bmp")));
  ASSERT_TRUE(view.Reload());
  const auto* panel = dynamic_cast<const TControl*>(view.Form()->FindComponent("Panel"));
  ASSERT_NE(panel, nullptr);
  Surface pixels = view.Paint(120, 90);
  EXPECT_EQ(pixels.Width(), 120);
  EXPECT_EQ(pixels.Height(), 90);
  EXPECT_EQ(panel->BoundsRect(), (TRect{0, 0, 120, 90}));
}

// --- the banner

constexpr std::uint32_t kUnder = 0x00336699;

TProblem Problem(const AnsiString& message) {
  return {{.Code = TProblemCode::InvalidValue, .Message = message, .Place = {.Line = 12, .Column = 3}}, "Form.dfm"};
}

// The rows from the top in the banner's colour at the left edge, which the margin keeps free
// of lettering.
int BannerRows(const Surface& pixels) {
  int rows = 0;
  while (rows < pixels.Height() && pixels.Pixel(0, rows) == ResolvePixel(clMaroon)) ++rows;
  return rows;
}

bool Lettered(const Surface& pixels, int rows) {
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < pixels.Width(); ++x)
      if (pixels.Pixel(x, y) == ResolvePixel(clWhite)) return true;
  return false;
}

Surface WithBanner(int width, const std::vector<TProblem>& problems, int pixelsPerInch = 96) {
  Surface pixels(width, 200, kUnder);
  DrawProblemBanner(pixels, problems, pixelsPerInch);
  return pixels;
}

TEST(ProblemBanner, ABandOfLetteredLinesOverTheTopLeavesThePixelsBelowIt) {
  const Surface one = WithBanner(400, {Problem("Unterminated string")});
  const int rows = BannerRows(one);
  ASSERT_GT(rows, 0);
  EXPECT_TRUE(Lettered(one, rows));
  for (int y = rows; y < one.Height(); ++y)
    for (int x = 0; x < one.Width(); ++x) ASSERT_EQ(one.Pixel(x, y), kUnder) << x << ", " << y;

  const Surface two = WithBanner(400, {Problem("one"), Problem("two")});
  const int rowHeight = BannerRows(two) - rows;
  EXPECT_GT(rowHeight, 0);
  // A line too long for the width goes on over more rows; a word longer than any row keeps one:
  // "Form.dfm:12:3:", "error:", "x" and "[bad-value]" one below the other.
  const TProblem longOne = Problem("a message of many words that does not fit into a narrow window at all");
  EXPECT_EQ(BannerRows(WithBanner(1000, {longOne})), rows);
  EXPECT_GE(BannerRows(WithBanner(120, {longOne})), rows + 2 * rowHeight);
  EXPECT_EQ(BannerRows(WithBanner(20, {Problem("x")})), rows + 3 * rowHeight);
  // Sized for the screen.
  EXPECT_GE(BannerRows(WithBanner(800, {Problem("one")}, 192)), 2 * rows - 2);

  EXPECT_EQ(WithBanner(400, {}), Surface(400, 200, kUnder));
}

// --- the watch

TEST_F(Scratch, TheWatchSeesSavesOfItsFilesInPlaceAndByRenameAndNothingElse) {
  fs::create_directory(Dir / "pictures");
  Save("form.dfm", "a");
  Save("pictures/tile.bmp", "b");
  TFileWatch watch;
  watch.Watch({Path("form.dfm"), Path("pictures/tile.bmp")});
  EXPECT_FALSE(watch.TakeChanges());
  Save("notes.txt", "c");
  EXPECT_FALSE(watch.TakeChanges());
  Save("form.dfm", "d");
  EXPECT_TRUE(watch.TakeChanges());
  EXPECT_FALSE(watch.TakeChanges());
  WriteInPlace("pictures/tile.bmp", "e");
  EXPECT_TRUE(watch.TakeChanges());
  fs::remove(Path("form.dfm"));
  EXPECT_TRUE(watch.TakeChanges());

  watch.Watch({Path("form.dfm")});
  WriteInPlace("pictures/tile.bmp", "f");
  EXPECT_FALSE(watch.TakeChanges());
  WriteInPlace("form.dfm", "g");
  EXPECT_TRUE(watch.TakeChanges());
}

// Each as an editor or a tool saves: whatever the steps, the watch sees them.
TEST_F(Scratch, TheWatchSeesEveryWayOfSaving) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"in place", [&] { WriteInPlace("form.dfm", "a"); }},
      {"by rename", [&] { Save("form.dfm", "b"); }},
      {"removed and made anew", [&] { fs::remove(Path("form.dfm")), WriteInPlace("form.dfm", "c"); }},
      {"moved away and written anew",
       [&] { fs::rename(Path("form.dfm"), Path("form.dfm~")), WriteInPlace("form.dfm", "d"); }},
      {"emptied, then written", [&] { std::ofstream(Path("form.dfm")).flush(); }},
  };
  Save("form.dfm", "-");
  TFileWatch watch;
  watch.Watch({Path("form.dfm")});
  for (const auto& [way, save] : ways) {
    save();
    EXPECT_TRUE(watch.TakeChanges()) << way;
    EXPECT_FALSE(watch.TakeChanges()) << way;
  }
}

// A folder on the way that is not there is waited for in the nearest one that is, and the
// watch follows it as it comes, goes, and comes anew.
TEST_F(Scratch, TheWatchFollowsAFileThroughFoldersThatComeAndGo) {
  TFileWatch watch;
  watch.Watch({Path("a/b/form.dfm")});
  EXPECT_FALSE(watch.TakeChanges());
  Save("elsewhere.dfm", "-");
  EXPECT_FALSE(watch.TakeChanges());
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"the first folder made", [&] { fs::create_directory(Dir / "a"); }},
      {"the second folder made", [&] { fs::create_directory(Dir / "a/b"); }},
      {"the file made", [&] { WriteInPlace("a/b/form.dfm", "1"); }},
      {"a save in place", [&] { WriteInPlace("a/b/form.dfm", "2"); }},
      {"its folder removed", [&] { fs::remove_all(Dir / "a/b"); }},
      {"the folder and the file made anew",
       [&] { fs::create_directory(Dir / "a/b"), WriteInPlace("a/b/form.dfm", "3"); }},
      {"a save by rename", [&] { Save("a/b/form.dfm", "4"); }},
      {"the folder renamed away", [&] { fs::rename(Dir / "a/b", Dir / "a/old"); }},
      {"a new folder made", [&] { fs::create_directory(Dir / "a/b"); }},
      {"the file made in it", [&] { WriteInPlace("a/b/form.dfm", "5"); }},
      {"both folders removed", [&] { fs::remove_all(Dir / "a"); }},
      {"both made anew with the file",
       [&] {
         fs::create_directories(Dir / "a/b");
         WriteInPlace("a/b/form.dfm", "6");
       }},
      {"a save in place after all that", [&] { WriteInPlace("a/b/form.dfm", "7"); }},
  };
  for (const auto& [step, make] : steps) {
    make();
    EXPECT_TRUE(watch.TakeChanges()) << step;
    EXPECT_FALSE(watch.TakeChanges()) << step;
  }
  // What went away with the old folder is no longer the file.
  WriteInPlace("a/old/form.dfm", "-");
  EXPECT_FALSE(watch.TakeChanges());
}

TEST_F(Scratch, TheWatchFollowsALinkToItsTargetAndToTheNextOneWhenItIsPointedAnew) {
  fs::create_directory(Dir / "real");
  Save("real/form.dfm", "a");
  Save("other.dfm", "b");
  fs::create_symlink("real/form.dfm", Dir / "link.dfm");
  TFileWatch watch;
  watch.Watch({Path("link.dfm")});
  WriteInPlace("real/form.dfm", "c");
  EXPECT_TRUE(watch.TakeChanges());
  Save("real/form.dfm", "d");
  EXPECT_TRUE(watch.TakeChanges());
  EXPECT_FALSE(watch.TakeChanges());

  fs::remove(Dir / "link.dfm");
  fs::create_symlink(Path("other.dfm"), Dir / "link.dfm");
  EXPECT_TRUE(watch.TakeChanges());
  WriteInPlace("other.dfm", "e");
  EXPECT_TRUE(watch.TakeChanges());
  WriteInPlace("real/form.dfm", "f");
  EXPECT_FALSE(watch.TakeChanges());
}

}  // namespace
