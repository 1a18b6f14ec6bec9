// Form descriptions: both forms read into components and written from them, the converters,
// and bad input with its messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "FormTestClasses.h"
#include "Streaming.h"

namespace {

// Copies each character of the string into a byte vector, so text fixtures can go wherever a
// description is taken as TBytes; Text below does the reverse, so that pieces of a written binary
// can be compared as strings.
TBytes Bytes(const AnsiString& s) { return TBytes(s.begin(), s.end()); }
AnsiString Text(const TBytes& b) { return AnsiString(b.begin(), b.end()); }

// Little-endian pieces of a binary stream.
class TStreamBuilder {
 public:
  // Appends the given values in order, each cut to its low 8 bits by the cast, so Raw({-1}) and
  // Raw({0x1FF}) both append 0xFF.
  TStreamBuilder& Raw(std::initializer_list<int> bytes) {
    // The old size is kept so that the transform writes into the newly added tail and not over
    // bytes appended earlier.
    const std::size_t at = FBytes.size();
    FBytes.resize(at + bytes.size());
    std::transform(bytes.begin(), bytes.end(), FBytes.begin() + static_cast<std::ptrdiff_t>(at),
                   [](int b) { return static_cast<std::uint8_t>(b); });
    return *this;
  }
  TStreamBuilder& Raw(const AnsiString& s) {
    FBytes.insert(FBytes.end(), s.begin(), s.end());
    return *this;
  }
  // A length byte followed by the characters. The length goes through Raw and so keeps only its
  // low byte; the form is right only for strings of at most 255 bytes.
  TStreamBuilder& Short(const AnsiString& s) { return Raw({static_cast<int>(s.size())}).Raw(s); }
  // Least significant byte first: Long(0x7FFFFFFF) appends FF FF FF 7F, and Long(100) appends 64
  // 00 00 00.
  TStreamBuilder& Long(std::uint32_t n) {
    return Raw({int(n & 0xFF), int(n >> 8 & 0xFF), int(n >> 16 & 0xFF), int(n >> 24)});
  }
  // Moves the bytes out, which leaves FBytes valid but unspecified, so Take ends a chain and the
  // builder is not reused after it.
  TBytes Take() { return std::move(FBytes); }

 private:
  // The bytes in the order the calls appended them.
  TBytes FBytes;
};

// "TPF0", a TTestRoot named R with one property whose value bytes are given, no children.
TBytes RootWith(const AnsiString& property, std::initializer_list<int> value) {
  // Signature, class, object name and property name, then the caller's bytes (a value tag first),
  // then two zero bytes closing the root's property list and its list of children. Offsets in the
  // messages below count from here: the property name starts at byte 16 (4 + 10 + 2) and a Caption
  // value's tag is at byte 24.
  return TStreamBuilder().Raw("TPF0").Short("TTestRoot").Short("R").Short(property).Raw(value).Raw({0, 0}).Take();
}

// The hex of a bitmap as the Bitmap.Data property carries it; the reads expect from it a picture 1
// pixel wide and high whose pixel is 0xFF0000. kDescription holds the same two lines.
const AnsiString kOneByOneRed =
    "3A000000424D3A00000000000000360000002800000001000000010000000100"
    "18000000000004000000000000000000000000000000000000000000FF00";

// Written in the classic layout, so the writer must give back exactly this text.
const AnsiString kDescription =
    "object Root1: TTestRoot\n"
    "  Count = 200\n"
    "  Caption = 'Root'\n"
    "  object First: TTestNode\n"
    "    Tag = 7\n"
    "    Count = Unlimited\n"
    "    Shade = shDark\n"
    "    Edges = [edLeft, edBottom]\n"
    "    Color = clBtnFace\n"
    "    Caption = \n"
    "      'A caption longer than sixty-four characters, with a quote '#39' and ' +\n"
    "      'a line break'#13#10'in it.'\n"
    "    Enabled = False\n"
    "    ParentFont = False\n"
    "    Font.Charset = ANSI_CHARSET\n"
    "    Font.Color = clRed\n"
    "    Font.Height = -13\n"
    "    Font.Name = 'Arial'\n"
    "    Font.Style = [fsBold, fsItalic]\n"
    "    Bitmap.Data = {\n"
    "      3A000000424D3A00000000000000360000002800000001000000010000000100\n"
    "      18000000000004000000000000000000000000000000000000000000FF00}\n"
    "    Data = {\n"
    "      000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
    "      FFFE}\n"
    "    object Inner: TTestNode\n"
    "      Color = 1193046\n"
    "    end\n"
    "  end\n"
    "  object Second: TTestNode\n"
    "    Shade = shMedium\n"
    "  end\n"
    "  object TTestNode\n"
    "  end\n"
    "end\n";

// SetUp registers the test classes before every test; every read below names TTestRoot or
// TTestNode and relies on finding them.
class StreamingTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }

  // The root as the caller gave it, after a read that failed.
  static void ExpectUntouched(const TTestRoot& root) {
    // A failed read must remove everything it created. First is created before each bad case
    // fails, so its binding must be cleared as well, the name must be back to what the caller set,
    // and the loading state must be off.
    EXPECT_EQ(root.ComponentCount(), 0);
    EXPECT_EQ(root.First, nullptr);
    EXPECT_EQ(root.Second, nullptr);
    EXPECT_EQ(root.Name(), "Before");
    EXPECT_FALSE(root.Loading());
    EXPECT_TRUE(root.Kids().empty());
  }
};

// Checks every value that kDescription spells, whichever form it was read from; both the round
// trip and the creation test use it.
void ExpectReadsAsDescription(const TTestRoot& root) {
  EXPECT_EQ(root.Name(), "Root1");
  EXPECT_EQ(root.Count(), 200);
  EXPECT_EQ(root.Caption(), "Root");
  ASSERT_NE(root.First, nullptr);
  ASSERT_NE(root.Second, nullptr);
  const TTestNode& first = *root.First;
  EXPECT_EQ(first.Name(), "First");
  EXPECT_EQ(first.Tag(), 7);
  // The identifier Unlimited is read as -1 for Count; the ident-map case below reads UNLIMITED the
  // same way.
  EXPECT_EQ(first.Count(), -1);
  EXPECT_EQ(first.Shade(), shDark);
  // A set is held as a bit mask with one bit for each element's ordinal.
  EXPECT_EQ(first.Edges(), (1 << edLeft) | (1 << edBottom));
  EXPECT_EQ(first.Color(), clBtnFace);
  // The two quoted pieces joined by + are one string; #39 becomes a quote and #13#10 becomes CR
  // LF.
  EXPECT_EQ(first.Caption(), "A caption longer than sixty-four characters, with a quote ' and a line break\r\nin it.");
  EXPECT_FALSE(first.Enabled());
  // Font() and Bitmap() are called through const_cast, so they are reached on a non-const object.
  EXPECT_EQ(const_cast<TTestNode&>(first).Font()->Charset(), ANSI_CHARSET);
  EXPECT_EQ(const_cast<TTestNode&>(first).Font()->Color(), clRed);
  EXPECT_EQ(const_cast<TTestNode&>(first).Font()->Height(), -13);
  EXPECT_EQ(const_cast<TTestNode&>(first).Font()->Name(), "Arial");
  EXPECT_EQ(const_cast<TTestNode&>(first).Font()->Style(), FontStyle(fsBold) | FontStyle(fsItalic));
  TBitmap* bitmap = const_cast<TTestNode&>(first).Bitmap();
  EXPECT_EQ(bitmap->Width(), 1);
  EXPECT_EQ(bitmap->Height(), 1);
  EXPECT_EQ(bitmap->DrawSurface().Pixel(0, 0), 0xFF0000u);
  // 32 bytes on the first hex line (00 to 1F) plus FF FE make 34, so index 31 holds 0x1F and index
  // 33 holds 0xFE.
  ASSERT_EQ(first.Data().size(), 34u);
  EXPECT_EQ(first.Data()[31], 0x1F);
  EXPECT_EQ(first.Data()[33], 0xFE);
  ASSERT_EQ(first.Kids().size(), 1u);
  EXPECT_EQ(first.Kids()[0]->Name(), "Inner");
  EXPECT_EQ(first.Kids()[0]->Color(), 0x123456);
  EXPECT_EQ(root.Second->Shade(), shMedium);
  // Three children: First, Second and the unnamed TTestNode, whose name is read as the empty
  // string.
  ASSERT_EQ(root.Kids().size(), 3u);
  EXPECT_EQ(root.Kids()[2]->Name(), "");
}

