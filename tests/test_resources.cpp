// Resources embedded in this test executable by murvane_add_resources and
// murvane_add_form_resource (see CMakeLists.txt), found through module 0.

#include <gtest/gtest.h>

#include "Bitmap.h"
#include "FormTestClasses.h"
#include "Resources.h"
#include "Streaming.h"

namespace {

// Reads at most 1 << 20, that is 1048576, bytes, enough for the test files compared here.
TBytes FileBytes(const AnsiString& path) { return ReadRegularFile(path, 1 << 20); }

TEST(Resources, RcdataAndIconHoldTheFileAsItIs) {
  const TBytes* notes = FindResource(0, ResourceType::RCData, "Notes");
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(*notes, FileBytes(MRV_TEST_DATA "/forms/notes.txt"));
  const TBytes* icon = FindResource(0, ResourceType::Icon, 1);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(*icon, FileBytes(MRV_SOURCE_DIR "/src/demo/MrvDemo.ico"));
}

TEST(Resources, BitmapsAreDibsWithoutTheFileHeader) {
  TBytes file = FileBytes(MRV_TEST_DATA "/bmpsuite/g/pal8.bmp");
  const TBytes* dib = FindResource(0, ResourceType::Bitmap, 7);
  ASSERT_NE(dib, nullptr);
  // The 14 bytes skipped are the BMP file header, which the resource does not store.
  EXPECT_EQ(*dib, TBytes(file.begin() + 14, file.end()));
}

TEST(Resources, NamesCompareCaseInsensitivelyAndNumbersAreNotNames) {
  for (const char* name : {"Sample", "SAMPLE", "sample"})
    EXPECT_NE(FindResource(0, ResourceType::Bitmap, name), nullptr) << name;
  EXPECT_EQ(FindResource(0, ResourceType::Bitmap, "7"), nullptr);
  // "#7" names the number 7, while "7" is a name that no resource has.
  EXPECT_EQ(FindResource(0, ResourceType::Bitmap, "#7"), FindResource(0, ResourceType::Bitmap, 7));
  EXPECT_EQ(FindResource(0, ResourceType::Bitmap, 8), nullptr);
  EXPECT_EQ(FindResource(0, ResourceType::RCData, "Sample"), nullptr) << "another type";
  // Module 1 has no resources of this executable, so the lookup finds nothing.
  EXPECT_EQ(FindResource(1, ResourceType::Bitmap, "Sample"), nullptr) << "another module";
}

TEST(Resources, BitmapsLoadByNumberAndByName) {
  TBitmap byNumber, byName, fromFile;
  byNumber.LoadFromResourceID(0, 7);
  fromFile.LoadFromFile(MRV_TEST_DATA "/bmpsuite/g/pal8.bmp");
  EXPECT_EQ(byNumber.DrawSurface(), fromFile.DrawSurface());
  byName.LoadFromResourceName(0, "sample");
  fromFile.LoadFromFile(MRV_TEST_DATA "/bmpsuite/g/rgb24.bmp");
  EXPECT_EQ(byName.DrawSurface(), fromFile.DrawSurface());
  // A missing resource throws EResNotFound rather than leaving the bitmap as it was.
  EXPECT_THROW(byName.LoadFromResourceID(0, 8), EResNotFound);
  EXPECT_THROW(byName.LoadFromResourceName(0, "Missing"), EResNotFound);
}

TEST(Resources, FormDescriptionIsEmbeddedInTheBinaryFormAndReadsIntoItsRoot) {
  RegisterTestClasses();
  const TBytes* form = FindResource(0, ResourceType::RCData, "TTESTROOT");
  ASSERT_NE(form, nullptr);
  // The embedded form is the text description converted to its binary form.
  EXPECT_EQ(*form, ObjectTextToBinary(FileBytes(MRV_TEST_DATA "/forms/root.dfm")));

  TTestRoot root(nullptr);
  ReadComponentResource(root, "TTestRoot");
  EXPECT_EQ(root.Caption(), "From a resource");
  ASSERT_NE(root.First, nullptr);
  EXPECT_EQ(root.First->Font()->Height(), -13);
  ASSERT_NE(root.Second, nullptr);
  EXPECT_EQ(root.Second->Data(), (TBytes{1, 2, 3, 4, 5}));
  EXPECT_THROW(ReadComponentResource(root, "TNOFORM"), EResNotFound);
}

// The build embeds beside the stream where its records stood in the text: a mistake in the
// description names the file (from the top source folder, not the build machine's path) and
// the line the author wrote, and the resource, and what was likely meant.
TEST(Resources, AMistakeInAnEmbeddedDescriptionNamesTheLineOfItsText) {
  RegisterTestClasses();
  TTestRoot root(nullptr);
  try {
    ReadComponentResource(root, "TMISSPELT");
    ADD_FAILURE() << "read";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(),
              "Error reading Second.Coumt at tests/data/forms/Misspelt.dfm:8:5 (resource TMISSPELT): property Coumt "
              "does not exist; did you mean Count?");
  }
}

}  // namespace
