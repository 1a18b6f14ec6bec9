// Forms scaled, as their description is read, from the density it was laid out for to the
// screen's: the demo at 96 (untouched: the README's picture) and at 192 (twice every bound and
// font, frames of one pixel, tiles of their own size from their phase), a small layout at 144
// (neighbours still meet, halves round away from zero, fonts from parents, alignment), and
// Scaled off; a loaded form laid out again at another density, as on a change of scale.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "DemoForm.h"
#include "Png.h"
#include "SamePixels.h"
#include "Screen.h"
#include "StdCtrls.h"
#include "Streaming.h"

namespace {

std::span<const std::uint8_t> Bytes(const AnsiString& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::unique_ptr<TForm1> DemoAt(int pixelsPerInch) {
  Screen->SetPixelsPerInch(pixelsPerInch);
  return std::make_unique<TForm1>(nullptr);
}

std::unique_ptr<TForm> FormAt(int pixelsPerInch, const AnsiString& description) {
  Screen->SetPixelsPerInch(pixelsPerInch);
  return TForm::CreateFromDescription(Bytes(description));
}

TControl& Control(const TForm& form, const char* name) {
  auto* c = dynamic_cast<TControl*>(form.FindComponent(name));
  if (!c) throw Exception(AnsiString("no control ") + name);
  return *c;
}

TPoint WindowOrigin(const TControl& control) {
  TPoint p;
  for (const TControl* c = &control; c->Parent(); c = c->Parent()) p = {p.X + c->Left(), p.Y + c->Top()};
  return p;
}

bool InsideAChild(const TWinControl& panel, int x, int y) {
  for (int i = 0; i < panel.ControlCount(); ++i)
    if (panel.Controls(i)->BoundsRect().Contains(x, y)) return true;
  return false;
}

// What a panel without a caption shows at (x, y) of its client: its raised ring of one pixel,
// else the picture tiled at its own size from the phase the panel's position gives (the grid
// two pixels up and left of it), with the key colour showing the face.
std::uint32_t UncaptionedPanelAt(const TMurvane& panel, int x, int y) {
  const int w = panel.ClientWidth(), h = panel.ClientHeight();
  if (x == w - 1) return 0x808080;
  if (x == 0 || y == 0) return 0xFFFFFF;
  if (y == h - 1) return 0x808080;
  const Surface& picture = panel.Bitmap()->DrawSurface();
  const int pw = picture.Width(), ph = picture.Height();
  auto phase = [](int position, int size) { return (position % size + size) % size; };
  const std::uint32_t p = picture.Pixel((x + 2 + phase(panel.Left(), pw)) % pw, (y + 2 + phase(panel.Top(), ph)) % ph);
  if (panel.TransparentColor() != clNone && p == ResolvePixel(panel.TransparentColor()))
    return ResolvePixel(panel.Color());
  return p;
}

// Neighbours that meet edge to edge, at odd places and sizes, one of them left of its parent;
// an aligned band; fonts of their own and fonts from the parent.
const AnsiString kLayout =
    "object Layout: TForm\n"
    "  ClientWidth = 101\n  ClientHeight = 61\n  Font.Height = -11\n"
    "  PixelsPerInch = 96\n  TextHeight = 13\n"
    "  object Band: TMurvane\n    Left = 0\n    Top = 0\n    Width = 101\n    Height = 21\n"
    "    Align = alTop\n    Font.Height = -13\n  end\n"
    "  object Row1: TMurvane\n    Left = -5\n    Top = 21\n    Width = 12\n    Height = 9\n  end\n"
    "  object Row2: TMurvane\n    Left = 7\n    Top = 21\n    Width = 11\n    Height = 9\n  end\n"
    "  object Row3: TMurvane\n    Left = 18\n    Top = 21\n    Width = 13\n    Height = 9\n"
    "    object Inner: TLabel\n      Left = 1\n      Top = 1\n      Width = 3\n      Height = 3\n"
    "      AutoSize = False\n      Caption = 'Inner text'\n    end\n  end\n"
    "  object Below: TMurvane\n    Left = 7\n    Top = 30\n    Width = 11\n    Height = 7\n    Font.Height = 15\n  "
    "end\n"
    "end\n";

AnsiString WithScaledOff(const AnsiString& description) {
  AnsiString text = description;
  text.insert(text.find("  PixelsPerInch"), "  Scaled = False\n");
  return text;
}

const char* const kLayoutControls[] = {"Band", "Row1", "Row2", "Row3", "Inner", "Below"};

}  // namespace

TEST(DemoScaling, AtTheClassicDensityTheWindowIsTheReadmePicture) {
  auto form = DemoAt(96);
  EXPECT_EQ(form->PixelsPerInch(), 96);
  const Surface pixels = form->Render();
  if (!(pixels == ReadPng(MRV_SOURCE_DIR "/docs/MrvDemo.png"))) {
    WritePng(pixels, "demo_96_actual.png");
    ADD_FAILURE() << "the window differs from docs/MrvDemo.png (see demo_96_actual.png); "
                     "`make readme-picture` after a change meant to show";
  }
}

TEST(DemoScaling, AtTwiceTheDensityEveryBoundAndFontIsTwiceAndReadsBackAsStored) {
  auto stored = DemoAt(96);
  auto scaled = DemoAt(192);
  EXPECT_EQ(scaled->ClientWidth(), 840);
  EXPECT_EQ(scaled->ClientHeight(), 530);
  EXPECT_EQ(scaled->Left(), 270) << "the window keeps its place on the screen";
  EXPECT_EQ(scaled->Top(), 104);
  EXPECT_EQ(scaled->PixelsPerInch(), 192);
  EXPECT_EQ(scaled->TextHeight(), 26);
  EXPECT_EQ(scaled->Font()->Height(), -22);
  ASSERT_EQ(scaled->ComponentCount(), stored->ComponentCount());
  for (int i = 0; i < stored->ComponentCount(); ++i) {
    auto& was = dynamic_cast<TControl&>(*stored->Components(i));
    auto& is = dynamic_cast<TControl&>(*scaled->Components(i));
    SCOPED_TRACE(is.Name());
    const TRect b = was.BoundsRect();
    // A label takes the height of its lines in the font it grew to, not twice its own.
    const int bottom = dynamic_cast<TLabel*>(&is) ? is.BoundsRect().Bottom : 2 * b.Bottom;
    EXPECT_EQ(is.BoundsRect(), (TRect{2 * b.Left, 2 * b.Top, 2 * b.Right, bottom}));
    EXPECT_EQ(is.Font()->Height(), 2 * was.Font()->Height());
    if (auto* panel = dynamic_cast<TMurvane*>(&is)) {
      EXPECT_EQ(panel->BevelWidth(), 1);
      EXPECT_EQ(panel->BorderWidth(), 0);
      EXPECT_EQ(panel->Bitmap()->Width(), dynamic_cast<TMurvane&>(was).Bitmap()->Width());
    }
  }
  // Written at 192 and read at 96, the window is its description again (read as a plain
  // form, the class TForm1 being the program's, not registered).
  const AnsiString written = WriteComponentText(*scaled);
  EXPECT_NE(written.find("PixelsPerInch = 192"), AnsiString::npos);
  auto body = [](const AnsiString& text) { return text.substr(text.find('\n')); };
  EXPECT_TRUE(body(WriteComponentText(*FormAt(96, written))) == body(WriteComponentText(*stored)));
}

// The font grows a little more or less than the bounds, so at 125 % a line may wrap anew:
// at every common density each label still shows all its lines, as the same label made as
// tall as its parent shows them.
TEST(DemoScaling, AtEveryCommonDensityEveryLabelShowsAllItsLines) {
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    auto form = DemoAt(dpi);
    const Surface fitted = form->Render();
    for (TLabel* label : {form->Label1, form->Label2, form->Label3})
      label->SetBounds(label->Left(), label->Top(), label->Width(), label->Parent()->ClientHeight());
    EXPECT_TRUE(SamePixels(form->Render(), fitted, "demo_labels_at_" + std::to_string(dpi)));
  }
}