// The text must be in the writer's exact layout: text to binary and back gives the same text, and
// a read of either form must write back the same text and the same bytes.
TEST_F(StreamingTest, HandWrittenTextAndItsBinaryReadToTheSameObjectsAndWriteBackTheSameText) {
  TBytes binary = ObjectTextToBinary(Bytes(kDescription));
  ASSERT_TRUE(IsBinaryFormDescription(binary));
  EXPECT_EQ(ObjectBinaryToText(binary), kDescription);

  // ReadComponentFromDescription takes either form and tells them apart itself, so one loop covers
  // both.
  for (const TBytes& description : {Bytes(kDescription), binary}) {
    TTestRoot root(nullptr);
    ReadComponentFromDescription(description, root);
    ExpectReadsAsDescription(root);
    EXPECT_EQ(WriteComponentText(root), kDescription);
    EXPECT_EQ(WriteComponentBinary(root), binary);
  }
}

// Ownership is flat and parenting follows nesting: all four created components (First, Inner,
// Second and the unnamed one) are owned by the root, yet Inner's parent is First.
TEST_F(StreamingTest, EverythingCreatedIsOwnedByTheRootParentedToTheEnclosingObjectAndLoaded) {
  TTestRoot root(nullptr);
  ReadComponentFromDescription(Bytes(kDescription), root);
  ASSERT_EQ(root.ComponentCount(), 4);
  for (int i = 0; i < root.ComponentCount(); ++i) {
    auto* node = dynamic_cast<TTestNode*>(root.Components(i));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Owner(), &root);
    // Loaded is called exactly once on each component, and Loading is off for all of them after
    // the read. The WroteWhileLoading checks at the end show that the properties were set while it
    // was still on.
    EXPECT_EQ(node->LoadedCalls, 1) << node->Name();
    EXPECT_FALSE(node->Loading());
  }
  // Components are owned in stream order, so the first child read is Components(0).
  EXPECT_EQ(root.Components(0), root.First);
  EXPECT_EQ(root.First->ParentNode(), &root);
  EXPECT_EQ(root.FindComponent("Inner")->GetParentComponent(), root.First);
  EXPECT_EQ(root.LoadedCalls, 1);
  EXPECT_FALSE(root.Loading());
  EXPECT_TRUE(root.First->WroteWhileLoading);
  EXPECT_TRUE(root.WroteWhileLoading);
}

// Setters run in the order the properties appear, and a repeated property is set again; here Count
// is set to 3 and then 4, and the last value stays.
TEST_F(StreamingTest, ValuesGoThroughTheWritesInStreamOrder) {
  TTestRoot root(nullptr);
  ReadComponentFromDescription(Bytes("object R: TTestRoot\n  Shade = shDark\n  Count = 3\n  Caption = 'x'\n"
                                     "  Count = 4\nend\n"),
                               root);
  EXPECT_EQ(root.Writes, (std::vector<AnsiString>{"Shade", "Count", "Caption", "Count"}));
  EXPECT_EQ(root.Count(), 4);
}

// The bitmap's data goes into the bitmap the root already holds (the pointer is unchanged), and it
// does not show as a property write on the root.
TEST_F(StreamingTest, BitmapDataStreamsIntoTheObjectsOwnBitmap) {
  TTestRoot root(nullptr);
  TBitmap* before = root.Bitmap();
  ReadComponentFromDescription(Bytes("object R: TTestRoot\n  Bitmap.Data = {" + kOneByOneRed + "}\nend\n"), root);
  EXPECT_EQ(root.Bitmap(), before);
  EXPECT_EQ(root.Bitmap()->Width(), 1);
  EXPECT_TRUE(root.Writes.empty());
}

// A fixed binary of 80 bytes for a small form, checked in both directions, so the text writer must
// also reproduce this indentation and these line ends exactly.
TEST_F(StreamingTest, WorkedExampleOfTheFormatIsEightyBytesExactly) {
  const AnsiString text =
      "object Form1: TForm1\n"
      "  Left = 200\n"
      "  Caption = 'Demo'\n"
      "  object Panel1: TPanel\n"
      "    Width = 300\n"
      "    Font.Height = -11\n"
      "  end\n"
      "end\n";
  const TBytes expected = {0x54, 0x50, 0x46, 0x30, 0x06, 0x54, 0x46, 0x6F, 0x72, 0x6D, 0x31, 0x05, 0x46, 0x6F,
                           0x72, 0x6D, 0x31, 0x04, 0x4C, 0x65, 0x66, 0x74, 0x03, 0xC8, 0x00, 0x07, 0x43, 0x61,
                           0x70, 0x74, 0x69, 0x6F, 0x6E, 0x06, 0x04, 0x44, 0x65, 0x6D, 0x6F, 0x00, 0x06, 0x54,
                           0x50, 0x61, 0x6E, 0x65, 0x6C, 0x06, 0x50, 0x61, 0x6E, 0x65, 0x6C, 0x31, 0x05, 0x57,
                           0x69, 0x64, 0x74, 0x68, 0x03, 0x2C, 0x01, 0x0B, 0x46, 0x6F, 0x6E, 0x74, 0x2E, 0x48,
                           0x65, 0x69, 0x67, 0x68, 0x74, 0x02, 0xF5, 0x00, 0x00, 0x00};
  EXPECT_EQ(ObjectTextToBinary(Bytes(text)), expected);
  EXPECT_EQ(ObjectBinaryToText(expected), text);
}

// Every kind of value the text form has, in the writer's own layout. (Names beyond ASCII
// bring the byte-order mark, and with it another spelling of ANSI strings: see below.)
TEST_F(StreamingTest, TextToBinaryToTextKeepsEveryKindOfValue) {
  // A text already in the writer's layout: it must come back unchanged from the binary, and a
  // second conversion must give the same bytes. That is the strongest round trip the three lines
  // below ask for.
  const AnsiString text =
      "inherited Thing: TThing [2]\n"
      "  I8 = -5\n"
      "  I16 = 300\n"
      "  I32 = -70000\n"
      "  I64 = 5000000000\n"
      "  Ext = 1.5\n"
      "  Big = 1e+300\n"
      "  Sgl = 2.5s\n"
      "  Dt = 45000.25d\n"
      "  Cur = -123456c\n"
      "  Empty = ''\n"
      "  Ctl = #0'a'#9'b\xFF'\n"
      "  High = 'caf\xE9 \x80'\n"
      "  Wide = 'K'#243#322'ko i krzy'#380'yk '#128' '#128512\n"
      "  Ref = Other.Thing\n"
      "  T = True\n"
      "  F = False\n"
      "  N = nil\n"
      "  Nu = Null\n"
      "  Bin = {}\n"
      "  S0 = []\n"
      "  S2 = [a, b]\n"
      "  L0 = ()\n"
      "  L = (\n"
      "    'one'\n"
      "    2\n"
      "    (\n"
      "      x))\n"
      "  C0 = <>\n"
      "  C = <\n"
      "    item\n"
      "      A = 1\n"
      "      B.C = 'x'\n"
      "    end\n"
      "    item[3]\n"
      "    end>\n"
      "  inline Part: TPart\n"
      "  end\n"
      "  object TPart [0]\n"
      "  end\n"
      "end\n";
  TBytes binary = ObjectTextToBinary(Bytes(text));
  EXPECT_EQ(ObjectBinaryToText(binary), text);
  EXPECT_EQ(ObjectTextToBinary(Bytes(ObjectBinaryToText(binary))), binary);
  // Index 4 is the first byte after the four-byte signature.
  EXPECT_EQ(binary[4], 0xF3) << "prefix byte: inherited, child position";
}

