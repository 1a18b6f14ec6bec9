// The parts of `mrvform view`: the form followed through its saves (the last good one kept,
// the problems of a read, the files it depends on), the banner of problems over the pixels,
// and the watch that sees saves in place and by rename.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
         "    object Image1: TImage\n"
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
  EXPECT_EQ(view.Skipped(), std::vector<AnsiString>{"class TImage"});
  EXPECT_EQ(view.Files(), (std::vector<AnsiString>{Path("form.dfm"), Path("tile.bmp")}));

  Save("form.dfm", Form(Path("tile.bmp"), "'Followed"));
  EXPECT_FALSE(view.Reload());
  EXPECT_EQ(view.Form(), good);
  // What the check finds, less the class that the view draws as a placeholder.
  ASSERT_EQ(view.Problems().size(), 1u) << FormatProblem(view.Problems()[1]);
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

// A picture file that is not there is a problem of the view, not a box on the screen, and
// the view follows the file so that its arrival is a change.
TEST_F(Scratch, AMissingPictureIsAProblemOfTheViewAndAFileItFollows) {
  int boxes = 0;
  auto hook = MessageBoxHook;
  MessageBoxHook = [&](const AnsiString&, const AnsiString&, MessageKind) { ++boxes; };
  {
    Save("form.dfm", Form(Path("missing.bmp")));
    TFormView view(Path("form.dfm"));
    EXPECT_TRUE(view.Reload());
    ASSERT_EQ(view.Problems().size(), 1u);
    EXPECT_NE(view.Problems()[0].Message.find(Path("missing.bmp")), AnsiString::npos) << view.Problems()[0].Message;
    EXPECT_EQ(view.Problems()[0].Message.find('\n'), AnsiString::npos);
    EXPECT_EQ(view.Problems()[0].Code, TProblemCode::Message);
    EXPECT_EQ(view.Files(), (std::vector<AnsiString>{Path("form.dfm"), Path("missing.bmp")}));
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
  return {.File = "Form.dfm", .Line = 12, .Column = 3, .Message = message, .Code = TProblemCode::InvalidValue};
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
  EXPECT_THROW(watch.Watch({Path("nowhere/form.dfm")}), EFOpenError);
}

}  // namespace
