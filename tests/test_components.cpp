/*
 * Checks how components own and free one another, how their names are checked and looked up, how
 * class-info tables describe properties, how the class registry creates components, and how
 * colours resolve. TLogged logs each destruction into gDestroyed, after its own components are
 * gone, so the tests can read the order in which owners free what they own. TSample and
 * TSampleChild each build a TClassInfo once, in a static local that chains to the parent class's
 * info. The property, registry and stored-value tests read those tables. The colour test changes
 * the global system-colour table and resets it before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes.h"
#include "Font.h"

namespace {

// Each test that reads this log clears it first, because every TLogged destroyed anywhere appends
// to it.
std::vector<std::string> gDestroyed;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* owner, std::string label) : TComponent(owner), FLabel(std::move(label)) {}
  // Freeing its own components before logging its label is what puts an owner's label after all of
  // its descendants' labels in the log.
  ~TLogged() override {
    // As controls do: what it owns goes first, while this object is still whole.
    DestroyComponents();
    gDestroyed.push_back(FLabel);
  }

 private:
  std::string FLabel;
};

enum TShade { shLight, shMedium, shDark };
// Names listed in enumerator order, so NameOf(shDark) gives "shDark" and ValueOf matches a name
// regardless of case.
const TEnumInfo kShades{{"shLight", "shMedium", "shDark"}};
const TEnumInfo kFlags{{"fgA", "fgB", "fgC"}};

// Each field starts at the default its table row declares, so a new TSample stores none of its
// properties.
class TSample : public TComponent {
 public:
  using TComponent::TComponent;
  int Count() const { return FCount; }
  void SetCount(int v) { FCount = v; }
  TShade Shade() const { return FShade; }
  void SetShade(TShade v) { FShade = v; }
  int Flags() const { return FFlags; }
  void SetFlags(int v) { FFlags = v; }
  TColor Tint() const { return FTint; }
  void SetTint(TColor v) { FTint = v; }
  const AnsiString& Label() const { return FLabel; }
  void SetLabel(const AnsiString& v) { FLabel = v; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) { FEnabled = v; }
  TFont* Font() { return &FFont; }
  // FCustom has no setter, so for a TSample the Font row's stored-when test is always false.
  bool Custom() const { return FCustom; }
  MRV_CLASS_INFO;

 private:
  int FCount = 3;
  TShade FShade = shMedium;
  int FFlags = 0;
  TColor FTint = clBtnFace;
  AnsiString FLabel;
  bool FEnabled = true;
  TFont FFont;
  bool FCustom = false;
};

// The static local is built on the first call, and every later call returns the same object, so
// tests can compare infos by address; the last argument is the factory that lets
// FindClass(...)->Create make a TSample.
const TClassInfo& TSample::StaticClassInfo() {
  using S = TSample;
  static const TClassInfo info(
      "TSample", &TComponent::StaticClassInfo(),
      {Prop::Integer<S>("Count", 3, &S::Count, &S::SetCount),
       Prop::Enumeration<S>("Shade", kShades, shMedium, &S::Shade, &S::SetShade),
       Prop::Set<S>("Flags", kFlags, 0, &S::Flags, &S::SetFlags),
       Prop::Color<S>("Tint", clBtnFace, &S::Tint, &S::SetTint), Prop::String<S>("Label", &S::Label, &S::SetLabel),
       Prop::Boolean<S>("Enabled", true, &S::Enabled, &S::SetEnabled),
       Prop::StoredWhen(
           Prop::Object<S>("Font", &S::Font), [](const TPersistent& p) { return static_cast<const S&>(p).Custom(); },
           "the font is custom")},
      [](TComponent* owner) -> TComponent* { return new TSample(owner); });
  return info;
}

class TSampleChild : public TSample {
 public:
  using TSample::TSample;
  int Extra() const { return FExtra; }
  void SetExtra(int v) { FExtra = v; }
  MRV_CLASS_INFO;

 private:
  int FExtra = 0;
};

// No factory is given here, so Create on this info throws EClassNotFound, while its Props still
// list TSample's rows before Extra.
const TClassInfo& TSampleChild::StaticClassInfo() {
  static const TClassInfo info(
      "TSampleChild", &TSample::StaticClassInfo(),
      {Prop::Integer<TSampleChild>("Extra", 0, &TSampleChild::Extra, &TSampleChild::SetExtra)});
  return info;
}

// Collects property names in the order Props returns them, which is the root class's rows first.
std::vector<std::string> Names(const TClassInfo& info) {
  std::vector<std::string> names;
  for (const TPropInfo* p : info.Props()) names.push_back(p->Name);
  return names;
}

}  // namespace

// Expected order: b before a because it was created later, and a.2 and a.1 before a because an
// owner's components go first.
TEST(Ownership, OwnerFreesWhatItOwnsLastCreatedFirstAndChildrenBeforeTheOwner) {
  gDestroyed.clear();
  {
    auto* root = new TLogged(nullptr, "root");
    auto* a = new TLogged(root, "a");
    new TLogged(a, "a.1");
    new TLogged(a, "a.2");
    new TLogged(root, "b");
    delete root;
  }
  EXPECT_EQ(gDestroyed, (std::vector<std::string>{"b", "a.2", "a.1", "a", "root"}));
}

// Deleting a directly must take it out of root's list; otherwise root's own destruction would free
// it a second time, and b would not be its only component.
TEST(Ownership, FreeingAnOwnedComponentDirectlyTakesItOutOfItsOwner) {
  gDestroyed.clear();
  TLogged root(nullptr, "root");
  auto* a = new TLogged(&root, "a");
  new TLogged(&root, "b");
  delete a;
  ASSERT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0)->Owner(), &root);
  EXPECT_EQ(gDestroyed, std::vector<std::string>{"a"});
}

TEST(Names, IdentifiersTakeAsciiLettersOrWhereAskedAnyUtf8Character) {
  struct Case {
    const char* Name;
    // Each case is checked three ways: IsValidIdent with defaults, with UTF-8 letters allowed, and
    // with dots allowed as well.
    bool Ascii, Utf8, Dotted;  // valid as a component name, a name of the text form, a dotted one
  } cases[] = {
      {"Panel1", true, true, true},
      {"_", true, true, true},
      {"", false, false, false},
      {"1Panel", false, false, false},
      {"Pa nel", false, false, false},
      {"Lbl\xD0\xA1", false, true, true},
      {"\xD0\xA1x1", false, true, true},
      {"Lbl\xC1\x81", false, false, false},      // overlong
      {"Lbl\xED\xA0\x80", false, false, false},  // a surrogate
      {"Lbl\xE9", false, false, false},          // Windows-1252, not UTF-8
      {"Font.Name", false, false, true},
      {"Font.1", false, false, false},
      {"Font..Name", false, false, false},
      {"Font.", false, false, false},
      {".Font", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsValidIdent(c.Name), c.Ascii) << c.Name;
    EXPECT_EQ(IsValidIdent(c.Name, false, TIdentLetters::AsciiAndUtf8), c.Utf8) << c.Name;
    EXPECT_EQ(IsValidIdent(c.Name, true, TIdentLetters::AsciiAndUtf8), c.Dotted) << c.Name;
  }
  TComponent component(nullptr);
  // SetName applies the ASCII-only rule, so a name that is a valid text-form identifier is still
  // refused here.
  EXPECT_THROW(component.SetName("Lbl\xD0\xA1"), EComponentError) << "a component name takes ASCII letters only";
}

// Lookup ignores case, so "PANEL1" finds a, and b cannot take "panel1"; an empty name is never
// found.
TEST(Names, AreIdentifiersUniqueAmongTheOwnersComponentsAndFoundInAnyCase) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  auto* b = new TComponent(&root);
  a->SetName("Panel1");
  EXPECT_EQ(root.FindComponent("PANEL1"), a);
  EXPECT_EQ(root.FindComponent("Panel2"), nullptr);
  EXPECT_THROW(b->SetName("panel1"), EComponentError);
  EXPECT_THROW(b->SetName("1Panel"), EComponentError);
  EXPECT_THROW(b->SetName("Pa nel"), EComponentError);
  b->SetName("_Panel_2");
  EXPECT_EQ(b->Name(), "_Panel_2");
  a->SetName("");
  EXPECT_EQ(root.FindComponent(""), nullptr);
}

// The owner finds its components under the names they have now: not under one given up,
// one refused, or one of a component freed, whichever way it went.
TEST(Names, AreFoundUnderTheNameTheyHaveNowAndFreedWithTheirComponent) {
  TComponent root(nullptr);
  auto* a = new TComponent(&root);
  auto* b = new TComponent(&root);
  a->SetName("Panel1");
  a->SetName("Panel3");
  // Accepted because a's name is now Panel3, so a's old name is free again under the
  // case-insensitive check.
  b->SetName("PANEL1");  // given up by a
  // A component may change only the case of its own name without clashing with itself.
  a->SetName("PANEL3");  // only the case changes
  EXPECT_THROW(b->SetName("1Panel"), EComponentError);
  EXPECT_THROW(b->SetName("panel3"), EComponentError);
  auto* c = new TComponent(&root);
  c->SetName("Label1");
  c->SetName("");
  auto* d = new TComponent(&root);
  d->SetName("Gone");
  delete d;
  auto* e = new TComponent(a);
  e->SetName("Inner");
  const struct {
    const char* Name;
    TComponent* Found;
  } cases[] = {{"panel1", b},     {"Panel3", a},      {"panel3", a},      {"Label1", nullptr},
               {"Gone", nullptr}, {"Inner", nullptr}, {"1Panel", nullptr}};
  // Inner belongs to a, not root, so FindComponent on root finds only root's direct components.
  for (const auto& k : cases) EXPECT_EQ(root.FindComponent(k.Name), k.Found) << k.Name;
  EXPECT_EQ(a->FindComponent("INNER"), e);
  // A name freed is free to take again, by a new component or one that gave it up.
  (new TComponent(&root))->SetName("Gone");
  c->SetName("Label1");
  EXPECT_EQ(root.FindComponent("LABEL1"), c);
  // Freeing every component also drops all of their names, so Panel1 can be taken again right
  // after.
  root.DestroyComponents();
  for (const char* name : {"Panel1", "Panel3", "Label1", "Gone"}) EXPECT_EQ(root.FindComponent(name), nullptr) << name;
  (new TComponent(&root))->SetName("Panel1");
  EXPECT_NE(root.FindComponent("Panel1"), nullptr);
}

// FindOwned searches beyond root's direct components: root's own first, then deeper, the first
// made first; a template argument skips names held by other classes but accepts subclasses.
TEST(Names, FindOwnedSearchesTheWholeOwnerTreeForANameOfTheClassAsked) {
  TComponent root(nullptr);
  auto* frame = new TComponent(&root);
  frame->SetName("Frame");
  auto* inFrame = new TSample(frame);
  inFrame->SetName("Shared");
  auto* deep = new TSampleChild(inFrame);
  deep->SetName("Deep");
  auto* plainShared = new TComponent(&root);
  plainShared->SetName("shared");  // root's own, but no TSample
  auto* later = new TComponent(&root);
  auto* laterSample = new TSample(later);
  laterSample->SetName("Shared");
  EXPECT_EQ(FindOwned(root, "SHARED"), plainShared);       // root's own first
  EXPECT_EQ(FindOwned<TSample>(root, "shared"), inFrame);  // past the one of another class, first made first
  EXPECT_EQ(FindOwned<TSample>(root, "deep"), deep);
  EXPECT_EQ(FindOwned<TSampleChild>(root, "Deep"), deep);
  EXPECT_EQ(FindOwned<TSampleChild>(root, "Shared"), nullptr);
  EXPECT_EQ(FindOwned<TSample>(*later, "Shared"), laterSample);
  for (const char* name : {"Missing", "", "Frame2"}) EXPECT_EQ(FindOwned(root, name), nullptr) << name;
  // The object searched is not itself a candidate, and deep owns nothing.
  EXPECT_EQ(FindOwned(*deep, "Deep"), nullptr);  // root itself is not among what it owns
}

TEST(PropertyTables, ListTheRootClassFirstThenEachClassInDeclarationOrder) {
  EXPECT_EQ(Names(TSampleChild::StaticClassInfo()),
            (std::vector<std::string>{"Tag", "Count", "Shade", "Flags", "Tint", "Label", "Enabled", "Font", "Extra"}));
  // FindProp ignores case, and an inherited row is the very entry of the class that declared it.
  EXPECT_EQ(TSampleChild::StaticClassInfo().FindProp("count"), TSample::StaticClassInfo().FindProp("Count"));
  EXPECT_TRUE(TSampleChild::StaticClassInfo().InheritsFrom(TComponent::StaticClassInfo()));
  EXPECT_FALSE(TSample::StaticClassInfo().InheritsFrom(TSampleChild::StaticClassInfo()));
}

// Write takes an int64 for enumerations and colours, an AnsiString for strings and a bool for
// booleans; Read returns the same kinds, taken out with std::get.
TEST(PropertyTables, ReadAndWriteThroughTheAccessors) {
  TSample s(nullptr);
  const TClassInfo& info = s.ClassInfo();
  info.FindProp("Shade")->Write(s, std::int64_t{shDark});
  info.FindProp("Label")->Write(s, AnsiString("hello"));
  info.FindProp("Enabled")->Write(s, false);
  info.FindProp("Tint")->Write(s, std::int64_t{clRed});
  EXPECT_EQ(s.Shade(), shDark);
  EXPECT_EQ(s.Label(), "hello");
  EXPECT_FALSE(s.Enabled());
  EXPECT_EQ(std::get<std::int64_t>(info.FindProp("Tint")->Read(s)), clRed);
  EXPECT_EQ(info.FindProp("Font")->Object(s), s.Font());
  EXPECT_EQ(*kShades.NameOf(shDark), "shDark");
  EXPECT_EQ(kShades.ValueOf("SHLIGHT"), shLight);
  // A name not in the table yields an empty result, not a value.
  EXPECT_FALSE(kShades.ValueOf("shNone"));
}

TEST(PropertyTables, StoreOnlyValuesThatDifferFromTheirDefaults) {
  TSample s(nullptr);
  // Each listed row must report not stored on a fresh object, since every field equals its row's
  // default.
  auto stored = [&](const char* name) { return ValueIsStored(*s.ClassInfo().FindProp(name), s); };
  for (const char* name : {"Tag", "Count", "Shade", "Flags", "Tint", "Label", "Enabled", "Font"})
    EXPECT_FALSE(stored(name)) << name << " of a new object";
  s.SetCount(4);
  s.SetShade(shLight);
  s.SetFlags(0b101);
  s.SetTint(clWindow);
  s.SetLabel("x");
  s.SetEnabled(false);
  for (const char* name : {"Count", "Shade", "Flags", "Tint", "Label", "Enabled"})
    EXPECT_TRUE(stored(name)) << name << " after a change";
  // TFont's rows have no defaults: every one but the derived Size and the default Pitch goes out.
  TFont font;
  std::vector<std::string> fontRows;
  for (const TPropInfo* p : font.ClassInfo().Props())
    if (ValueIsStored(*p, font)) fontRows.push_back(p->Name);
  // Size and Pitch are left out, and the rest come out in the order the table lists them.
  EXPECT_EQ(fontRows, (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Style"}));
}

TEST(ClassRegistry, CreatesComponentsByNameAndListsThePalette) {
  RegisterComponents("Samples", {&TSample::StaticClassInfo(), &TSampleChild::StaticClassInfo()});
  // Registering TSample again on the same page adds no second entry, which is why the page holds 2
  // classes below.
  RegisterComponents("Samples", {&TSample::StaticClassInfo()});
  // FindClass ignores case.
  const TClassInfo* info = FindClass("tsample");
  ASSERT_EQ(info, &TSample::StaticClassInfo());
  TComponent owner(nullptr);
  TComponent* made = info->Create(&owner);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(&made->ClassInfo(), &TSample::StaticClassInfo());
  EXPECT_EQ(FindClass("TFoo"), nullptr);
  EXPECT_THROW(TSampleChild::StaticClassInfo().Create(&owner), EClassNotFound);

  const auto& pages = RegisteredComponents();
  auto page = std::find_if(pages.begin(), pages.end(), [](const TPalettePage& p) { return p.Page == "Samples"; });
  ASSERT_NE(page, pages.end());
  EXPECT_EQ(page->Classes.size(), 2u);
}

// This file names none of the library's classes, as a program that only reads descriptions
// does not: the registry must still know them, and the panel's palette page.
TEST(ClassRegistry, KnowsTheLibraryClassesUnnamed) {
  for (const char* name : {"TForm", "TLabel", "TMurvane"}) {
    const TClassInfo* info = FindClass(name);
    ASSERT_NE(info, nullptr) << name;
    EXPECT_EQ(info->Name(), AnsiString(name));
    EXPECT_TRUE(info->CanCreate()) << name;
  }
  const auto& pages = RegisteredComponents();
  // That page must hold exactly one class, the one found under its name.
  auto page = std::find_if(pages.begin(), pages.end(), [](const TPalettePage& p) { return p.Page == "Oskel"; });
  ASSERT_NE(page, pages.end());
  ASSERT_EQ(page->Classes.size(), 1u);
  EXPECT_EQ(page->Classes[0], FindClass("TMurvane"));
}

TEST(Colors, SystemColoursResolveThroughTheCurrentTable) {
  // A system colour resolves through the current table; clNone and plain RGB colours pass through
  // unchanged.
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToRGB(clTeal), clTeal);
  SetSysColor(COLOR_BTNFACE, RGB(1, 2, 3));
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
  // ResolvePixel gives the packed pixel value of what the table now holds for the colour.
  EXPECT_EQ(ResolvePixel(clBtnFace), 0x010203u);
  // The table is global, so the test restores it before checking the shipped value again.
  ResetSysColors();
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
  EXPECT_EQ(IdentToColor("CLBTNFACE"), clBtnFace);
  EXPECT_EQ(ColorToIdent(clBtnFace), AnsiString("clBtnFace"));
  // A colour with no identifier yields an empty result.
  EXPECT_FALSE(ColorToIdent(RGB(1, 2, 3)));
}
