/*
 * Test-only components that give the form-description reader and writer one published property of
 * each kind, plus nesting and name-bound fields. TTestNode logs every property write and whether
 * the component was loading at the time, and it counts its Loaded calls, so tests can check what
 * the reader did and in what order. Nodes link to each other through SetParentComponent, and the
 * writer walks those links back through GetChildren. TTestRoot adds two published fields that the
 * reader fills by component name. RegisterTestClasses must run before a description naming either
 * class is read.
 */
#pragma once
// Small components with a published property of every kind, for the tests and fuzz targets
// of the form-description reader and writer.

#include <algorithm>
#include <memory>
#include <vector>

#include "Bitmap.h"
#include "Classes.h"
#include "Colors.h"
#include "Font.h"
#include "TypInfo.h"

// Each enumerator's position matches its name in kShades or kEdges below, which is how the names
// are mapped to values.
enum TShade { shLight, shMedium, shDark };
enum TEdge { edLeft, edTop, edRight, edBottom };

inline const TEnumInfo kShades{{"shLight", "shMedium", "shDark"}};
inline const TEnumInfo kEdges{{"edLeft", "edTop", "edRight", "edBottom"}};
// Lets Count be written and read as the identifier Unlimited in place of -1.
inline const TIdentMap kCounts{{{-1, "Unlimited"}}};

// A component that nests: SetParentComponent makes it a kid of the enclosing node, and the
// writer finds the kids through GetChildren. It notes what the reader did to it.
class TTestNode : public TComponent {
 public:
  explicit TTestNode(TComponent* owner) : TComponent(owner) {}
  ~TTestNode() override {
    // The kids go first, while this node can still take them off its list.
    DestroyComponents();
    // Kids still listed here are owned elsewhere and outlive this node, so their back pointers are
    // cleared to keep them from erasing themselves from a freed list.
    for (TTestNode* kid : FKids) kid->FParentNode = nullptr;
    if (FParentNode) std::erase(FParentNode->FKids, this);
  }

  // The node leaves its old parent's list first, so it is never on two lists. Setting the same
  // parent again moves it to the end. A parent that is not a TTestNode leaves it with no parent
  // node.
  void SetParentComponent(TComponent* parent) override {
    if (FParentNode) std::erase(FParentNode->FKids, this);
    FParentNode = dynamic_cast<TTestNode*>(parent);
    if (FParentNode) FParentNode->FKids.push_back(this);
  }
  TComponent* GetParentComponent() const override { return FParentNode; }
  // Ignores its argument and returns the kids in the order they were attached, which is the order
  // the writer emits them.
  std::vector<TComponent*> GetChildren(const TComponent*) const override { return {FKids.begin(), FKids.end()}; }
  // Counts calls so a test can check that the reader calls Loaded exactly once per component.
  void Loaded() override {
    ++LoadedCalls;
    TComponent::Loaded();
  }

  int Count() const { return FCount; }
  void SetCount(int v) {
    Note("Count");
    FCount = v;
  }
  TShade Shade() const { return FShade; }
  void SetShade(TShade v) {
    Note("Shade");
    FShade = v;
  }
  std::uint8_t Edges() const { return FEdges; }
  void SetEdges(std::uint8_t v) {
    Note("Edges");
    FEdges = v;
  }
  TColor Color() const { return FColor; }
  void SetColor(TColor v) {
    Note("Color");
    FColor = v;
  }
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& v) {
    Note("Caption");
    FCaption = v;
  }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v) {
    Note("Enabled");
    FEnabled = v;
  }
  const TBytes& Data() const { return FData; }
  void SetData(const TBytes& v) {
    Note("Data");
    FData = v;
  }
  TFont* Font() { return &FFont; }
  TBitmap* Bitmap() { return &FBitmap; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool v) {
    Note("ParentFont");
    FParentFont = v;
  }

  TTestNode* ParentNode() const { return FParentNode; }
  const std::vector<TTestNode*>& Kids() const { return FKids; }

  std::vector<AnsiString> Writes;  // the property writes in the order they came
  // Overwritten on every write, so it reflects only the most recent property write.
  bool WroteWhileLoading = false;
  int LoadedCalls = 0;

  MRV_CLASS_INFO;

 private:
  void Note(const char* what) {
    Writes.push_back(what);
    WroteWhileLoading = Loading();
  }

  int FCount = 0;
  TShade FShade = shLight;
  std::uint8_t FEdges = 0;
  TColor FColor = clWindow;
  AnsiString FCaption;
  bool FEnabled = true;
  TBytes FData;
  TFont FFont;
  // Font and Bitmap have only getters: their properties are objects that the reader fills in
  // place.
  TBitmap FBitmap;
  bool FParentFont = true;
  TTestNode* FParentNode = nullptr;
  std::vector<TTestNode*> FKids;
};

inline const TClassInfo& TTestNode::StaticClassInfo() {
  // Built once on first call. The last argument is the factory the reader uses to create a
  // TTestNode by class name. Font is written only while ParentFont is false.
  static const TClassInfo info(
      "TTestNode", &TComponent::StaticClassInfo(),
      {Prop::Integer<TTestNode>("Count", 0, &TTestNode::Count, &TTestNode::SetCount, &kCounts),
       Prop::Enumeration<TTestNode>("Shade", kShades, shLight, &TTestNode::Shade, &TTestNode::SetShade),
       Prop::Set<TTestNode>("Edges", kEdges, 0, &TTestNode::Edges, &TTestNode::SetEdges),
       Prop::Color<TTestNode>("Color", clWindow, &TTestNode::Color, &TTestNode::SetColor),
       Prop::String<TTestNode>("Caption", &TTestNode::Caption, &TTestNode::SetCaption),
       Prop::Boolean<TTestNode>("Enabled", true, &TTestNode::Enabled, &TTestNode::SetEnabled),
       Prop::Boolean<TTestNode>("ParentFont", true, &TTestNode::ParentFont, &TTestNode::SetParentFont),
       Prop::StoredWhen(
           Prop::Object<TTestNode>("Font", &TTestNode::Font),
           [](const TPersistent& o) { return !static_cast<const TTestNode&>(o).ParentFont(); }, "ParentFont is off"),
       Prop::Object<TTestNode>("Bitmap", &TTestNode::Bitmap),
       Prop::Binary<TTestNode>("Data", &TTestNode::Data, &TTestNode::SetData)},
      [](TComponent* owner) { return new TTestNode(owner); });
  return info;
}

// A root with published fields that the reader binds by name.
class TTestRoot : public TTestNode {
 public:
  explicit TTestRoot(TComponent* owner) : TTestNode(owner) {}

  // Start null so a test can tell whether the reader bound a child of that name.
  TTestNode* First = nullptr;
  TTestNode* Second = nullptr;

  MRV_CLASS_INFO;
};

inline const TClassInfo& TTestRoot::StaticClassInfo() {
  // Adds no properties of its own and inherits all of TTestNode's.
  static const TClassInfo info("TTestRoot", &TTestNode::StaticClassInfo(), {},
                               [](TComponent* owner) { return new TTestRoot(owner); },
                               {Prop::Field("First", &TTestRoot::First), Prop::Field("Second", &TTestRoot::Second)});
  return info;
}

inline void RegisterTestClasses() {
  RegisterClass(TTestNode::StaticClassInfo());
  RegisterClass(TTestRoot::StaticClassInfo());
}