TEST(DemoScaling, AtTwiceTheDensityFramesStayOnePixelAndTilesKeepTheirSizeAndPhase) {
  auto form = DemoAt(192);
  TMurvane* panels[] = {form->mrv1, form->Murvane1, form->Murvane2, form->Murvane4, form->Murvane3};
  // Without captions every pixel of a panel outside its children is frame or wallpaper.
  for (TMurvane* panel : panels) panel->SetCaption("");
  const Surface pixels = form->Render();
  for (TMurvane* panel : panels) {
    SCOPED_TRACE(panel->Name());
    const TPoint o = WindowOrigin(*panel);
    int checked = 0, wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < panel->ClientHeight(); ++y)
      for (int x = 0; x < panel->ClientWidth(); ++x) {
        if (InsideAChild(*panel, x, y)) continue;
        const std::uint32_t want = UncaptionedPanelAt(*panel, x, y), got = pixels.Pixel(o.X + x, o.Y + y);
        ++checked;
        if (got != want && wrong++ == 0)
          first << "at (" << x << ", " << y << ") " << std::hex << got << " for " << want;
      }
    EXPECT_GT(checked, 20000);
    EXPECT_EQ(wrong, 0) << "of " << checked << " pixels; first " << first.str();
  }
}

TEST(FormScaling, AtOneAndAHalfNeighboursStillMeetAndHalvesRoundAwayFromZero) {
  auto form = FormAt(144, kLayout);
  EXPECT_EQ(form->ClientWidth(), 152);
  EXPECT_EQ(form->ClientHeight(), 92);
  EXPECT_EQ(form->PixelsPerInch(), 144);
  EXPECT_EQ(form->TextHeight(), 20);
  const struct {
    const char* Name;
    TRect Bounds;
    int FontHeight;
  } rows[] = {
      {"Band", {0, 0, 152, 32}, -20},   // aligned across the scaled client, its own height scaled
      {"Row1", {-8, 32, 11, 45}, -17},  // -7.5 is -8; the form's font, scaled once
      {"Row2", {11, 32, 27, 45}, -17}, {"Row3", {27, 32, 47, 45}, -17},
      {"Inner", {2, 2, 6, 6}, -17},     // from its parent, which has it from the form
      {"Below", {11, 45, 27, 56}, 23},  // a cell height scales as well
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    EXPECT_EQ(Control(*form, r.Name).BoundsRect(), r.Bounds);
    EXPECT_EQ(Control(*form, r.Name).Font()->Height(), r.FontHeight);
  }
  EXPECT_EQ(Control(*form, "Row1").BoundsRect().Right, Control(*form, "Row2").Left());
  EXPECT_EQ(Control(*form, "Row2").BoundsRect().Right, Control(*form, "Row3").Left());
  EXPECT_EQ(Control(*form, "Band").BoundsRect().Bottom, Control(*form, "Row2").Top());
  EXPECT_EQ(Control(*form, "Row2").BoundsRect().Bottom, Control(*form, "Below").Top());
}

