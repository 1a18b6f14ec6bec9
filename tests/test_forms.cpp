/*
 * Tests the form layer: headless rendering, reading and writing form descriptions from text,
 * binary streams, files and registered resources, and the layout of aligned children after a read.
 * They also cover the application object, which creates forms, takes the first as its main form,
 * runs the SDL event loop and reports errors through a replaceable message hook. The form classes
 * in the anonymous namespace each take a different construction path: one reads its own resource,
 * one has no resource, one has a resource naming an unknown class, and one is built by a
 * registered factory. The fixture registers that factory class and the resources once, before the
 * first test of the Forms suite. Helpers push synthetic SDL events, usually from a form's first
 * paint, so that they arrive while Run is inside its loop.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Dialogs.h"
#include "Forms.h"
#include "HeadlessForms.h"
#include "PanelTestSupport.h"
#include "Resources.h"
#include "StdCtrls.h"
#include "Streaming.h"

namespace {

// A message box as the hook received it, kept in the order the boxes were shown.
struct Shown {
  AnsiString Title;
  AnsiString Text;
  MessageKind Kind;
};

// Sees every message box while it lives.
class MessageLog {
 public:
  // Swaps the log's recorder into the global hook and keeps whatever was there; the destructor
  // puts it back, so logs nested in one scope restore in reverse order of creation.
  MessageLog()
      : FSaved(std::exchange(MessageBoxHook, [this](const AnsiString& title, const AnsiString& text, MessageKind kind) {
          // Records instead of displaying, so tests can check title, text and kind without a
          // display.
          Seen.push_back({title, text, kind});
        })) {}
  ~MessageLog() { MessageBoxHook = std::move(FSaved); }
  std::vector<Shown> Seen;

 private:
  std::function<void(const AnsiString&, const AnsiString&, MessageKind)> FSaved;
};

// Resource text for TStartForm, registered under TSTARTFORM by the fixture; the constructor's
// ReadFormResource finds it, and the caption 'Started', ClientWidth 80 and Label1 checked later
// come from here.
const char* kStartDescription =
    "object StartForm: TStartForm\n"
    "  Left = 270\n  Top = 104\n  BorderStyle = bsDialog\n  Caption = 'Started'\n"
    "  ClientHeight = 50\n  ClientWidth = 80\n"
    "  object Label1: TLabel\n    Left = 4\n    Top = 4\n    Width = 40\n    Height = 13\n"
    "    Caption = 'Hi'\n  end\n"
    "end\n";

class TStartForm;
// The reference CreateForm fills; the constructor copies it into ReferenceInConstructor, so a test
// can see whether it was already set while the form was being built.
TStartForm* gStartForm = nullptr;

// Reads its own description in its constructor, from the resource registered under its class name.
class TStartForm : public TForm {
 public:
  explicit TStartForm(TComponent* owner) : TForm(owner) {
    // Copied before ReadFormResource, so it holds the reference's value on entry to the
    // constructor.
    ReferenceInConstructor = gStartForm;
    ReadFormResource();
  }
  // Counts every destruction, whether by delete or by the owning application.
  ~TStartForm() override { ++Destroyed; }

  TLabel* Label1 = nullptr;
  TStartForm* ReferenceInConstructor = nullptr;
  // Shared by all instances and not reset by the fixture, so a test zeroes it itself before
  // counting.
  static inline int Destroyed = 0;

  MRV_CLASS_INFO;
};

// Lists Label1 as a field, so reading the description's child named Label1 stores its pointer
// there.
const TClassInfo& TStartForm::StaticClassInfo() {
  static const TClassInfo info("TStartForm", &TForm::StaticClassInfo(), {}, {},
                               {Prop::Field<TStartForm>("Label1", &TStartForm::Label1)});
  return info;
}

// A form class whose program carries no description of it.
class TMissingForm;
// Same pattern as TStartForm; the second global keeps the reference's value as the constructor saw
// it, to show it was set before the failing read and reset afterwards.
TMissingForm* gMissingForm = nullptr;
TMissingForm* gMissingFormInConstructor = nullptr;

// Its constructor asks for a resource that nothing registers.
class TMissingForm : public TForm {
 public:
  explicit TMissingForm(TComponent* owner) : TForm(owner) {
    gMissingFormInConstructor = gMissingForm;
    // No resource is registered under this class's name, so this throws EResNotFound out of the
    // constructor.
    ReadFormResource();
  }
  MRV_CLASS_INFO;
};

const TClassInfo& TMissingForm::StaticClassInfo() {
  static const TClassInfo info("TMissingForm", &TForm::StaticClassInfo(), {});
  return info;
}

// One whose description names a class nobody registered.
class TBrokenForm : public TForm {
 public:
  // Its registered resource holds a child of class TNoSuchClass, so the read throws
  // EClassNotFound.
  explicit TBrokenForm(TComponent* owner) : TForm(owner) { ReadFormResource(); }
  MRV_CLASS_INFO;
};

const TClassInfo& TBrokenForm::StaticClassInfo() {
  static const TClassInfo info("TBrokenForm", &TForm::StaticClassInfo(), {});
  return info;
}

// A form class of a program's own, registered so that a description naming it makes one; it
// reads no resource of its own.
class TFileForm : public TForm {
 public:
  using TForm::TForm;
  // Bound through the class info below, as in TStartForm.
  TLabel* Label1 = nullptr;
  MRV_CLASS_INFO;
};

const TClassInfo& TFileForm::StaticClassInfo() {
  // Unlike the other form classes here, this one is given a factory that makes a TFileForm with
  // the given owner, so a description whose root names TFileForm yields this class and not a plain
  // form.
  static const TClassInfo info("TFileForm", &TForm::StaticClassInfo(), {},
                               [](TComponent* owner) -> TComponent* { return new TFileForm(owner); },
                               {Prop::Field<TFileForm>("Label1", &TFileForm::Label1)});
  return info;
}

// Read both from a file and from the FILEFORM resource; the root's name is FileForm, so a second
// form read from it is renamed FileForm_1.
const char* kFileFormDescription =
    "object FileForm: TFileForm\n  Caption = 'From a file'\n  ClientHeight = 40\n  ClientWidth = 60\n"
    "  object Label1: TLabel\n    Caption = 'Read'\n  end\nend\n";
// Its root class is TForm itself, so it always gives a plain form, which a TFileForm reference
// refuses.
const char* kPlainFormDescription = "object Plain: TForm\n  Caption = 'Plain'\nend\n";

// A description file in a folder of its own for as long as it lives.
class DescriptionFile {
 public:
  // mkdtemp replaces the trailing X's of FDir in place, so the buffer must stay writable and live
  // as long as the object; a failure throws before Path is set.
  explicit DescriptionFile(const char* text) {
    if (!::mkdtemp(FDir)) throw std::runtime_error("mkdtemp");
    Path = AnsiString(FDir) + "/form.dfm";
    std::FILE* f = std::fopen(Path.c_str(), "wb");
    if (!f) throw std::runtime_error("fopen");
    // Written in binary mode so the text reaches the file byte for byte.
    std::fputs(text, f);
    std::fclose(f);
  }
  // The file goes first because rmdir removes only an empty directory.
  ~DescriptionFile() {
    std::remove(Path.c_str());
    ::rmdir(FDir);
  }
  AnsiString Path;

 private:
  // mkdtemp needs the template to end in six X's; 32 bytes holds it with its terminator.
  char FDir[32] = "/tmp/mrv-forms-XXXXXX";
};

class Forms : public ::testing::Test {
 protected:
  // Runs once before the first test of the Forms suite. Resources are stored in binary, as
  // ObjectTextToBinary makes them; each name is what a lookup elsewhere asks for, either the class
  // name for ReadFormResource or the name a test passes.
  static void SetUpTestSuite() {
    RegisterClass(TFileForm::StaticClassInfo());
    RegisterResource(ResourceType::RCData, -1, "FILEFORM", ObjectTextToBinary(Bytes(kFileFormDescription)));
    RegisterResource(ResourceType::RCData, -1, "PLAINFORM", ObjectTextToBinary(Bytes(kPlainFormDescription)));
    RegisterResource(ResourceType::RCData, -1, "TSTARTFORM", ObjectTextToBinary(Bytes(kStartDescription)));
    RegisterResource(ResourceType::RCData, -1, "TBROKENFORM",
                     ObjectTextToBinary(Bytes("object F: TBrokenForm\n  object X: TNoSuchClass\n  end\nend\n")));
  }
};

// A form that runs a script the first time it paints: inside the running message loop.
class TScriptedForm : public TForm {
 public:
  using TForm::TForm;
  // Cleared before it runs, so a script runs on one paint only, and a paint the script itself
  // causes does not run it again.
  std::function<void(TScriptedForm&)> OnFirstPaint;

 protected:
  // Calls the base paint first, so the script sees a painted form and may change state that then
  // asks for another paint.
  void Paint() override {
    TForm::Paint();
    // std::exchange leaves OnFirstPaint empty; an empty function converts to false and nothing
    // runs.
    if (auto script = std::exchange(OnFirstPaint, nullptr)) script(*this);
  }
};

// A zero-initialised event leaves unused fields, such as data1 and data2, at zero; it waits in
// SDL's queue until the running loop takes it.
void PushWindowEvent(std::uint32_t window, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = what;
  SDL_PushEvent(&e);
}

// A key press with left Alt held and F4 as both key and scancode, addressed to the given window.
void PushAltF4(std::uint32_t window) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_F4;
  e.key.keysym.scancode = SDL_SCANCODE_F4;
  e.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&e);
}

// Not tied to any window, so it reaches the application as a whole.
void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(Forms, HeadlessPaintGivesTheClientAreaWithItsControls) {
  // No owner and no application: the form is rendered headless, without a window.
  TForm form(nullptr);
  EXPECT_EQ(form.Color(), clBtnFace);
  form.SetClientWidth(40);
  form.SetClientHeight(30);
  auto* label = new TLabel(&form);
  label->SetAutoSize(false);
  // With AutoSize off these bounds hold (left 5, top 6, width 10, height 8), so the label covers
  // Rect(5, 6, 15, 14).
  label->SetBounds(5, 6, 10, 8);
  label->SetColor(clYellow);
  label->SetParent(&form);
  // The surface is the client area only: 40 by 30, the client size just set.
  Surface s = form.Render();
  ASSERT_EQ(s.Width(), 40);
  ASSERT_EQ(s.Height(), 30);
  // Every pixel is checked: the label's colour inside its rectangle, the form's background value
  // everywhere else.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(s.Pixel(x, y), Rect(5, 6, 15, 14).Contains(x, y) ? Px(clYellow) : 0xD4D0C8u) << x << ", " << y;
}

// The form's table reads what a form description stores and writes back nothing else.
TEST_F(Forms, ADescriptionReadsAndWritesBackTheSameProperties) {
  const char* text =
      "object Form1: TForm\n"
      "  Left = 270\n  Top = 104\n  BorderStyle = bsDialog\n  Caption = 'TMurvanes all around ..'\n"
      "  ClientHeight = 265\n  ClientWidth = 420\n"
      "  Font.Charset = DEFAULT_CHARSET\n  Font.Color = clWindowText\n  Font.Height = -11\n"
      "  Font.Name = 'MS Sans Serif'\n  Font.Style = []\n  PixelsPerInch = 96\n  TextHeight = 13\n"
      "  object Label3: TLabel\n"
      "    Left = 4\n    Top = 160\n    Width = 129\n    Height = 36\n    Alignment = taCenter\n"
      "    Caption = 'This demo looks best '#13'with 16 bit or true color'#13'Display Modes.'\n"
      "    Font.Charset = ANSI_CHARSET\n    Font.Color = clBlack\n    Font.Height = -11\n"
      "    Font.Name = 'Arial'\n    Font.Style = []\n    ParentFont = False\n"
      "    Transparent = True\n    WordWrap = True\n"
      "  end\n"
      "end\n";
  // The expected bounds are Left and Top plus the client size: 270 + 420 = 690 and 104 + 265 =
  // 369.
  std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(text));
  EXPECT_EQ(form->BoundsRect(), Rect(270, 104, 690, 369));
  EXPECT_EQ(form->BorderStyle(), bsDialog);
  EXPECT_EQ(form->Caption(), "TMurvanes all around ..");
  TBytes written = WriteComponentBinary(*form);
  // Both sides go through the binary form and back to text, so the comparison is of canonical text
  // and not of the source's spacing.
  EXPECT_EQ(ObjectBinaryToText(written), ObjectBinaryToText(ObjectTextToBinary(Bytes(text))));
}

// The root object's lines of a text description that give the form's size, in their order.
std::vector<std::string> SizeLines(const AnsiString& text) {
  // Stops at the first child object line, so only the root's own rows count; the two-space indent
  // in the prefixes also skips deeper rows. The result is sorted, so two texts compare equal
  // whatever order their rows came in.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last line without a newline runs to the end; at then passes the size and the loop ends.
    if (end == AnsiString::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    // rfind from position 0 is a prefix test: it can match only at the start of the line.
    if (line.rfind("  object ", 0) == 0) break;
    for (const char* name : {"  Width = ", "  Height = ", "  ClientWidth = ", "  ClientHeight = "})
      if (line.rfind(name, 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Older descriptions store the outer size, newer ones the client size: each is read and
// written back as it was stored, through the text form and the binary stream alike.
TEST_F(Forms, AFormWritesBackTheSizeRowsItWasReadWith) {
  // The three ways a description can give the size: outer only, client only, and mixed (outer
  // width with client height).
  const char* const sizes[] = {
      "  Width = 300\n  Height = 300\n",
      "  ClientHeight = 273\n  ClientWidth = 292\n",
      "  Width = 300\n  ClientHeight = 250\n",
  };
  // Twelve descriptions: four border styles times three size styles.
  for (const char* style : {"bsSizeable", "bsDialog", "bsToolWindow", "bsNone"})
    for (const char* size : sizes) {
      const std::string text = std::string("object Form1: TForm\n  Left = 10\n  Top = 20\n") + size +
                               "  BorderStyle = " + style + "\n  Caption = 'Sized'\n  PixelsPerInch = 96\n" +
                               "  object Label1: TLabel\n    Left = 4\n    Top = 4\n    Width = 40\n" +
                               "    Height = 13\n    Align = alBottom\n  end\nend\n";
      const std::vector<std::string> stored = SizeLines(text);
      const std::unique_ptr<TForm> fromText = TForm::CreateFromDescription(Bytes(text.c_str()));
      // Read from text and written back as text, the rows must match those stored.
      EXPECT_EQ(SizeLines(WriteComponentText(*fromText)), stored) << text;
      const std::unique_ptr<TForm> fromBinary = TForm::CreateFromDescription(ObjectTextToBinary(Bytes(text.c_str())));
      // Read from binary and written to binary, then turned to text for the comparison.
      EXPECT_EQ(SizeLines(ObjectBinaryToText(WriteComponentBinary(*fromBinary))), stored) << text;
      // Both reads must agree on the client area.
      EXPECT_EQ(fromBinary->ClientRect(), fromText->ClientRect()) << text;
      // Aligned children fill the client area the frame leaves.
      EXPECT_EQ(fromText->Controls(0)->Top() + fromText->Controls(0)->Height(), fromText->ClientHeight()) << text;
    }

  // A form sized in code, never read, writes client rows.
  TForm made(nullptr);
  made.SetClientWidth(40);
  made.SetClientHeight(30);
  EXPECT_EQ(SizeLines(WriteComponentText(made)),
            (std::vector<std::string>{"  ClientHeight = 30", "  ClientWidth = 40"}));
}

// The outer size less the frame and caption of the border style, at the form's density where
// the form is scaled; the rows may come in any order.
TEST_F(Forms, TheClientAreaOfAnOuterSizeIsWhatTheFrameLeaves) {
  // For bsSizeable at 96, a frame of 4 on each side and a caption of 19 leave 300 - 8 = 292 wide
  // and 300 - 8 - 19 = 273 high. bsSingle and bsDialog have a frame of 3, the tool window styles a
  // caption of 15, and bsNone neither. The expected outer size is the client size plus the frame
  // and caption at 96, e.g. 142 + 8 = 150 and 123 + 8 + 19 = 150.
  const struct {
    const char* Style;
    int PixelsPerInch;
    bool Scaled;
    int ClientWidth, ClientHeight;
    int OuterWidth, OuterHeight;
  } cases[] = {
      {"bsSizeable", 96, true, 292, 273, 300, 300},
      {"bsSingle", 96, true, 294, 275, 300, 300},
      {"bsDialog", 96, true, 294, 275, 300, 300},
      {"bsToolWindow", 96, true, 294, 279, 300, 300},
      {"bsSizeToolWin", 96, true, 292, 277, 300, 300},
      {"bsNone", 96, true, 300, 300, 300, 300},
      // Laid out at twice the screen's density: a frame of 8 and a caption of 38, then halved.
      {"bsSizeable", 192, true, 142, 123, 150, 150},
      // At one and a half: a frame of 5 (4.5 away from zero) and a caption of 29.
      {"bsDialog", 144, true, 193, 174, 199, 199},
      // Not scaled: the stored pixels and the classic frame.
      {"bsSizeable", 192, false, 292, 273, 300, 300},
  };
  for (const auto& c : cases) {
    const std::string text =
        "object Form1: TForm\n  Width = 300\n  Height = 300\n  BorderStyle = " + std::string(c.Style) +
        "\n  PixelsPerInch = " + std::to_string(c.PixelsPerInch) + "\n  Scaled = " + (c.Scaled ? "True" : "False") +
        "\nend\n";
    const std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(text.c_str()));
    // At 144 the bsDialog case gives 300 - 10 = 290, times 96/144 is 193.3, so 193; height 300 -
    // 10 - 29 = 261 gives 174; outer 193 + 6 = 199 and 174 + 6 + 19 = 199.
    EXPECT_EQ(form->ClientWidth(), c.ClientWidth) << text;
    EXPECT_EQ(form->ClientHeight(), c.ClientHeight) << text;
    EXPECT_EQ(form->OuterWidth(), c.OuterWidth) << text;
    EXPECT_EQ(form->OuterHeight(), c.OuterHeight) << text;
    // The rendered picture has the client width, not the outer width.
    EXPECT_EQ(form->Render().Width(), c.ClientWidth) << text;
  }
}

// Labels fitting themselves to their text at the end of the read move their aligned
// neighbours; each parent places its aligned children once after the last of them, and the
// places are those it had when it placed them again after each.
TEST_F(Forms, AlignedLabelsThatFitTheirTextAtTheEndOfTheReadEndWhereTheyFit) {
  const char* text =
      "object Form1: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n"
      "  object Top1: TLabel\n    Align = alTop\n    WordWrap = True\n"
      "    Caption = 'one two three four five six seven eight nine ten eleven twelve thirteen fourteen'\n  end\n"
      "  object Bottom1: TLabel\n    Align = alBottom\n    Caption = 'Bottom'\n  end\n"
      "  object Left1: TLabel\n    Width = 40\n    Align = alLeft\n    WordWrap = True\n"
      "    Caption = 'a b c d e f'\n  end\n"
      "  object Right1: TLabel\n    Left = 250\n    Align = alRight\n    Alignment = taRightJustify\n"
      "    Caption = 'Right side'\n  end\n"
      "  object Panel1: TMurvane\n    Align = alClient\n"
      "    object Top2: TLabel\n      Align = alTop\n      WordWrap = True\n"
      "      Caption = 'inside the panel, wrapped where it is wide'\n    end\n"
      "    object Left2: TLabel\n      Align = alLeft\n      Caption = 'L'\n    end\n"
      "  end\n"
      "  object Top3: TLabel\n    Align = alTop\n    Caption = 'Second top'\n  end\n"
      "  object Free1: TLabel\n    Left = 10\n    Top = 10\n    Caption = 'Not aligned'\n  end\n"
      "end\n";
  // Top1 wraps to two lines in the form's width, Top2 to two in the panel's; Right1 keeps its
  // text's width at the right edge, Left1 its own.
  const struct {
    // Looked up on the form, which finds the panel's children too, so the form owns every
    // component the description makes.
    const char* Name;
    // Top1 takes two text lines (0 to 26) and Top3 stacks below it to 39. Bottom1 takes the last
    // 13 rows from 187. Between rows 39 and 187, Left1 keeps its width of 40 and Right1 takes its
    // text's width of 56, and the panel fills 40 to 244. Inside the panel the children start one
    // pixel in from each edge, so Top2 spans 1 to 203 of the panel's 204. Free1 keeps its place
    // and takes its text's size, 64 by 13.
    TRect Bounds;
  } expected[] = {
      {"Top1", Rect(0, 0, 300, 26)},   {"Top3", Rect(0, 26, 300, 39)},      {"Bottom1", Rect(0, 187, 300, 200)},
      {"Left1", Rect(0, 39, 40, 187)}, {"Right1", Rect(244, 39, 300, 187)}, {"Panel1", Rect(40, 39, 244, 187)},
      {"Top2", Rect(1, 1, 203, 27)},   {"Left2", Rect(1, 27, 7, 147)},      {"Free1", Rect(10, 10, 74, 23)},
  };
  // Text and binary descriptions must place everything the same.
  for (const bool binary : {false, true}) {
    const std::unique_ptr<TForm> form = binary ? TForm::CreateFromDescription(ObjectTextToBinary(Bytes(text)))
                                               : TForm::CreateFromDescription(Bytes(text));
    for (const auto& e : expected) {
      const auto* c = dynamic_cast<TControl*>(form->FindComponent(e.Name));
      ASSERT_TRUE(c) << e.Name;
      EXPECT_EQ(c->BoundsRect(), e.Bounds) << e.Name << (binary ? " from the binary stream" : "");
    }
  }
}

// A read that fails at its end (the form cannot be scaled) leaves the form placing its
// aligned children again as each one changes, not waiting for an end that never comes.
TEST_F(Forms, AFormWhoseReadFailedAtItsEndPlacesItsAlignedChildrenAsTheyChange) {
  TForm form(nullptr);
  // The read fails only after the child has been read, at its end, yet the form must not stay
  // waiting to place its aligned children.
  EXPECT_THROW(ReadComponentFromDescription(
                   Bytes("object Form1: TForm\n  PixelsPerInch = 1\n  object L: TLabel\n    Left = 2000000000\n"
                         "  end\nend\n"),
                   form),
               EReadError);
  TLabel* labels[2];
  for (TLabel*& label : labels) {
    label = new TLabel(&form);
    label->SetAutoSize(false);
    label->SetHeight(10);
    label->SetAlign(alTop);
    label->SetParent(&form);
  }
  // With both labels at alTop, growing the first to 20 moves the second down at once, with no
  // end-of-read step.
  labels[0]->SetHeight(20);
  EXPECT_EQ(labels[1]->Top(), 20);
}

TEST_F(Forms, AnUnregisteredRootClassBecomesAPlainFormAnUnknownChildClassFails) {
  // The root's class is not registered, yet the result is a TForm with the caption read.
  std::unique_ptr<TForm> form =
      TForm::CreateFromDescription(Bytes("object Form1: TNotLinkedHere\n  Caption = 'Plain'\nend\n"));
  EXPECT_EQ(&form->ClassInfo(), &TForm::StaticClassInfo());
  EXPECT_EQ(form->Caption(), "Plain");
  EXPECT_THROW(TForm::CreateFromDescription(Bytes("object Form1: TForm\n  object X: TNoSuchClass\n  end\nend\n")),
               EClassNotFound);
  // A root that is not a form is refused with EReadError instead of being returned.
  EXPECT_THROW(TForm::CreateFromDescription(Bytes("object L: TLabel\nend\n")), EReadError);
}

// A form from a file: what goes wrong names the file as the program gave it, and the place.
TEST_F(Forms, AFormFromAFileNamesTheFileInItsErrors) {
  // The folder is named per process, so parallel runs of the test program do not share files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("forms-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const char* name, const char* text) {
    const std::string path = (dir / name).string();
    WriteFileAtomically(path, text, std::strlen(text));
    return path;
  };
  const std::string good = write("good.dfm", "object F: TForm\n  Caption = 'From a file'\nend\n");
  EXPECT_EQ(TForm::CreateFromFile(good)->Caption(), "From a file");
  const std::string misspelt = write("misspelt.dfm", "object F: TForm\n  Captoin = 'x'\nend\n");
  const std::string notAForm = write("label.dfm", "object L: TLabel\nend\n");
  const struct {
    std::string Path;
    std::string Message;
  } bad[] = {
      {misspelt, "Error reading F.Captoin at " + misspelt + ":2:3: property Captoin does not exist"},
      {notAForm, "The description " + notAForm + " is of a TLabel, not of a form"},
      {dir.string(), dir.string()},
  };
  // A directory path opens no description; only the path itself is required to appear in the
  // message.
  for (const auto& c : bad) {
    try {
      TForm::CreateFromFile(c.Path);
      ADD_FAILURE() << c.Path;
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.Message), AnsiString::npos) << e.Message();
    }
  }
  // Runs only if no ASSERT returned early; ADD_FAILURE and EXPECT do not return.
  std::filesystem::remove_all(dir);
}

TEST_F(Forms, CreateFormConstructsWithTheReferenceSetAndTheFirstFormBecomesMain) {
  TApplication app(nullptr);
  // CreateForm sets the reference before the constructor runs, and the first form it makes becomes
  // the main form.
  app.CreateForm(gStartForm);
  ASSERT_NE(gStartForm, nullptr);
  EXPECT_EQ(gStartForm->ReferenceInConstructor, gStartForm);
  EXPECT_EQ(gStartForm->Owner(), &app);
  EXPECT_EQ(app.MainForm(), gStartForm);
  EXPECT_EQ(gStartForm->Caption(), "Started");
  EXPECT_EQ(gStartForm->ClientWidth(), 80);
  ASSERT_NE(gStartForm->Label1, nullptr);
  EXPECT_EQ(gStartForm->Label1->Caption(), "Hi");
  // CreateForm does not show the form; Run does.
  EXPECT_FALSE(gStartForm->Showing());

  TScriptedForm* second = nullptr;
  // A second form is owned by the application, but the main form stays the first.
  app.CreateForm(second);
  EXPECT_EQ(second->Owner(), &app);
  EXPECT_EQ(app.MainForm(), gStartForm);
}

TEST_F(Forms, ASecondFormOfTheSameClassGetsANameOfItsOwn) {
  TApplication app(nullptr);
  TStartForm* first = nullptr;
  TStartForm* second = nullptr;
  app.CreateForm(first);
  app.CreateForm(second);
  EXPECT_EQ(first->Name(), "StartForm");
  // Both read the same resource with root name StartForm, so the second gets the suffix _1 to keep
  // names unique under one owner.
  EXPECT_EQ(second->Name(), "StartForm_1");
  ASSERT_NE(second->Label1, nullptr);
  // Children read for the second form are owned by that form, not by the first.
  EXPECT_EQ(second->Label1->Owner(), second);
}

TEST_F(Forms, AFailedConstructionResetsTheReferenceAndLeavesNoForm) {
  TApplication app(nullptr);
  // The constructor saw the reference already set, yet after the throw it is null again.
  EXPECT_THROW(app.CreateForm(gMissingForm), EResNotFound);
  EXPECT_NE(gMissingFormInConstructor, nullptr);
  EXPECT_EQ(gMissingForm, nullptr);
  TBrokenForm* broken = nullptr;
  EXPECT_THROW(app.CreateForm(broken), EClassNotFound);
  EXPECT_EQ(broken, nullptr);
  // Neither failed form stays among the application's components.
  EXPECT_EQ(app.ComponentCount(), 0);
  EXPECT_EQ(app.MainForm(), nullptr);
  // Failing to create what would be the main form sets exit code 1.
  EXPECT_EQ(app.ExitCode(), 1) << "the main form could not be made";

  TStartForm* good = nullptr;
  app.CreateForm(good);
  EXPECT_EQ(app.MainForm(), good);
  // A later form that fails is the program's to handle; the main form stands.
  TApplication second(nullptr);
  // The pointer is reused; this application now has a main form of its own.
  second.CreateForm(good);
  EXPECT_THROW(second.CreateForm(broken), EClassNotFound);
  // Once a main form exists, a later failure leaves the exit code at 0.
  EXPECT_EQ(second.ExitCode(), 0);
}

// A form read from a file or a resource runs as the main form, as one CreateForm makes.
TEST_F(Forms, AFormReadFromAFileOrAResourceIsOwnedByTheApplicationAndTheFirstIsMain) {
  // Each file lives in its own temporary folder until the end of the test.
  DescriptionFile file(kFileFormDescription);
  DescriptionFile plainFile(kPlainFormDescription);
  struct Case {
    const char* Name;
    std::function<void(TApplication&, TFileForm*&)> Create;
    std::function<void(TApplication&, TForm*&)> CreatePlain;
  };
  const Case cases[] = {
      {"file", [&](TApplication& app, TFileForm*& f) { app.CreateFormFromFile(file.Path, f); },
       [&](TApplication& app, TForm*& f) { app.CreateFormFromFile(plainFile.Path, f); }},
      {"resource", [](TApplication& app, TFileForm*& f) { app.CreateFormFromResource("FileForm", f); },
       [](TApplication& app, TForm*& f) { app.CreateFormFromResource("PLAINFORM", f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TApplication app(nullptr);
    TFileForm* form = nullptr;
    c.Create(app, form);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Owner(), &app);
    EXPECT_EQ(app.MainForm(), form);
    EXPECT_EQ(form->Caption(), "From a file");
    ASSERT_NE(form->Label1, nullptr) << "published fields are bound";
    EXPECT_EQ(form->Label1->Caption(), "Read");
    EXPECT_FALSE(form->Showing());

    // A second read of the same description gets the _1 suffix, from a file or a resource alike.
    TFileForm* second = nullptr;
    c.Create(app, second);
    EXPECT_EQ(second->Name(), "FileForm_1");
    EXPECT_EQ(app.MainForm(), form);
    // An unregistered root class makes a plain form, which a TForm reference takes.
    TForm* plain = nullptr;
    c.CreatePlain(app, plain);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(&plain->ClassInfo(), &TForm::StaticClassInfo());
    EXPECT_EQ(plain->Owner(), &app);

    // Closing the main form ends its loop, as with CreateForm.
    form->Close();
    EXPECT_TRUE(app.Terminated());
  }
}

TEST_F(Forms, AFormThatCannotBeReadLeavesTheReferenceNullAndNoForm) {
  DescriptionFile plainFile(kPlainFormDescription);
  const char* kBroken = "object F: TForm\n  object X: TNoSuchClass\n  end\nend\n";
  DescriptionFile broken(kBroken);
  // Registered inside this test, unlike the fixture's resources.
  RegisterResource(ResourceType::RCData, -1, "BROKENPLAIN", ObjectTextToBinary(Bytes(kBroken)));
  TApplication app(nullptr);
  TFileForm earlier(nullptr);
  // Pointing the reference at an existing form shows that a failure sets it to null instead of
  // leaving it alone.
  TFileForm* form = &earlier;
  // A path to a file that does not exist throws EFOpenError.
  EXPECT_THROW(app.CreateFormFromFile(plainFile.Path + ".missing", form), EFOpenError);
  EXPECT_EQ(form, nullptr);
  form = &earlier;
  EXPECT_THROW(app.CreateFormFromResource("NOSUCHFORM", form), EResNotFound);
  EXPECT_EQ(form, nullptr);
  TForm* plain = nullptr;
  // What goes wrong in the description names where it came from.
  const std::pair<std::function<void()>, AnsiString> unreadable[] = {
      {[&] { app.CreateFormFromFile(broken.Path, plain); }, "not found at " + broken.Path + ":2:"},
      {[&] { app.CreateFormFromResource("BROKENPLAIN", plain); }, "of resource BROKENPLAIN"},
  };
  // Each failure must name its source: a file by its path with line and column, a resource by its
  // name.
  for (const auto& [create, says] : unreadable) {
    try {
      create();
      ADD_FAILURE() << "read: " << says;
    } catch (const EClassNotFound& e) {
      EXPECT_NE(e.Message().find(says), AnsiString::npos) << e.Message();
    }
    EXPECT_EQ(plain, nullptr);
  }
  // The description's root is TForm, not TFileForm, so the read is refused and the reference stays
  // null; the message names the source and both classes.
  try {
    app.CreateFormFromFile(plainFile.Path, form);
    ADD_FAILURE() << "a plain form went into a TFileForm reference";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "The description " + plainFile.Path + " is of a TForm, not of a TFileForm");
  }
  EXPECT_EQ(form, nullptr);
  try {
    app.CreateFormFromResource("PLAINFORM", form);
    ADD_FAILURE() << "a plain form went into a TFileForm reference";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "The description resource PLAINFORM is of a TForm, not of a TFileForm");
  }
  // None of the failed reads left a form behind.
  EXPECT_EQ(app.ComponentCount(), 0);
  EXPECT_EQ(app.MainForm(), nullptr);
}

TEST_F(Forms, RunWithoutAMainFormFailsWithAMessage) {
  TApplication app(nullptr);
  try {
    // Run without a main form throws and sets exit code 1.
    app.Run();
    ADD_FAILURE() << "Run returned without a main form";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(),
              "The application has no main form to run: create one first (CreateForm, CreateFormFromFile or "
              "CreateFormFromResource)");
  }
  EXPECT_EQ(app.ExitCode(), 1);
  TScriptedForm* form = nullptr;
  app.CreateForm(form);
  // Deleting the main form removes it from the application, so a second Run also finds none.
  delete form;  // the main form gone, Run has nothing to show again
  EXPECT_THROW(app.Run(), EInvalidOperation);
}

TEST_F(Forms, AHostedFormSaysOnceThatItWantsARepaintAndPaintsIntoTheProgramsPixels) {
  // Not owned by an application; repaint requests are reported through OnInvalidate.
  TScriptedForm form(nullptr);
  form.SetClientWidth(20);
  form.SetClientHeight(10);
  form.SetColor(clTeal);
  int told = 0;
  form.OnInvalidate = [&] { ++told; };
  EXPECT_TRUE(form.NeedsRepaint()) << "a new form has never painted";

  // The program's own pixels: the form at (5, 3), nothing around it touched, nothing beyond
  // the clip.
  Surface pixels(40, 30, 0xABCDEF);
  // With the clip ending at row 12, the form at (5, 3) with height 10 would reach row 13, so its
  // last row is cut and the painted area is Rect(5, 3, 25, 12).
  pixels.SetClip(Rect(0, 0, 40, 12));
  form.Render(pixels, {5, 3});
  EXPECT_FALSE(form.NeedsRepaint());
  EXPECT_EQ(told, 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(pixels.Pixel(x, y), Rect(5, 3, 25, 12).Contains(x, y) ? Px(clTeal) : 0xABCDEFu) << x << ", " << y;

  // Two colour changes and an explicit Invalidate before any paint notify once, since the form
  // already needs a repaint.
  form.SetColor(clNavy);
  form.SetColor(clMaroon);
  form.Invalidate();
  EXPECT_TRUE(form.NeedsRepaint());
  EXPECT_EQ(told, 1) << "told once until the form paints";
  // Painting clears the need, so the next change notifies again.
  form.Render();
  form.SetColor(clOlive);
  EXPECT_EQ(told, 2);

  // A request made while the form paints outlives the paint.
  form.Render();
  form.OnFirstPaint = [](TScriptedForm& f) { f.SetColor(clPurple); };
  // The script changes colour inside Paint; afterwards the form still needs a repaint and has been
  // told a third time.
  form.Render();
  EXPECT_TRUE(form.NeedsRepaint());
  EXPECT_EQ(told, 3);
}

// A program with a window of its own beside the application's: Run hands it that window's
// events and those of no window, and keeps the form's.
TEST_F(Forms, RunLeavesTheEventsOfOtherWindowsToTheProgram) {
  TApplication app(nullptr);
  TScriptedForm* form = nullptr;
  app.CreateForm(form);
  // Only type and window are kept, compared by value through the defaulted ==.
  struct Seen {
    Uint32 Type, Window;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> foreign;
  // Receives events of windows other than the form's, and events tied to no window.
  app.OnForeignEvent = [&](const SDL_Event& e) {
    // SDL queues window events of its own (shown, moved) too: of those only the close request.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
      foreign.push_back({e.type, e.window.windowID});
    else if (e.type == SDL_MOUSEBUTTONDOWN)
      foreign.push_back({e.type, e.button.windowID});
    else if (e.type >= SDL_USEREVENT)
      foreign.push_back({e.type, e.user.windowID});
  };
  SDL_Window* own = nullptr;
  Uint32 ownId = 0;
  // A user event type of the program's own; it is pushed with windowID left at zero, which the
  // expected list checks.
  const Uint32 wake = SDL_RegisterEvents(1);
  form->OnFirstPaint = [&](TScriptedForm& f) {
    // Created inside the loop, so its events are queued while Run is handling events.
    own = SDL_CreateWindow("own", 0, 0, 30, 20, SDL_WINDOW_HIDDEN);
    ASSERT_NE(own, nullptr) << SDL_GetError();
    ownId = SDL_GetWindowID(own);
    auto click = [](Uint32 window) {
      SDL_Event e{};
      e.type = SDL_MOUSEBUTTONDOWN;
      e.button.windowID = window;
      e.button.button = SDL_BUTTON_LEFT;
      SDL_PushEvent(&e);
    };
    click(ownId);
    // The click and close on the form's own window are handled by the form and must not appear in
    // foreign.
    click(f.WindowId());
    SDL_Event user{};
    user.type = wake;
    SDL_PushEvent(&user);
    PushWindowEvent(ownId, SDL_WINDOWEVENT_CLOSE);
    PushWindowEvent(f.WindowId(), SDL_WINDOWEVENT_CLOSE);
  };
  app.Run();
  SDL_DestroyWindow(own);
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(form->Showing()) << "the form's close request went to the form";
  // Events arrive in the order they were pushed: the click on the test's own window, the user
  // event with window 0, then that window's close; SDL's other window events are filtered out in
  // the handler.
  EXPECT_EQ(foreign, (std::vector<Seen>{{SDL_MOUSEBUTTONDOWN, ownId}, {wake, 0}, {SDL_WINDOWEVENT, ownId}}));
}

TEST_F(Forms, TheApplicationDestroysItsForms) {
  // Reset because the counter is static and other tests make TStartForm too.
  TStartForm::Destroyed = 0;
  {
    TApplication app(nullptr);
    TStartForm* form = nullptr;
    app.CreateForm(form);
    TScriptedForm* other = nullptr;
    app.CreateForm(other);
    // Deleting the main form removes it from the application's components and clears MainForm.
    delete form;  // a form freed early is forgotten, also as the main form
    EXPECT_EQ(app.ComponentCount(), 1);
    EXPECT_EQ(app.MainForm(), nullptr);
    EXPECT_EQ(TStartForm::Destroyed, 1);
    // Re-created through the same reference and destroyed when the application leaves scope,
    // making two.
    app.CreateForm(form);
  }
  EXPECT_EQ(TStartForm::Destroyed, 2);
}

TEST_F(Forms, ClosingTheMainFormEndsTheApplicationAnotherFormOnlyHides) {
  TApplication app(nullptr);
  TScriptedForm* main = nullptr;
  TScriptedForm* other = nullptr;
  app.CreateForm(main);
  app.CreateForm(other);
  // Closing a form that is not the main form does not terminate the application.
  other->Close();
  EXPECT_FALSE(app.Terminated());
  main->Close();
  EXPECT_TRUE(app.Terminated());
}

TEST_F(Forms, RunShowsTheMainFormAndEndsWhenItIsClosed) {
  struct Case {
    const char* Name;
    std::function<void(std::uint32_t window)> Close;
  };
  // Three ways of closing, each pushed from the first paint so it arrives while Run's loop is
  // going.
  const Case cases[] = {
      {"close box or window manager", [](std::uint32_t w) { PushWindowEvent(w, SDL_WINDOWEVENT_CLOSE); }},
      {"Alt+F4", PushAltF4},
      {"quit request", [](std::uint32_t) { PushQuit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TApplication app(nullptr);
    TScriptedForm* form = nullptr;
    app.CreateForm(form);
    form->SetClientWidth(30);
    form->SetClientHeight(20);
    form->SetColor(clTeal);
    bool shownWhilePainting = false;
    form->OnFirstPaint = [&](TScriptedForm& f) {
      // The first paint happens after the form has been shown.
      shownWhilePainting = f.Showing();
      c.Close(f.WindowId());
    };
    app.Run();
    EXPECT_TRUE(shownWhilePainting);
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(form->Showing());
    // A close by the user ends with exit code 0.
    EXPECT_EQ(app.ExitCode(), 0) << "a close by the user";

    // What reached the window is the headless picture.
    SDL_Surface* screen = SDL_GetWindowSurface(SDL_GetWindowFromID(form->WindowId()));
    ASSERT_NE(screen, nullptr);
    // Rendering again headless gives the picture the window should hold.
    Surface expected = form->Render();
    ASSERT_GE(screen->w, 30);
    ASSERT_GE(screen->h, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) {
        // pitch is in bytes, so dividing by 4 gives the row length in 32-bit pixels; only the low
        // 24 bits are compared.
        std::uint32_t p = static_cast<const std::uint32_t*>(screen->pixels)[y * screen->pitch / 4 + x];
        ASSERT_EQ(p & 0xFFFFFF, expected.Pixel(x, y)) << x << ", " << y;
      }
  }
}

TEST_F(Forms, AWindowResizedByTheUserResizesTheFormAndItsAlignedControls) {
  TApplication app(nullptr);
  TScriptedForm* form = nullptr;
  app.CreateForm(form);
  auto* label = new TLabel(form);
  label->SetAlign(alClient);
  label->SetParent(form);
  // The resize is queued before the close, so the loop handles it first.
  form->OnFirstPaint = [](TScriptedForm& f) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = f.WindowId();
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // data1 and data2 carry the new width and height, 150 by 90, which become the client size; the
    // alClient label then fills it.
    e.window.data1 = 150;
    e.window.data2 = 90;
    SDL_PushEvent(&e);
    PushWindowEvent(f.WindowId(), SDL_WINDOWEVENT_CLOSE);
  };
  app.Run();
  EXPECT_EQ(form->ClientRect(), Rect(0, 0, 150, 90));
  EXPECT_EQ(label->BoundsRect(), Rect(0, 0, 150, 90));
}

TEST_F(Forms, AnExceptionInTheLoopIsShownAndTheLoopGoesOnAnAbortSilently) {
  struct Case {
    const char* Name;
    std::function<void()> Raise;
    std::size_t Messages;
  };
  // An ordinary exception is shown once in a box titled with the application's title; EAbort shows
  // nothing.
  const Case cases[] = {
      {"exception", [] { throw EInvalidOperation("Paint failed"); }, 1},
      {"abort", [] { throw EAbort("quiet"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MessageLog log;
    TApplication app(nullptr);
    app.SetTitle("Looping");
    TScriptedForm* form = nullptr;
    app.CreateForm(form);
    form->OnFirstPaint = [&](TScriptedForm& f) {
      // The close is queued before the throw, so after the exception is handled the loop still
      // finds it and ends.
      PushWindowEvent(f.WindowId(), SDL_WINDOWEVENT_CLOSE);
      c.Raise();
    };
    app.Run();
    EXPECT_TRUE(app.Terminated()) << "the close request after the exception was handled";
    ASSERT_EQ(log.Seen.size(), c.Messages);
    if (c.Messages) {
      EXPECT_EQ(log.Seen[0].Title, "Looping");
      EXPECT_EQ(log.Seen[0].Text, "Paint failed");
      EXPECT_EQ(log.Seen[0].Kind, MessageKind::Error);
    }
  }
}

TEST(Messages, ShowMessageAndShowExceptionGoThroughTheHook) {
  MessageLog log;
  // The global Application's title is expected to be the test program's name.
  EXPECT_EQ(Application->Title(), "test_forms");
  // ShowMessage goes through the same hook, with the global application's title and the
  // Information kind.
  ShowMessage("Datei fehlt \x84x\x93");
  TApplication app(nullptr);
  app.SetTitle("MrvDemo");
  // ShowException shows the exception's message with this application's title and the Error kind.
  app.ShowException(EResNotFound("Resource TFORM1 not found"));
  ASSERT_EQ(log.Seen.size(), 2u);
  EXPECT_EQ(log.Seen[0].Title, "test_forms");
  EXPECT_EQ(log.Seen[0].Text, "Datei fehlt \x84x\x93");
  EXPECT_EQ(log.Seen[0].Kind, MessageKind::Information);
  EXPECT_EQ(log.Seen[1].Title, "MrvDemo");
  EXPECT_EQ(log.Seen[1].Text, "Resource TFORM1 not found");
  EXPECT_EQ(log.Seen[1].Kind, MessageKind::Error);
}

TEST(Messages, WithoutADisplayTheTextGoesToStandardError) {
  // With no display, SystemMessageBox writes to standard error instead of showing a box.
  testing::internal::CaptureStderr();
  // The expected output is the title, a colon, then the text with both CR LF and a lone CR turned
  // into newlines; the title's bytes come out as the expected string gives them, not as passed.
  SystemMessageBox("Titel \xFC", "Zeile 1\r\nZeile 2\rZeile 3", MessageKind::Error);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Titel \xC3\xBC: Zeile 1\nZeile 2\nZeile 3\n");
}

TEST(Files, FileExistsSeesFilesNotDirectoriesAndGoesThroughTheHook) {
  // Writable template for mkdtemp, filled in place.
  char dir[] = "/tmp/mrv-files-XXXXXX";
  ASSERT_NE(::mkdtemp(dir), nullptr);
  AnsiString file = AnsiString(dir) + "/picture.bmp";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // Moves into the folder so a bare file name is resolved against it; the old directory is
  // restored before cleanup.
  ASSERT_EQ(::chdir(dir), 0);
  EXPECT_TRUE(FileExists("picture.bmp")) << "relative to the current directory";
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir)) << "a directory";
  EXPECT_FALSE(FileExists(file + ".missing"));
  // An empty path is not a file.
  EXPECT_FALSE(FileExists(""));
  ASSERT_EQ(::chdir(cwd), 0);
  std::remove(file.c_str());
  ::rmdir(dir);

  std::vector<AnsiString> asked;
  // While installed, the hook answers every FileExists call in place of the file system.
  auto saved = std::exchange(FileExistsHook, [&](const AnsiString& path) {
    asked.push_back(path);
    return path == "wanted";
  });
  EXPECT_TRUE(FileExists("wanted"));
  EXPECT_FALSE(FileExists("other"));
  // Restored before the expectation below, so a failure there still leaves the hook as it was.
  FileExistsHook = saved;
  EXPECT_EQ(asked, (std::vector<AnsiString>{"wanted", "other"}));
}
