#pragma once
// What changed from one form description to another, object by object: the records of each
// flattened, the objects of the two matched, and the changes listed in the new one's order.

#include <string>
#include <vector>

#include "FormStream_p.h"

struct TFormDiffProp {
  AnsiString Key;  // the name; a name the object repeats gets "#n" after its first time
  AnsiString Name;
  AnsiString Text;  // as WriteTextValue spells it
};

struct TFormDiffNode {
  const TFormObject* Object;
  int Parent;  // -1 for the root
  int Place;   // among its parent's children, from 1
  AnsiString Path;
  AnsiString Kind;  // "TPanel", "inherited TPanel", "TPanel [2]"
  std::vector<TFormDiffProp> Props;
  std::string Signature;  // kind and properties: what a renamed object keeps
  std::vector<int> Children;
};

// The nodes of a description in preorder, the root first; an unnamed object stands in its
// path by its place. EWriteError for a value the text form cannot spell.
class TFlatForm {
 public:
  explicit TFlatForm(TFormObject root);
  TFlatForm(const TFlatForm&) = delete;
  TFlatForm& operator=(const TFlatForm&) = delete;
  const TFormObject Root;  // what the nodes point into
  std::vector<TFormDiffNode> Nodes;

 private:
  void Add(const TFormObject& obj, int parent, int place);
};

struct TFormChange {
  char Mark;           // + - ~ > %
  const char* Change;  // added, removed, changed, moved, renamed
  const char* What;    // object, property
  AnsiString Path;     // where it is now; where it was for what was removed
  AnsiString From, To;
  int FromPlace = 0, ToPlace = 0;  // a move among the siblings
};

// Values compare as the text form spells them, so a text file and its binary conversion are
// equal. Objects are matched by name, then by kind and properties (see FormDiff.cpp).
std::vector<TFormChange> DiffForms(const TFlatForm& olds, const TFlatForm& news);

// One line each:
//   + PATH: CLASS / - PATH: CLASS         an object added / removed (with all inside it)
//   % OLD -> NEW: CLASS                   an object renamed (same kind and properties)
//   > OLD -> NEW: CLASS                   an object moved to another parent
//   > PATH: place I -> J                  an object moved among its siblings (from 1)
//   ~ PATH: OLDCLASS -> NEWCLASS          an object's class or kind changed
//   ~ PATH: OLD -> NEW                    a property's value changed
//   + PATH = VALUE / - PATH = VALUE       a property added / removed
AnsiString FormChangeText(const TFormChange& change);
AnsiString FormChangeJson(const TFormChange& change);