// Each value type in its one spelling of each form: text to binary, binary to text, and
// the two round trips.
TEST_F(StreamingTest, EachValueTypeHasOneSpellingInEachForm) {
  // text is the value as written after "P = ", and binary is what RootWith places as P's value, so
  // each comparison covers the whole stream and not just the value.
  struct Case {
    AnsiString text;
    std::initializer_list<int> binary;  // the tag and its payload
  } cases[] = {
      {"-5", {2, 0xFB}},
      {"300", {3, 0x2C, 0x01}},
      {"-70000", {4, 0x90, 0xEE, 0xFE, 0xFF}},
      {"5000000000", {19, 0x00, 0xF2, 0x05, 0x2A, 0x01, 0x00, 0x00, 0x00}},
      {"1.5", {5, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}},
      {"2.5s", {15, 0x00, 0x00, 0x20, 0x40}},
      {"34700.0d", {17, 0x00, 0x00, 0x00, 0x00, 0x80, 0xF1, 0xE0, 0x40}},
      {"25000c", {16, 0xA8, 0x61, 0, 0, 0, 0, 0, 0}},
      {"'ab'", {6, 2, 'a', 'b'}},
      {"'\xE9'#13", {6, 2, 0xE9, 13}},
      {"'K'#322", {18, 2, 0, 0, 0, 'K', 0, 0x42, 0x01}},
      {"#128", {18, 1, 0, 0, 0, 0x80, 0}},
      {"#128512", {18, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}},
      {"#55296'x'", {18, 2, 0, 0, 0, 0x00, 0xD8, 'x', 0}},
      {"alTop", {7, 5, 'a', 'l', 'T', 'o', 'p'}},
      {"Other.Thing", {7, 11, 'O', 't', 'h', 'e', 'r', '.', 'T', 'h', 'i', 'n', 'g'}},
      {"True", {9}},
      {"False", {8}},
      {"nil", {13}},
      {"Null", {0}},
      {"[a, bc]", {11, 1, 'a', 2, 'b', 'c', 0}},
      {"[]", {11, 0}},
      {"(\n    'x'\n    1)", {1, 6, 1, 'x', 2, 1, 0}},
      {"{\n    01FF}", {10, 2, 0, 0, 0, 0x01, 0xFF}},
      {"<\n    item\n      A = 1\n    end\n    item[3]\n    end>", {14, 1, 1, 'A', 2, 1, 0, 2, 3, 1, 0, 0}},
  };
  // Each case is wrapped in a one-property TTestRoot and checked both ways. The unpaired surrogate
  // #55296 must also survive both directions as it is.
  for (const Case& c : cases) {
    const AnsiString text = "object R: TTestRoot\n  P = " + c.text + "\nend\n";
    const TBytes binary = RootWith("P", c.binary);
    EXPECT_EQ(ObjectTextToBinary(Bytes(text)), binary) << c.text;
    EXPECT_EQ(ObjectBinaryToText(binary), text) << c.text;
  }
  // A UTF-8 string has no spelling of its own: it comes back as a wide string.
  EXPECT_EQ(ObjectBinaryToText(RootWith("P", {20, 3, 0, 0, 0, 'K', 0xC5, 0x82})),
            "object R: TTestRoot\n  P = 'K'#322\nend\n");
}

TEST_F(StreamingTest, CrLfLineEndsAndAByteOrderMarkReadAsPlainText) {
  // A copy of kDescription with every LF turned into CR LF and every other character kept.
  AnsiString crlf;
  for (char c : kDescription) crlf += c == '\n' ? AnsiString("\r\n") : AnsiString(1, c);
  const TBytes expected = ObjectTextToBinary(Bytes(kDescription));
  // kDescription is all ASCII, so neither CR LF nor a leading byte-order mark may change the
  // binary at all.
  EXPECT_EQ(ObjectTextToBinary(Bytes(crlf)), expected);
  EXPECT_EQ(ObjectTextToBinary(Bytes("\xEF\xBB\xBF" + crlf)), expected);
  // After the mark, literal characters are UTF-8 and names may hold any.
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(Bytes("\xEF\xBB\xBFobject Lbl\xD0\xA1: TLabel\r\n"
                                                        "  Caption = 'caf\xC3\xA9 \xE2\x86\x92'\r\nend\r\n"))),
            "\xEF\xBB\xBFobject Lbl\xD0\xA1: TLabel\n  Caption = 'caf'#233' '#8594\nend\n");
}

// Outside quoted strings nothing but the mark says the text is UTF-8, so the writer puts it
// first exactly when a name, class, property, identifier or set element holds more than
// ASCII; an ANSI string's bytes above 127 are then spelled as the characters they are.
TEST_F(StreamingTest, TheTextFormBeginsWithTheByteOrderMarkWhenAWordHoldsUtf8) {
  // The UTF-8 byte-order mark.
  const AnsiString mark = "\xEF\xBB\xBF";
  const struct {
    const char* Where;
    AnsiString Body;
  } utf8Words[] = {
      {"object name", "object Lbl\xD0\xA1oincid: TLabel\nend\n"},
      {"class name", "object A: T\xC3\x9C\nend\n"},
      {"property name", "object A: TX\n  Gr\xC3\xB6\xC3\x9F\x65 = 1\nend\n"},
      {"identifier", "object A: TX\n  Mode = m\xC3\xA9\nend\n"},
      {"set element", "object A: TX\n  Style = [s\xC3\xA9]\nend\n"},
      {"collection item", "object A: TX\n  Items = <\n    item\n      V\xC3\xA9 = 1\n    end>\nend\n"},
  };
  // For each place a non-ASCII word can stand: the text comes back byte for byte, mark included,
  // and reading that text again gives the same binary.
  for (const auto& c : utf8Words) {
    SCOPED_TRACE(c.Where);
    const TBytes binary = ObjectTextToBinary(Bytes(mark + c.Body));
    const AnsiString text = ObjectBinaryToText(binary);
    EXPECT_EQ(text, mark + c.Body);
    EXPECT_EQ(ObjectTextToBinary(Bytes(text)), binary) << "read back, the same names";
  }

  // An ANSI string (a byte of Windows-1252 in the stream) beside ASCII words stays quoted as
  // it is; beside a UTF-8 name it is spelled #n and reads back as the same characters.
  const TBytes ansi = ObjectTextToBinary(Bytes("object A: TX\n  Caption = 'caf\xE9'\nend\n"));
  // With only ASCII words there is no mark, and the byte 0xE9 stays literal inside the quotes.
  EXPECT_EQ(ObjectBinaryToText(ansi), "object A: TX\n  Caption = 'caf\xE9'\nend\n");
  // The same caption beside a UTF-8 object name: the mark is written, so the byte must be spelled
  // #233 rather than stand as a raw byte that would not be valid UTF-8.
  const TBytes mixed = ObjectTextToBinary(Bytes("object \xC3\x89t\xC3\xA9: TX\n  Caption = 'caf\xE9'\nend\n"));
  const AnsiString text = ObjectBinaryToText(mixed);
  EXPECT_EQ(text, mark + "object \xC3\x89t\xC3\xA9: TX\n  Caption = 'caf'#233\nend\n");
  // Text written with the mark and #n spellings converts back to itself.
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(Bytes(text))), text);
}