// A window moved to an output of another scale: the form laid out again holds what a form
// read at that density holds, and back. An auto-sized label, no longer loading, fits its
// height to its text at the new size; its place, width and font are the same.
TEST(DemoScaling, LaidOutAgainTheWindowHoldsWhatItHoldsReadAtThatDensity) {
  auto form = DemoAt(96);
  for (int density : {192, 96}) {
    SCOPED_TRACE(density);
    form->ScaleTo(density);
    auto read = DemoAt(density);
    EXPECT_EQ(form->PixelsPerInch(), density);
    EXPECT_EQ(form->ClientRect(), read->ClientRect());
    EXPECT_EQ(form->TextHeight(), read->TextHeight());
    ASSERT_EQ(form->ComponentCount(), read->ComponentCount());
    for (int i = 0; i < form->ComponentCount(); ++i) {
      auto& is = dynamic_cast<TControl&>(*form->Components(i));
      auto& expected = dynamic_cast<TControl&>(*read->Components(i));
      SCOPED_TRACE(is.Name());
      EXPECT_EQ(is.Font()->Height(), expected.Font()->Height());
      if (dynamic_cast<TLabel*>(&is)) {
        EXPECT_EQ(is.Left(), expected.Left());
        EXPECT_EQ(is.Top(), expected.Top());
        EXPECT_EQ(is.Width(), expected.Width());
      } else {
        EXPECT_EQ(is.BoundsRect(), expected.BoundsRect());
      }
    }
  }
  auto fixed = FormAt(96, WithScaledOff(kLayout));
  fixed->ScaleTo(192);
  EXPECT_EQ(fixed->PixelsPerInch(), 96) << "Scaled off";
  EXPECT_EQ(fixed->ClientWidth(), 101);
}

