/*
 * Checks how a test panel's picture sources interact: a file path, a resource number, a resource
 * name and a bitmap handed in directly. Each test observes which source fields the panel keeps,
 * what it loads and how many repaints it asks for. The fixture catches message boxes into a list
 * and gives each process its own temporary folder, restoring the system hook and removing the
 * folder afterwards. Each test calls Repaints once before the write under test, which empties the
 * invalidation counter, and again after it to count only that write's repaints.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Dialogs.h"
#include "PanelTestSupport.h"
#include "Streaming.h"

namespace fs = std::filesystem;

namespace {

// Embedded in this test executable by the build: BITMAP 7 and BITMAP "SAMPLE".
constexpr int kResourceNumber = 7;
const AnsiString kResourceName = "SAMPLE";
// Both files are 127 pixels wide, so a width of 127 below means a picture loaded and 0 means the
// picture is empty.
const AnsiString kPicture = MRV_TEST_DATA "/bmpsuite/g/rgb24.bmp";  // 127 x 64
const AnsiString kOther = MRV_TEST_DATA "/bmpsuite/g/pal8.bmp";     // 127 x 64, other pixels

struct PictureSources : ::testing::Test {
  // The panel counts its invalidations in Invalidations, which Repaints reads.
  TTestPanel panel{nullptr};
  std::vector<AnsiString> shown;
  fs::path dir;

  void SetUp() override {
    // Messages are recorded instead of shown, so a test can count them and compare their text.
    MessageBoxHook = [this](const AnsiString&, const AnsiString& text, MessageKind) { shown.push_back(text); };
    // The process id in the folder name keeps test processes running at once out of each other's
    // files.
    dir = fs::temp_directory_path() / ("mrv-picture-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // Restores the system hook, so the capture into this fixture's list does not outlive the
    // fixture.
    MessageBoxHook = SystemMessageBox;
    fs::remove_all(dir);
  }
  // std::exchange returns the count and leaves 0 behind, so each call reports only the repaints
  // since the previous call.
  int Repaints() { return std::exchange(panel.Invalidations, 0); }

  AnsiString Copy(const AnsiString& from, const char* name) {
    fs::path to = dir / name;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
  }
  // Gives a file that exists but holds no bitmap, so its load fails rather than being reported
  // missing.
  AnsiString Write(const char* name, const std::string& bytes) {
    fs::path to = dir / name;
    std::ofstream(to, std::ios::binary) << bytes;
    return to.string();
  }

  // The defaulted == compares all three members, so one EXPECT_EQ checks every source field at
  // once.
  struct Sources {
    AnsiString picture;
    int id;
    AnsiString name;
    friend bool operator==(const Sources&, const Sources&) = default;
  };
  Sources Fields() const { return {panel.Picture(), panel.ResourceID(), panel.ResourceName()}; }
};

// gtest finds this through the namespace of Sources, so a failing comparison prints the three
// fields rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const PictureSources::Sources& s) {
  return os << "{\"" << s.picture << "\", " << s.id << ", \"" << s.name << "\"}";
}

// The escaped bytes are split into separate literals because b and f are hex digits and would
// otherwise run into the escape.
AnsiString MissingMessage(const AnsiString& path) {
  return "Bild-Datei \n\"" + path +
         "\"\nwurde nicht gefunden!\n\nBitte Pfadnamen und Schreibweise \xFC"
         "berpr\xFC"
         "fen.";
}

}  // namespace

TEST_F(PictureSources, EachWriteLeavesTheSourceFieldsItsRowGives) {
  TBitmap given;
  given.LoadFromFile(kOther);
  AnsiString junk = Write("junk.bmp", "not a bitmap at all");
  // A path that loads keeps the path with number -1, a number keeps only the number, and a name
  // keeps the name with number 0. A bitmap or any failure clears everything, except that a failed
  // name still reads number 0.
  const struct {
    const char* name;
    std::function<void()> write;
    Sources fields;
    int width;  // 0: an empty picture
  } rows[] = {
      {"Picture that loads", [&] { panel.SetPicture(kPicture); }, {kPicture, -1, ""}, 127},
      {"ResourceID that loads", [&] { panel.SetResourceID(kResourceNumber); }, {"", kResourceNumber, ""}, 127},
      {"ResourceName that loads", [&] { panel.SetResourceName(kResourceName); }, {"", 0, kResourceName}, 127},
      {"Bitmap with a bitmap", [&] { panel.SetBitmap(&given); }, {"", -1, ""}, 127},
      {"Bitmap with null", [&] { panel.SetBitmap(nullptr); }, {"", -1, ""}, 0},
      {"Picture empty", [&] { panel.SetPicture(""); }, {"", -1, ""}, 0},
      {"Picture whose load fails", [&] { panel.SetPicture(junk); }, {"", -1, ""}, 0},
      {"ResourceID whose load fails", [&] { panel.SetResourceID(9999); }, {"", -1, ""}, 0},
      {"ResourceName whose load fails", [&] { panel.SetResourceName("NOSUCH"); }, {"", 0, ""}, 0},
  };
  for (const auto& row : rows) {
    // Every row starts from a picture that came from a resource name.
    panel.SetPicture("");
    // Starting each row from a name-loaded picture makes any clearing or replacement show in both
    // the fields and the width.
    panel.SetResourceName(kResourceName);
    ASSERT_FALSE(panel.Bitmap()->Empty());
    Repaints();
    row.write();
    EXPECT_EQ(Fields(), row.fields) << row.name;
    EXPECT_EQ(panel.Bitmap()->Width(), row.width) << row.name;
    // Every write, whether it loads, clears or fails, asks for exactly one repaint.
    EXPECT_EQ(Repaints(), 1) << row.name;
  }
  // Failed loads in the table show no message; only a missing path does, as the next test checks.
  EXPECT_TRUE(shown.empty());
}

TEST_F(PictureSources, AMissingPathShowsTheMessageAndChangesNothing) {
  panel.SetPicture(kPicture);
  Repaints();
  TBitmap* before = panel.Bitmap();
  // The second path is the temporary folder itself, which exists but is no file, and it is treated
  // like a missing one.
  for (AnsiString path : {AnsiString(dir.string() + "/missing.bmp"), AnsiString(dir.string())}) {
    shown.clear();
    panel.SetPicture(path);
    ASSERT_EQ(shown.size(), 1u) << path;
    EXPECT_EQ(shown[0], MissingMessage(path));
    EXPECT_EQ(Fields(), (Sources{kPicture, -1, ""}));
    // The very same bitmap object stays, not just an equal picture.
    EXPECT_EQ(panel.Bitmap(), before);
    EXPECT_EQ(panel.Bitmap()->Width(), 127);
    EXPECT_EQ(Repaints(), 0);
  }
  EXPECT_EQ(MissingMessage("x").substr(0, 13), "Bild-Datei \n\"");
}

// Setting the path the panel already holds does not load again, so removing the file first causes
// neither a message nor an empty picture.
TEST_F(PictureSources, TheSamePathAgainOnlyRepaintsEvenWhenTheFileIsGone) {
  AnsiString path = Copy(kPicture, "a.bmp");
  panel.SetPicture(path);
  fs::remove(path);
  Repaints();
  panel.SetPicture(path);
  EXPECT_EQ(Repaints(), 1);
  EXPECT_EQ(panel.Bitmap()->Width(), 127);
  EXPECT_TRUE(shown.empty());
}

// Both files exist side by side because the file system tells the names apart; a changed surface
// proves the second file was loaded.
TEST_F(PictureSources, APathDifferingOnlyInCaseIsANewPath) {
  AnsiString lower = Copy(kPicture, "pic.bmp");
  AnsiString upper = Copy(kOther, "PIC.bmp");
  panel.SetPicture(lower);
  const Surface first = panel.Bitmap()->DrawSurface();
  Repaints();
  panel.SetPicture(upper);
  EXPECT_EQ(panel.Picture(), upper);
  EXPECT_EQ(Repaints(), 1);
  EXPECT_FALSE(panel.Bitmap()->DrawSurface() == first) << "the other file was loaded";
}

TEST_F(PictureSources, AFifoOrADeviceIsAFileThatCannotBeReadAndNeverBlocks) {
  fs::path fifo = dir / "pipe.bmp";
  // A FIFO with no writer exists on disk, so it is not reported missing; the load must fail
  // without waiting for data, as it must for the endless /dev/zero.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (AnsiString path : {AnsiString(fifo.string()), AnsiString("/dev/zero")}) {
    panel.SetPicture(kPicture);
    Repaints();
    panel.SetPicture(path);
    EXPECT_TRUE(shown.empty()) << path;
    EXPECT_TRUE(panel.Bitmap()->Empty()) << path;
    EXPECT_EQ(Fields(), (Sources{"", -1, ""})) << path;
    EXPECT_EQ(Repaints(), 1) << path;
  }
}

// Unlike an empty Picture, which clears, these writes leave the fields, the picture and the
// repaint count untouched.
TEST_F(PictureSources, NegativeNumbersAndEmptyNamesDoNothingAtAll) {
  panel.SetPicture(kPicture);
  Repaints();
  panel.SetResourceID(-1);
  panel.SetResourceID(-7);
  panel.SetResourceName("");
  EXPECT_EQ(Fields(), (Sources{kPicture, -1, ""}));
  EXPECT_FALSE(panel.Bitmap()->Empty());
  EXPECT_EQ(Repaints(), 0);
}

TEST_F(PictureSources, AfterANameTheNumberReadsZeroAndWritingZeroOnlyRepaints) {
  panel.SetResourceName("sample");  // names compare case-insensitively in the executable
  EXPECT_EQ(Fields(), (Sources{"", 0, "sample"}));
  TBitmap* current = panel.Bitmap();
  Repaints();
  // Writing 0 matches the number a name reads, so nothing reloads and the name stays.
  panel.SetResourceID(0);
  EXPECT_EQ(Repaints(), 1);
  EXPECT_EQ(panel.Bitmap(), current);
  EXPECT_EQ(panel.ResourceName(), "sample");
}

TEST_F(PictureSources, BitmapCopiesAndLaterChangesToTheSourceDoNotReachThePanel) {
  auto source = std::make_unique<TBitmap>();
  source->LoadFromFile(kPicture);
  panel.SetBitmap(source.get());
  const Surface copy = panel.Bitmap()->DrawSurface();
  // Changing and resizing the source, then destroying it, leaves the panel's surface as it was, so
  // the panel holds its own copy.
  source->Handle()->SetPixel(0, 0, 0x123456);
  source->SetSize(3, 3);
  EXPECT_EQ(panel.Bitmap()->DrawSurface(), copy);
  source.reset();
  EXPECT_EQ(panel.Bitmap()->DrawSurface(), copy);
}

TEST_F(PictureSources, BitmapWithItsOwnObjectKeepsThePictureAndClearsTheSources) {
  panel.SetPicture(kPicture);
  Repaints();
  panel.SetBitmap(panel.Bitmap());
  EXPECT_EQ(Fields(), (Sources{"", -1, ""}));
  EXPECT_EQ(panel.Bitmap()->Width(), 127);
  EXPECT_EQ(Repaints(), 1);
}

// Edits through the returned bitmap go past the setters, so they neither repaint nor clear the
// path.
TEST_F(PictureSources, ChangingThePictureInPlaceNeitherRepaintsNorTouchesTheSources) {
  panel.SetPicture(kPicture);
  Repaints();
  panel.Bitmap()->Handle()->SetPixel(0, 0, 0xABCDEF);
  panel.Bitmap()->SetSize(20, 10);
  EXPECT_EQ(Repaints(), 0);
  EXPECT_EQ(Fields(), (Sources{kPicture, -1, ""}));
}

// A relative picture name of a description read from a file counts from the file's folder
// first, then from the working folder; a resource's description and code outside a read look
// in the working folder alone. What is stored stays the name as written.
TEST_F(PictureSources, ARelativeNameCountsFromTheDescriptionsFolderThenTheWorkingFolder) {
  fs::create_directories(dir / "forms");
  fs::copy_file(kPicture, dir / "forms" / "beside.bmp");
  fs::copy_file(kPicture, dir / "here.bmp");
  const AnsiString folder = dir.string() + "/";
  const AnsiString absolute = folder + "here.bmp";
  struct Row {
    const char* name;
    TDescriptionOrigin origin;
    AnsiString picture;
    std::vector<AnsiString> asked;
    // In the expected lists, each FileExists query is recorded in order. The working folder is the
    // temporary folder after chdir, so a bare name asked there finds here.bmp but not beside.bmp.
    int width;  // of what was loaded; 0: nothing
  } rows[] = {
      {"beside the file", FileOrigin(folder + "forms/Main.dfm"), "beside.bmp", {folder + "forms/beside.bmp"}, 127},
      {"in the working folder",
       FileOrigin(folder + "forms/Main.dfm"),
       "here.bmp",
       {folder + "forms/here.bmp", "here.bmp"},
       127},
      {"file named without a folder", FileOrigin("Main.dfm"), "beside.bmp", {"beside.bmp"}, 0},
      {"relative folder", FileOrigin("forms/Main.dfm"), "beside.bmp", {"forms/beside.bmp"}, 127},
      {"absolute name", FileOrigin(folder + "forms/Main.dfm"), absolute, {absolute}, 127},
      {"resource", ResourceOrigin("forms/TFORM1"), "beside.bmp", {"beside.bmp"}, 0},
      {"unnamed", {}, "here.bmp", {"here.bmp"}, 127},
  };
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // Moving into the temporary folder makes relative names resolve against the files made above.
  ASSERT_EQ(::chdir(dir.c_str()), 0);
  std::vector<AnsiString> asked;
  // The recorder still answers from the real file system, so loading behaves as usual while every
  // probed path is logged.
  auto saved = std::exchange(FileExistsHook, [&](const AnsiString& path) {
    asked.push_back(path);
    return SystemFileExists(path);
  });
  for (const Row& row : rows) {
    asked.clear();
    shown.clear();
    const AnsiString text = "object P: TMurvane\n  Picture = '" + row.picture + "'\nend\n";
    std::unique_ptr<TComponent> read(
        CreateComponentFromDescription(TBytes(text.begin(), text.end()), nullptr, {}, row.origin));
    const auto& p = dynamic_cast<TMurvane&>(*read);
    EXPECT_EQ(asked, row.asked) << row.name;
    EXPECT_EQ(p.Bitmap()->Width(), row.width) << row.name;
    // A failed load shows exactly one message; a successful one shows none.
    EXPECT_EQ(shown.size(), row.width ? 0u : 1u) << row.name;
    EXPECT_EQ(p.Picture(), row.width ? row.picture : "") << row.name;
    // Only a loaded picture is written back, and it is written under the name as given rather than
    // the resolved path.
    EXPECT_EQ(WriteComponentText(*read).find("Picture = '" + row.picture + "'\n") != AnsiString::npos, row.width > 0)
        << row.name;
  }
  // Outside a read, the working folder alone.
  asked.clear();
  // No description is being read here, so only the working folder is asked.
  panel.SetPicture("beside.bmp");
  EXPECT_EQ(asked, std::vector<AnsiString>{"beside.bmp"});
  FileExistsHook = saved;
  ASSERT_EQ(::chdir(cwd), 0);
}