// MRV_TEST_DATA must be a string literal, since it is joined to "/forms/" by adjacent-literal
// concatenation.
TBytes DataFile(const char* name) { return ReadRegularFile(AnsiString(MRV_TEST_DATA "/forms/") + name, 1 << 20); }

// Shaped like the descriptions of programs in use: the constructs they hold, in both forms.
TEST_F(StreamingTest, RealWorldShapedDescriptionsRoundTrip) {
  // Settings.dfm is in the writer's own layout, SettingsBinary.dfm its description file.
  const TBytes text = DataFile("Settings.dfm");
  // The text file converted in File form gives the binary file exactly, the binary file gives back
  // the text, and binary input converted to binary is returned unchanged.
  const TBytes binary = DataFile("SettingsBinary.dfm");
  EXPECT_EQ(FormDescriptionToBinary(text, TBinaryForm::File), binary);
  EXPECT_EQ(FormDescriptionToText(binary), Text(text));
  EXPECT_EQ(FormDescriptionToBinary(binary, TBinaryForm::File), binary);

  // Polish.dfm: a byte-order mark, CR LF, literal UTF-8 and a name in Cyrillic, written back
  // with the mark (for the name), with LF and every non-ASCII character of a string as #n.
  const AnsiString polish = FormDescriptionToText(DataFile("Polish.dfm"));
  // rfind with position 0 can only match at the start, so comparing its result with 0 checks that
  // the text begins with the byte-order mark and the root's first lines.
  EXPECT_EQ(polish.rfind("\xEF\xBB\xBFinherited Polish: TPolish\n  Caption = 'K'#243#322'ko i krzy'#380'yk'\n", 0), 0u)
      << polish;
  // The nested record, with its Cyrillic name, may stand anywhere in the text.
  EXPECT_NE(polish.find("    inherited Lbl\xD0\xA1oincid: TLabel\n      Caption = 'Zgodno'#347#263\n"),
            AnsiString::npos)
      << polish;
  // Text written this way must survive another pass through the binary unchanged.
  EXPECT_EQ(FormDescriptionToText(FormDescriptionToBinary(Bytes(polish))), polish);
}

// Each spelling on the left must read as the value whose canonical spelling is on the right.
// Doubled quotes become #39, pieces joined by + become one string, #$41 and $FF are hex, a float
// keeps a fraction (1E3 gives 1000.0), a currency drops a zero fraction (1.0c gives 1c), and the
// surrogate pair #55357#56832 combines into the same #128512 that #$1F600 gives. Byte 0x7F is
// spelled #127 while 0x80 stays literal.
TEST_F(StreamingTest, TextSpellingsReadAsTheirValue) {
  struct Case {
    AnsiString written, canonical;
  } cases[] = {
      {"'it''s'", "'it'#39's'"},
      {"'it'#39's'", "'it'#39's'"},
      {"'a' +\r\n   'b'+'c'", "'abc'"},
      {"#$41#66'c'", "'ABc'"},
      {"#8364#8230", "#8364#8230"},
      {"#128", "#128"},
      {"#127", "#127"},
      {"'a\x7F'", "'a'#127"},
      {"'\x80'", "'\x80'"},
      {"'a'#300 + 'b\xE9'", "'a'#300'b'#233"},
      {"#55357#56832#$1F600", "#128512#128512"},
      {"$FF", "255"},
      {"1.50", "1.5"},
      {"1E3", "1000.0"},
      {"2.5S", "2.5s"},
      {"1.0c", "1c"},
      {"25000c", "25000c"},
      {"1.5E3c", "1500c"},
      {"640s", "640.0s"},
      {"34700d", "34700.0d"},
      {"37774.5d", "37774.5d"},
      {"2.", "2.0"},
      {"-0.5E-2", "-0.005"},
      {"{0a 0B\n\t0c}", "{\n    0A0B0C}"},
      {"TRUE", "True"},
      {"NIL", "nil"},
      {"[ a ,b ]", "[a, b]"},
      {"<item[ 1 ]end>", "<\n    item[1]\n    end>"},
  };
  // Only text to binary to text is compared, since the written spelling is not what the writer
  // gives back.
  for (const Case& c : cases) {
    TBytes binary = ObjectTextToBinary(Bytes("object X: TThing\n  P = " + c.written + "\nend\n"));
    EXPECT_EQ(ObjectBinaryToText(binary), "object X: TThing\n  P = " + c.canonical + "\nend\n") << c.written;
  }
}

// Worked: 64 x's, then #10 with 85 x's. The pieces are the 64 x's; then #10 with 63 x's (64
// characters); then the 22 x's left over (85 - 63). The value starts on the next line after "P ="
// and the pieces are joined by " +".
TEST_F(StreamingTest, LongStringsBreakIntoPiecesOfSixtyFourCharacters) {
  TBytes binary = ObjectTextToBinary(
      Bytes("object X: TThing\n  P = '" + AnsiString(64, 'x') + "'#10'" + AnsiString(85, 'x') + "'\nend\n"));
  EXPECT_EQ(ObjectBinaryToText(binary), "object X: TThing\n  P = \n    '" + AnsiString(64, 'x') + "' +\n    #10'" +
                                            AnsiString(63, 'x') + "' +\n    '" + AnsiString(22, 'x') + "'\nend\n");
  // After concatenation a text longer than 255 bytes is a vaLString.
  TBytes longer = ObjectTextToBinary(
      Bytes("object X: TThing\n  P = '" + AnsiString(200, 'y') + "' + '" + AnsiString(100, 'y') + "'\nend\n"));
  // Index 15 is the value's tag: 4 signature bytes, 7 for TThing, 2 for X and 2 for P. The joined
  // string is 200 + 100 = 300 bytes, more than a length byte can hold.
  EXPECT_EQ(longer[4 + 7 + 2 + 2], 12) << "vaLString";
}