TEST(FormScaling, ScaledOffOrAnEqualDensityKeepsEveryStoredValue) {
  auto stored = FormAt(96, kLayout);
  const struct {
    int Screen;
    AnsiString Description;
    int PixelsPerInch;
  } rows[] = {
      {192, WithScaledOff(kLayout), 96},
      {60, WithScaledOff(kLayout), 96},
      {96, kLayout, 96},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Screen);
    auto form = FormAt(r.Screen, r.Description);
    EXPECT_EQ(form->ClientWidth(), 101);
    EXPECT_EQ(form->ClientHeight(), 61);
    EXPECT_EQ(form->PixelsPerInch(), r.PixelsPerInch);
    EXPECT_EQ(form->TextHeight(), 13);
    EXPECT_EQ(form->Font()->Height(), -11);
    for (const char* name : kLayoutControls) {
      EXPECT_EQ(Control(*form, name).BoundsRect(), Control(*stored, name).BoundsRect()) << name;
      EXPECT_EQ(Control(*form, name).Font()->Height(), Control(*stored, name).Font()->Height()) << name;
    }
  }
  EXPECT_EQ(Control(*stored, "Row1").BoundsRect(), (TRect{-5, 21, 7, 30}));
}

TEST(FormScaling, BoundsThatLeaveTheIntegersAreAnErrorThatSaysWhich) {
  AnsiString text = kLayout;
  text.replace(text.find("Left = 7\n    Top = 30"), 8, "Left = 2000000000");
  try {
    FormAt(192, text);
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Below does not fit in integer coordinates at 192 pixels per inch"), AnsiString::npos)
        << e.Message();
  }
}

// A density no screen has would scale the form and its fonts out of all measure (from 1 to 96
// pixels per inch, a label of -21 pixels would be -2016): it is refused, unless the form is not
// scaled or the density says nothing (0 or less).
TEST(FormScaling, ADensityNoScreenHasIsAnErrorThatSaysSo) {
  auto at = [](int pixelsPerInch) {
    AnsiString text = kLayout;
    text.replace(text.find("PixelsPerInch = 96"), 18, "PixelsPerInch = " + IntToStr(pixelsPerInch));
    return text;
  };
  for (int refused : {1, 23, 961, 100000, INT_MAX}) {
    SCOPED_TRACE(refused);
    try {
      FormAt(96, at(refused));
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find("Layout is laid out at " + IntToStr(refused) +
                                 " pixels per inch, which no screen has: a form is scaled from 24 to 960"),
                AnsiString::npos)
          << e.Message();
    }
  }
  const struct {
    AnsiString Description;
    int ClientWidth;
  } read[] = {{at(24), 404}, {at(960), 10}, {at(0), 101}, {at(-96), 101}, {WithScaledOff(at(1)), 101}};
  for (const auto& r : read) EXPECT_EQ(FormAt(96, r.Description)->ClientWidth(), r.ClientWidth) << r.Description;
}

TEST(FormScaling, MrvformRendersAtTheDensityItIsGiven) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("scaling-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "demo.png").string(), err = (dir / "err").string();
  auto render = [&](const std::string& options) {
    std::string command = "'" MRV_BIN_DIR "/mrvform' render " + options +
                          " '" MRV_SOURCE_DIR "/src/demo/DemoForm.dfm' '" + out + "' 2>'" + err + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(render("--dpi 192"), 0);
  EXPECT_TRUE(ReadPng(out) == DemoAt(192)->Render()) << "mrvform render --dpi 192 differs from the window at 192";
  EXPECT_EQ(render("--dpi 12"), 2);
  TBytes message = ReadRegularFile(err, 1 << 16);
  EXPECT_NE(std::string(message.begin(), message.end()).find("--dpi: '12' is no density"), std::string::npos);
  std::filesystem::remove_all(dir);
}