TEST_F(StreamingTest, UnicodeInTheTextOrTheStreamBecomesWindows1252) {
  // After the mark the caption's UTF-8 is decoded, and the component receives é and € as the
  // Windows-1252 bytes 0xE9 and 0x80.
  TTestRoot root(nullptr);
  ReadComponentFromDescription(Bytes("\xEF\xBB\xBFobject R: TTestRoot\n  Caption = 'caf\xC3\xA9 \xE2\x82\xAC'\nend\n"),
                               root);
  EXPECT_EQ(root.Caption(), "caf\xE9 \x80");

  // Characters the code page lacks become '?', as the system's conversion makes them.
  struct Case {
    // What the case is about, the description to read, and the Caption bytes expected from it.
    const char* what;
    TBytes stream;
    AnsiString expected;
  } cases[] = {
      {"vaWString", RootWith("Caption", {18, 2, 0, 0, 0, 0xE9, 0x00, 0xAC, 0x20}), "\xE9\x80"},
      {"vaUTF8String", RootWith("Caption", {20, 5, 0, 0, 0, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), "\xE9\x80"},
      {"vaLString", RootWith("Caption", {12, 2, 0, 0, 0, 0xE9, 0x80}), "\xE9\x80"},
      {"beyond Windows-1252", RootWith("Caption", {18, 3, 0, 0, 0, 0x16, 0x04, 'a', 0, 0x3D, 0xD8}), "?a?"},
      {"U+0080 and an unassigned byte's code", RootWith("Caption", {18, 2, 0, 0, 0, 0x80, 0, 0x81, 0}), "?\x81"},
      {"#n in the text", Bytes("object R: TTestRoot\n  Caption = 'K'#243#322'ko '#8364\nend\n"), "K\xF3?ko \x80"},
  };
  // A fresh root for each case; only the Caption it ends with is checked.
  for (const Case& c : cases) {
    TTestRoot r(nullptr);
    ReadComponentFromDescription(c.stream, r);
    EXPECT_EQ(r.Caption(), c.expected) << c.what;
  }
  // Whatever the components make of it, the stream level keeps every character.
  EXPECT_EQ(ObjectBinaryToText(RootWith("Caption", {18, 2, 0, 0, 0, 0x16, 0x04, 0xAC, 0x20})),
            "object R: TTestRoot\n  Caption = #1046#8364\nend\n");
}

TEST_F(StreamingTest, IntegersOfAnyWidthAndNamedValuesRead) {
  // get reads the property under test as int64, so integer, colour, enumeration, set, bool and
  // byte values share one table.
  struct Case {
    const char* what;
    TBytes stream;
    std::function<std::int64_t(TTestRoot&)> get;
    std::int64_t expected;
  } cases[] = {
      {"int8", RootWith("Count", {2, 0xFB}), [](TTestRoot& r) { return r.Count(); }, -5},
      {"int16", RootWith("Count", {3, 0x2C, 0x01}), [](TTestRoot& r) { return r.Count(); }, 300},
      {"int32", RootWith("Count", {4, 0x70, 0x11, 0x01, 0x00}), [](TTestRoot& r) { return r.Count(); }, 70000},
      {"int64", RootWith("Count", {19, 9, 0, 0, 0, 0, 0, 0, 0}), [](TTestRoot& r) { return r.Count(); }, 9},
      {"ident map", RootWith("Count", {7, 9, 'U', 'N', 'L', 'I', 'M', 'I', 'T', 'E', 'D'}),
       [](TTestRoot& r) { return r.Count(); }, -1},
      {"colour name", RootWith("Color", {7, 5, 'c', 'l', 'R', 'e', 'd'}), [](TTestRoot& r) { return r.Color(); },
       clRed},
      {"colour number", RootWith("Color", {4, 0x08, 0, 0, 0x80}), [](TTestRoot& r) { return r.Color(); }, clWindowText},
      {"enumeration", RootWith("Shade", {7, 8, 's', 'h', 'M', 'e', 'd', 'i', 'u', 'm'}),
       [](TTestRoot& r) { return r.Shade(); }, shMedium},
      {"set", RootWith("Edges", {11, 5, 'e', 'd', 'T', 'o', 'p', 7, 'e', 'd', 'R', 'i', 'g', 'h', 't', 0}),
       [](TTestRoot& r) { return r.Edges(); }, (1 << edTop) | (1 << edRight)},
      {"bool", RootWith("Enabled", {8}), [](TTestRoot& r) { return r.Enabled(); }, 0},
      {"binary", RootWith("Data", {10, 2, 0, 0, 0, 0xAB, 0xCD}), [](TTestRoot& r) { return r.Data().at(1); }, 0xCD},
      {"nested ident map",
       RootWith("Font.Charset", {7, 15, 'D', 'E', 'F', 'A', 'U', 'L', 'T', '_', 'C', 'H', 'A', 'R', 'S', 'E', 'T'}),
       [](TTestRoot& r) { return r.Font()->Charset(); }, DEFAULT_CHARSET},
  };
  for (const Case& c : cases) {
    TTestRoot root(nullptr);
    // The charset is first set to ANSI_CHARSET, so that the DEFAULT_CHARSET case shows a value
    // actually read and not one already there.
    root.Font()->SetCharset(ANSI_CHARSET);
    ReadComponentFromDescription(c.stream, root);
    EXPECT_EQ(c.get(root), c.expected) << c.what;
  }
}

// The stream is wrapped in a resource: a header holding the root's class name in upper case, the
// stream's size as a little-endian 32-bit number, the stream itself, and three zero bytes after
// it. The stream also holds an inherited record for First at position 1.
TEST_F(StreamingTest, ResourceHeaderAndPrefixBytesAreAccepted) {
  TBytes stream =
      ObjectTextToBinary(Bytes("object R: TTestRoot\n  Count = 5\n  inherited First: TTestNode [1]\n"
                               "    Count = 6\n  end\nend\n"));
  TBytes wrapped = TStreamBuilder()
                       .Raw({0xFF, 0x0A, 0x00})
                       .Raw("TTESTROOT")
                       .Raw({0, 0x30, 0x10})
                       .Long(static_cast<std::uint32_t>(stream.size()))
                       .Raw(Text(stream))
                       .Raw({0, 0, 0})
                       .Take();
  TTestRoot root(nullptr);
  // First exists before the read, owned by the root; the inherited record must find it by name and
  // update it, not create a second component.
  auto* existing = new TTestNode(&root);
  existing->SetName("First");
  ReadComponentFromDescription(wrapped, root);
  EXPECT_EQ(root.Count(), 5);
  EXPECT_EQ(root.ComponentCount(), 1) << "the inherited record updates the component it names";
  EXPECT_EQ(root.First, existing);
  EXPECT_EQ(existing->Count(), 6);
  // The component that already existed is also given its one call to Loaded.
  EXPECT_EQ(existing->LoadedCalls, 1);
  EXPECT_EQ(FormDescriptionToText(wrapped), ObjectBinaryToText(stream));

  // A description file is written the same way, named after the root's class; it and the
  // bare stream convert into each other and back byte for byte.
  TBytes file(wrapped.begin(), wrapped.end() - 3);
  EXPECT_EQ(FormDescriptionToBinary(stream, TBinaryForm::File), file);
  EXPECT_EQ(FormDescriptionToBinary(file), stream);
  EXPECT_EQ(FormDescriptionToBinary(Bytes(FormDescriptionToText(file)), TBinaryForm::File), file);
  // Writing a component in File form starts with the same 0xFF that the header built above begins
  // with.
  EXPECT_EQ(WriteComponentBinary(root, TBinaryForm::File).front(), 0xFF);
}

// A class name's length byte from 0xF0 on is where the flags prefix stands: the writer puts
// a prefix without flags before it, so that the object stays an object in both forms.
TEST_F(StreamingTest, AClassNameOf240BytesOrMoreKeepsItsObjectThroughBothForms) {
  // Lengths on either side of 0xF0 (240): 239 is below it, 240 is the first length that needs the
  // prefix, and 255 is the largest a length byte holds.
  for (std::size_t length : {239u, 240u, 245u, 255u}) {
    SCOPED_TRACE(length);
    // A class name of length characters that starts with T.
    AnsiString className(length, 'x');
    className[0] = 'T';
    const AnsiString text = "object " + className + "\n  object Inner: " + className + "\n  end\nend\n";
    const TBytes binary = ObjectTextToBinary(Bytes(text));
    EXPECT_EQ(ObjectBinaryToText(binary), text);
    EXPECT_EQ(ObjectTextToBinary(Bytes(ObjectBinaryToText(binary))), binary);
    // Worked: at 239 the byte after the signature is the length 239 itself; at 245 it is the
    // flag-less prefix 0xF0, and the length follows it.
    EXPECT_EQ(binary[4], length >= 0xF0 ? 0xF0 : length) << "the root's first byte";
  }
}

TEST_F(StreamingTest, TheRootRecordMayNameAnAncestorOfTheRootButNotAnotherClass) {
  TTestRoot root(nullptr);
  // Reading into a TTestRoot accepts a record that names TTestNode and applies its properties.
  ReadComponentFromDescription(Bytes("object R: TTestNode\n  Count = 1\nend\n"), root);
  EXPECT_EQ(root.Count(), 1);
  TTestNode node(nullptr);
  try {
    ReadComponentFromDescription(Bytes("object R: TTestRoot\nend\n"), node);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "The description at line 1, column 1 is for TTestRoot, not for TTestNode");
  }
}

// Which kind of exception a bad case is to raise.
enum class TFailure { Read, Parser, ClassNotFound };

struct BadCase {
  const char* what;
  TBytes description;
  TFailure failure;
  // An empty message means only the kind of exception is checked, for errors whose text comes from
  // elsewhere.
  AnsiString message;
};

// Runs read and checks that it throws the kind the case names, and the case's message when it has
// one. The handlers are tried in order, so if one of these types derives from another, the more
// derived one must come first to be told apart. An exception of any other type passes out of this
// function.
void ExpectFailure(const BadCase& c, const std::function<void()>& read) {
  try {
    read();
    ADD_FAILURE() << c.what << ": no error";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(c.failure, TFailure::ClassNotFound) << c.what << ": " << e.Message();
    if (!c.message.empty()) {
      EXPECT_EQ(e.Message(), c.message) << c.what;
    }
  } catch (const EParserError& e) {
    EXPECT_EQ(c.failure, TFailure::Parser) << c.what << ": " << e.Message();
    if (!c.message.empty()) {
      EXPECT_EQ(e.Message(), c.message) << c.what;
    }
  } catch (const EReadError& e) {
    EXPECT_EQ(c.failure, TFailure::Read) << c.what << ": " << e.Message();
    if (!c.message.empty()) {
      EXPECT_EQ(e.Message(), c.message) << c.what;
    }
  }
}

// Each case fails after First was created and bound, so the undoing shows.
const AnsiString kHead = "object R: TTestRoot\n  Caption = 'kept'\n  object First: TTestNode\n  end\n";

// The text cases are kHead plus a tail. The binary cases convert the same text, so positions in
// their messages count bytes of that conversion.
std::vector<BadCase> BadCases() {
  auto text = [](const AnsiString& tail) { return Bytes(kHead + tail); };
  // Worked, for the byte 49 stated below: 4 signature + 10 TTestRoot + 2 R + 8 Caption + 6 for the
  // value 'kept' + 1 end of properties gives 31; First's record adds 10 + 6 + 1 + 1, giving 49.
  // Second's class and name add 17, which puts its first property at byte 66, as the messages
  // give.
  auto binary = [&](const AnsiString& tail) { return ObjectTextToBinary(text(tail)); };
  // In the binary form of kHead the second child starts at byte 49.
  return {
      {"unknown class, text", text("  object Second: TFoo\n  end\nend\n"), TFailure::ClassNotFound,
       "Class TFoo not found at line 5, column 3"},
      {"unknown class, binary", binary("  object Second: TFoo\n  end\nend\n"), TFailure::ClassNotFound,
       "Class TFoo not found at byte 49"},
      {"misspelt class, text", text("  object Second: TTestNoed\n  end\nend\n"), TFailure::ClassNotFound,
       "Class TTestNoed not found at line 5, column 3; did you mean TTestNode?"},
      {"misspelt class, binary", binary("  object Second: TTestNoed\n  end\nend\n"), TFailure::ClassNotFound,
       "Class TTestNoed not found at byte 49; did you mean TTestNode?"},
      {"misspelt property", text("  object Second: TTestNode\n    Coumt = 1\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Coumt at line 6, column 5: property Coumt does not exist; did you mean Count?"},
      {"misspelt nested property, binary", binary("  object Second: TTestNode\n    Font.Hieght = 1\n  end\nend\n"),
       TFailure::Read,
       "Error reading Second.Font.Hieght at byte 66: property Hieght does not exist; did you mean Height?"},
      {"unknown property", text("  object Second: TTestNode\n    Bogus = 1\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Bogus at line 6, column 5: property Bogus does not exist"},
      {"unknown property, binary", binary("  object Second: TTestNode\n    Bogus = 1\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Bogus at byte 66: property Bogus does not exist"},
      {"unknown nested property", text("  object Second: TTestNode\n    Font.Bogus = 1\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Font.Bogus at line 6, column 5: property Bogus does not exist"},
      {"path through a value", text("  object Second: TTestNode\n    Count.X = 1\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Count.X at line 6, column 5: Count is not an object property"},
      {"value for an object", text("  object Second: TTestNode\n    Font = 1\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Font at line 6, column 12: an object property takes nested values, not an integer"},
      {"string for an integer", text("  object Second: TTestNode\n    Count = 'x'\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Count at line 6, column 13: expected an integer, found a string"},
      {"integer for a string", text("  object Second: TTestNode\n    Caption = 1\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Caption at line 6, column 15: expected a string, found an integer"},
      {"identifier for a bool", text("  object Second: TTestNode\n    Enabled = Yes\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Enabled at line 6, column 15: expected True or False, found an identifier"},
      {"unknown enumeration name", text("  object Second: TTestNode\n    Shade = shBogus\n  end\nend\n"),
       TFailure::Read,
       "Error reading Second.Shade at line 6, column 13: 'shBogus' is not one of shLight, shMedium, shDark"},
      {"unknown set element", text("  object Second: TTestNode\n    Edges = [edTop, edNowhere]\n  end\nend\n"),
       TFailure::Read,
       "Error reading Second.Edges at line 6, column 13: 'edNowhere' is not one of edLeft, edTop, edRight, edBottom"},
      {"unknown colour name", text("  object Second: TTestNode\n    Color = clBogus\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Color at line 6, column 13: 'clBogus' is not a colour name"},
      {"set for binary", text("  object Second: TTestNode\n    Data = []\n  end\nend\n"), TFailure::Read,
       "Error reading Second.Data at line 6, column 12: expected binary data, found a set"},
      {"picture that is no bitmap",
       text("  object Second: TTestNode\n    Bitmap.Data = {04000000424D0000}\n  end\nend\n"), TFailure::Read, ""},
      {"duplicate name", text("  object First: TTestNode\n  end\nend\n"), TFailure::Read,
       "Error reading First at line 5, column 3: A component named First already exists"},
      {"broken UTF-8 after the byte-order mark",
       Bytes("\xEF\xBB\xBF" + kHead + "  object Second: TTestNode\n    Caption = 'a\xC1\x81'\n"), TFailure::Parser,
       "Invalid UTF-8 in a string at line 6, column 17"},
      {"an overlong character in a name",
       Bytes("\xEF\xBB\xBF" + kHead + "  object Se\xC1\x81: TTestNode\n  end\nend\n"), TFailure::Parser,
       "Unexpected character #193 at line 5, column 12"},
      {"a surrogate in UTF-8",
       Bytes("\xEF\xBB\xBF" + kHead + "  object Second: TTestNode\n    Caption = '\xED\xA0\x80'\n"), TFailure::Parser,
       "Invalid UTF-8 in a string at line 6, column 16"},
      {"currency out of range", text("  object Second: TTestNode\n    C = 9223372036854775808c\n  end\nend\n"),
       TFailure::Parser, "Currency value out of range at line 6, column 9"},
      {"control bytes in a name", RootWith(AnsiString("Co\0unt\x01", 7), {2, 1}), TFailure::Read,
       "Error reading R.Co#0unt#1 at byte 16: property Co#0unt#1 does not exist; did you mean Count?"},
      {"unterminated string", text("  object Second: TTestNode\n    Caption = 'abc\n  end\nend\n"), TFailure::Parser,
       "Unterminated string at line 6, column 15"},
      {"missing end", text("  object Second: TTestNode\n  end\n"), TFailure::Parser,
       "R, begun at line 1, has no 'end' at line 7, column 1"},
      {"missing equals sign", text("  object Second: TTestNode\n    Count 1\n  end\nend\n"), TFailure::Parser,
       "'=' expected at line 6, column 11"},
      {"property after a child", text("  Count = 1\nend\n"), TFailure::Parser,
       "'object' or 'end' expected at line 5, column 3"},
      {"text after the root", text("end\nend\n"), TFailure::Parser,
       "Text after the end of the root object at line 6, column 1"},
      {"Null in a list (found by fuzzing)", text("  object Second: TTestNode\n    L = (1 Null)\n  end\nend\n"),
       TFailure::Parser, "Null cannot be an element of a list at line 6, column 12"},
      {"odd hex digits", text("  object Second: TTestNode\n    Data = {ABC}\n  end\nend\n"), TFailure::Parser,
       "Invalid hexadecimal digits in binary data at line 6, column 15"},
      {"lists nested too deep", text("  object Second: TTestNode\n    L = " + AnsiString(200, '(') + "\n"),
       TFailure::Parser, "Description nested deeper than 100 levels at line 6, column 107"},
      {"absurd string length",
       TStreamBuilder()
           .Raw("TPF0")
           .Short("TTestRoot")
           .Short("R")
           .Short("Caption")
           .Raw({12})
           .Long(0x7FFFFFFF)
           .Raw("abc")
           .Take(),
       TFailure::Read, "Length 2147483647 of a string exceeds the 3 bytes left at byte 25"},
      {"absurd wide string length", RootWith("Caption", {18, 4, 0, 0, 0, 'a', 0, 'b', 0}), TFailure::Read,
       "Length 4 of a wide string exceeds the 6 bytes left at byte 25"},
      {"absurd binary length", RootWith("Data", {10, 0xFF, 0xFF, 0xFF, 0xFF}), TFailure::Read,
       "Length 4294967295 of binary data exceeds the 2 bytes left at byte 22"},
      {"unknown value type", RootWith("Count", {21, 0, 0, 0, 0, 0, 0, 0, 0}), TFailure::Read,
       "Unknown value type 21 at byte 22"},
      {"no signature", Bytes("TPF1\x09TTestRoot\x01R\0\0"), TFailure::Read,
       "Not a form description: no TPF0 signature at byte 0"},
      {"resource size beyond the data",
       TStreamBuilder().Raw({0xFF, 0x0A, 0, 'X', 0, 0x30, 0x10}).Long(100).Raw("TPF0").Take(), TFailure::Read,
       "Resource size 100 exceeds the 4 bytes left at byte 7"},
      {"broken UTF-8", RootWith("Caption", {20, 2, 0, 0, 0, 0xC3, 0x28}), TFailure::Read,
       "Error reading R.Caption at byte 24: the string is not valid UTF-8"},
      {"overlong UTF-8", RootWith("Caption", {20, 2, 0, 0, 0, 0xC1, 0x81}), TFailure::Read,
       "Error reading R.Caption at byte 24: the string is not valid UTF-8"},
      {"collection item without its list", RootWith("Items", {14, 2, 1, 5}), TFailure::Read,
       "Collection item without its property list at byte 25"},
  };
}

// One mistake, seen from each place a description comes from: a file's text, a binary file,
// a resource converted from the text with its line map (and without one), and nowhere.
TEST_F(StreamingTest, ErrorsNameWhereTheDescriptionCameFromAndTheLineItsAuthorWrote) {
  const TBytes text = Bytes(kHead + "  object Second: TTestNode\n    Bogus = 1\n  end\nend\n");
  // Only the file name is given; the conversion below fills Entries.
  TLineMap lines{"forms/Root.dfm", {}};
  const TBytes stream = FormDescriptionToBinary(text, TBinaryForm::Stream, {}, &lines);
  // The map is written out and parsed back, so the resource case uses a map that has passed
  // through its own format.
  std::optional<TLineMap> embedded = ReadLineMap(Bytes(WriteLineMap(lines)));
  ASSERT_TRUE(embedded);
  const AnsiString what = "Error reading Second.Bogus ", why = ": property Bogus does not exist";
  const struct {
    const char* Name;
    // A reference to text or stream, both of which outlive the table.
    const TBytes& Data;
    TDescriptionOrigin Origin;
    AnsiString Where;
  } cases[] = {
      {"text", text, {}, "at line 6, column 5"},
      {"text file", text, FileOrigin("Root.dfm"), "at Root.dfm:6:5"},
      {"binary", stream, {}, "at byte 66"},
      {"binary file", stream, FileOrigin("Root.bin"), "at byte 66 of Root.bin"},
      {"embedded", stream, ResourceOrigin("TROOT", embedded), "at forms/Root.dfm:6:5 (resource TROOT)"},
      {"embedded without its lines", stream, ResourceOrigin("TROOT"), "at byte 66 of resource TROOT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestRoot root(nullptr);
    try {
      // The same bytes are read under each origin, and the place in the message must take the
      // origin's form.
      ReadComponentFromDescription(c.Data, root, {}, c.Origin);
      ADD_FAILURE() << "read";
    } catch (const EReadError& e) {
      EXPECT_EQ(e.Message(), what + c.Where + why);
    }
  }
  // Every record of the stream has the place of its text: the objects and the properties.
  ASSERT_EQ(lines.Entries.size(), 5u) << "R, Caption, First, Second, Bogus";
  EXPECT_EQ(lines.Entries[0].Offset, 4u) << "the root, after the signature";
  EXPECT_EQ(lines.Entries[1].Line, 2);
  EXPECT_EQ(lines.Entries[4].Offset, 66u);
  EXPECT_EQ(lines.Entries[4].Line, 6);

  try {
    FormDescriptionToText(Bytes("object R: TTestRoot\n  Caption = 'open\nend\n"), FileOrigin("Open.dfm"));
    ADD_FAILURE() << "parsed";
  } catch (const EParserError& e) {
    EXPECT_EQ(e.Message(), "Unterminated string at Open.dfm:2:13");
  }
  // A map that is not one is no map.
  for (const char* bad : {"", "no lines", "f\n1 2\n", "f\n9 1 1\n3 1 1\n", "f\n1 0 1\n", "f\n1 1 1 1\n", "f\n1 1 1"})
    EXPECT_FALSE(ReadLineMap(Bytes(bad))) << bad;
}

TEST_F(StreamingTest, BadInputRaisesWithWhatAndWhereAndLeavesTheRootAsGiven) {
  // Each bad case is read into a root named Before, which must then be exactly as it was before
  // the read.
  for (const BadCase& c : BadCases()) {
    TTestRoot root(nullptr);
    root.SetName("Before");
    ExpectFailure(c, [&] { ReadComponentFromDescription(c.description, root); });
    ExpectUntouched(root);
  }
}

TEST_F(StreamingTest, APictureThatIsNoBitmapNamesThePropertyAndTheBitmapError) {
  TTestRoot root(nullptr);
  try {
    // Column 17 is where the value starts, after the 16 characters of "  Bitmap.Data = ". Only the
    // prefix of the message is fixed, because the bitmap's own error text follows it.
    ReadComponentFromDescription(Bytes("object R: TTestRoot\n  Bitmap.Data = {04000000424D0000}\nend\n"), root);
    FAIL() << "no error";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message().rfind("Error reading R.Bitmap.Data at line 2, column 17: ", 0), 0u) << e.Message();
  }
}

TEST_F(StreamingTest, CreatedRootIsFreedWithEverythingWhenTheReadFails) {
  // Here the root itself is created by the read, so a failure must free it and everything under
  // it, and the owner must be left with nothing.
  for (const BadCase& c : BadCases()) {
    TTestNode owner(nullptr);
    ExpectFailure(c, [&] { CreateComponentFromDescription(c.description, &owner); });
    EXPECT_EQ(owner.ComponentCount(), 0) << c.what;
  }
}

TEST_F(StreamingTest, TruncatedAtEveryByteRaisesAndLeavesNothing) {
  // The final end has no line break after it, so every prefix shorter than the whole text lacks at
  // least part of that end.
  const AnsiString text =
      "object R: TTestRoot\n  Count = 300\n  Caption = 'ab'\n  object First: TTestNode\n"
      "    Edges = [edTop]\n    Data = {0102}\n    Font.Height = -13\n  end\nend";
  TBytes binary = ObjectTextToBinary(Bytes(text));
  // n runs from 0 to one less than the size, so every proper prefix is tried, the empty one
  // included.
  for (std::size_t n = 0; n < binary.size(); ++n) {
    TTestRoot root(nullptr);
    TBytes cut(binary.begin(), binary.begin() + static_cast<std::ptrdiff_t>(n));
    // Fewer than the three bytes "TPF" do not look binary and fail as text.
    if (n < 3)
      EXPECT_THROW(ReadComponentFromDescription(cut, root), EParserError) << n;
    else
      EXPECT_THROW(ReadComponentFromDescription(cut, root), EReadError) << n;
    // Nothing created before the cut may remain owned by the root.
    EXPECT_EQ(root.ComponentCount(), 0);
  }
  for (std::size_t n = 0; n < text.size(); ++n) {
    TTestRoot root(nullptr);
    EXPECT_THROW(ReadComponentFromDescription(Bytes(text.substr(0, n)), root), EParserError) << n;
    EXPECT_EQ(root.ComponentCount(), 0);
  }
}

TEST_F(StreamingTest, CreatesTheRootFromTheRegistryOrTheFallback) {
  TTestNode owner(nullptr);
  // TTestRoot is registered, so the root is created as that class and owned by the given owner.
  TComponent* root = CreateComponentFromDescription(Bytes(kDescription), &owner);
  ASSERT_NE(dynamic_cast<TTestRoot*>(root), nullptr);
  EXPECT_EQ(root->Owner(), &owner);
  ExpectReadsAsDescription(*static_cast<TTestRoot*>(root));

  const TBytes unregistered = Bytes("object Form1: TSomeForm\n  Count = 3\n  object A: TTestNode\n  end\nend\n");
  try {
    CreateComponentFromDescription(unregistered, &owner);
    FAIL() << "no error";
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TSomeForm not found at line 1, column 1");
  }
  AnsiString asked;
  TReadTolerance standingIn;
  // Called for each class that is not registered; it returns the component to use instead, created
  // with the owner it is handed.
  standingIn.MissingClass = [&](const AnsiString& className, TComponent* o, const TComponent* parent) -> TComponent* {
    EXPECT_EQ(parent, nullptr);
    asked = className;
    return new TTestNode(o);
  };
  // With no owner, the caller owns the returned root, hence the unique_ptr.
  std::unique_ptr<TComponent> standIn(CreateComponentFromDescription(unregistered, nullptr, standingIn));
  EXPECT_EQ(asked, "TSomeForm");
  EXPECT_EQ(static_cast<TTestNode*>(standIn.get())->Count(), 3);
  // The child A is still created and owned by the substitute root.
  EXPECT_EQ(standIn->ComponentCount(), 1);
  // The owner holds only the root created first: the failed creation left nothing, and the second
  // root has no owner.
  EXPECT_EQ(owner.ComponentCount(), 1);

  // The root's stand-in is asked for with no parent, whoever owns it; a child's with its parent.
  std::vector<const TComponent*> parents;
  TReadTolerance asking;
  asking.MissingClass = [&](const AnsiString&, TComponent* o, const TComponent* parent) -> TComponent* {
    parents.push_back(parent);
    return new TTestNode(o);
  };
  TComponent* owned = CreateComponentFromDescription(
      Bytes("object Form2: TSomeForm\n  object B: TSomeNode\n  end\nend\n"), &owner, asking);
  EXPECT_EQ(owned->Owner(), &owner);
  // The callback is called twice: for the root with a null parent even though an owner was given,
  // and for child B with the root just created as its parent.
  EXPECT_EQ(parents, (std::vector<const TComponent*>{nullptr, owned}));
}

TEST_F(StreamingTest, WriterStoresOnlyWhatDiffersFromTheDefaultsInTheSmallestEncoding) {
  TTestRoot root(nullptr);
  root.SetName("R");
  auto* node = new TTestNode(&root);
  node->SetName("N");
  node->SetParentComponent(&root);
  // With every value at its default, only classes and names are written.
  EXPECT_EQ(WriteComponentText(root), "object R: TTestRoot\n  object N: TTestNode\n  end\nend\n");

  node->SetCount(200);
  node->SetCaption(AnsiString(300, 'c'));
  node->Font()->SetHeight(-20);
  TBytes binary = WriteComponentBinary(root);
  // "TPF0", TTestRoot R, end of properties, then N's record: TTestNode N, Count int16 200.
  const std::size_t n = 4 + 10 + 2 + 1;
  EXPECT_EQ(Text(TBytes(binary.begin() + n, binary.begin() + n + 18)),
            "\x09TTestNode\x01N\x05"
            "Count");
  // 200 is above the largest 8-bit value, 127, so the smallest encoding that holds it is the
  // 16-bit one.
  EXPECT_EQ(binary[n + 18], 3);
  EXPECT_EQ(binary[n + 19], 200);
  // n + 21 is just past Count's tag and its two value bytes; the 8 bytes of the Caption name
  // follow, so the Caption's tag is at n + 29.
  EXPECT_EQ(binary[n + 21 + 8], 12) << "a caption of 300 bytes is a vaLString";
  // ParentFont is still on, so no font value is written, not even the changed height.
  EXPECT_EQ(WriteComponentText(root).find("Font."), AnsiString::npos) << "a parent's font is not stored";
  node->SetParentFont(false);
  // Once ParentFont is off, the height that differs from the default is written at the nested
  // indentation.
  EXPECT_NE(WriteComponentText(root).find("    Font.Height = -20\n"), AnsiString::npos);
  // Found by fuzzing: an empty string is not stored although the constructor's default is
  // another, so reading the description back gives the default.
  node->Font()->SetName("");
  // The empty font name is not written.
  EXPECT_EQ(WriteComponentText(root).find("Font.Name"), AnsiString::npos);
}

}  // namespace
