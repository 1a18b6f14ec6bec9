// Which object of the old description each object of the new one is, and what changed in it.

#include "FormDiff.h"

#include <algorithm>
#include <unordered_map>

#include "ToolJson.h"

namespace {

// An inherited TLabel at position 2 gives "inherited TLabel [2]"; the inherited flag wins when
// inline is also set.
AnsiString KindOf(const TFormObject& obj) {
  AnsiString kind = (obj.Flags & ffInherited) ? "inherited " : (obj.Flags & ffInline) ? "inline " : "";
  kind += obj.ClassName;
  if (obj.Flags & ffChildPos) kind.append(" [").append(IntToStr(obj.ChildPos)).append("]");
  return kind;
}

// Unmatched candidates under one key, taken first to last; entries matched meanwhile by
// another way are passed over.
class TCandidates {
 public:
  void Add(const std::string& key, int node) { Lists[key].Nodes.push_back(node); }
  // Next only moves forward, so each list is walked once across all calls; an entry already
  // matched elsewhere (matched[node] >= 0) is skipped for good, and -1 means nothing is left under
  // the key.
  int Take(const std::string& key, const std::vector<int>& matched) {
    auto it = Lists.find(key);
    if (it == Lists.end()) return -1;
    TList& list = it->second;
    while (list.Next < list.Nodes.size() && matched[list.Nodes[list.Next]] >= 0) ++list.Next;
    return list.Next < list.Nodes.size() ? list.Nodes[list.Next++] : -1;
  }

 private:
  struct TList {
    std::vector<int> Nodes;
    std::size_t Next = 0;
  };
  std::unordered_map<std::string, TList> Lists;
};

// The NUL byte keeps the parent number and the name from running together, so parent 12 with "3a"
// and parent 1 with "23a" give different keys.
std::string ParentNameKey(int parent, const AnsiString& name) { return std::to_string(parent) + '\0' + name; }

// Which node of the old tree each node of the new one is (-1: added), and back (-1: removed).
// A name the whole form holds once on each side is the same object wherever it went; then,
// from the top down, a name under the same parent, first to first; then an object of the same
// kind and properties: one that was renamed.
struct TMatching {
  std::vector<int> OldOf, NewOf;

  TMatching(const std::vector<TFormDiffNode>& olds, const std::vector<TFormDiffNode>& news)
      : OldOf(news.size(), -1), NewOf(olds.size(), -1) {
    // The roots are always paired, so every top-level node has a matched parent to look up.
    Pair(0, 0);
    std::unordered_map<AnsiString, int> oldNames, newNames;
    auto count = [](const std::vector<TFormDiffNode>& nodes, std::unordered_map<AnsiString, int>& names) {
      for (std::size_t i = 1; i < nodes.size(); ++i)
        if (!nodes[i].Object->Name.empty()) {
          auto [it, fresh] = names.try_emplace(nodes[i].Object->Name, static_cast<int>(i));
          // A name seen twice on one side becomes -1 and takes no part; unnamed nodes are never
          // counted.
          if (!fresh) it->second = -1;
        }
    };
    count(olds, oldNames);
    count(news, newNames);
    for (const auto& [name, n] : newNames) {
      auto o = oldNames.find(name);
      if (n >= 0 && o != oldNames.end() && o->second >= 0) Pair(o->second, n);
    }
    TCandidates byParentName, bySignature;
    for (std::size_t i = 1; i < olds.size(); ++i) {
      if (NewOf[i] >= 0) continue;
      byParentName.Add(ParentNameKey(olds[i].Parent, olds[i].Object->Name), static_cast<int>(i));
      bySignature.Add(olds[i].Signature, static_cast<int>(i));
    }
    // New nodes are visited in preorder, as TFlatForm::Add numbers them, so a parent's match is
    // settled before any child reads OldOf of it.
    for (std::size_t n = 1; n < news.size(); ++n) {
      if (OldOf[n] >= 0) continue;
      const int parent = OldOf[news[n].Parent];
      // Without a matched parent only the signature can match; it holds kind and properties but
      // not the name, which is how a rename is found.
      int o = parent < 0 ? -1 : byParentName.Take(ParentNameKey(parent, news[n].Object->Name), NewOf);
      if (o < 0) o = bySignature.Take(news[n].Signature, NewOf);
      if (o >= 0) Pair(o, static_cast<int>(n));
    }
  }

 private:
  void Pair(int o, int n) {
    NewOf[o] = n;
    OldOf[n] = o;
  }
};

// The children that kept their parent but not their order: all but a longest run of them
// that stands in the same order on both sides.
std::vector<bool> Reordered(const std::vector<TFormDiffNode>& news, const TMatching& m,
                            const std::vector<TFormDiffNode>& olds) {
  std::vector<bool> reordered(news.size(), false);
  for (std::size_t n = 0; n < news.size(); ++n) {
    if (m.OldOf[n] < 0) continue;
    std::vector<int> kept, places;  // new nodes, their old places
    for (int child : news[n].Children) {
      int o = m.OldOf[child];
      if (o >= 0 && olds[o].Parent == m.OldOf[n]) {
        kept.push_back(child);
        places.push_back(olds[o].Place);
      }
    }
    // Longest increasing run of old places, by patience: tails[k] ends a run of k + 1.
    std::vector<int> tails, prev(places.size(), -1);
    // Old places under one parent are distinct, so the run is strictly increasing. Old places 2,
    // 3, 1 give tails [0], then [0, 1] with prev[1] = 0, then [2, 1]; walking back from 1 keeps
    // children 0 and 1, and child 2 stays marked.
    for (std::size_t i = 0; i < places.size(); ++i) {
      auto at =
          std::lower_bound(tails.begin(), tails.end(), places[i], [&](int t, int place) { return places[t] < place; });
      if (at != tails.begin()) prev[i] = *(at - 1);
      if (at == tails.end())
        tails.push_back(static_cast<int>(i));
      else
        *at = static_cast<int>(i);
    }
    for (int child : kept) reordered[child] = true;
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = prev[i]) reordered[kept[i]] = false;
  }
  return reordered;
}

class TDiff {
 public:
  TDiff(const TFlatForm& olds, const TFlatForm& news)
      : Olds(olds.Nodes), News(news.Nodes), Match(Olds, News), Moved(Reordered(News, Match, Olds)) {
    for (std::size_t n = 0; n < News.size(); ++n) Visit(static_cast<int>(n));
  }
  std::vector<TFormChange> Changes;

 private:
  // An added node is reported only under a matched parent, so a new subtree appears once, at its
  // top.
  void Visit(int n) {
    const TFormDiffNode& node = News[n];
    const int o = Match.OldOf[n];
    if (o < 0) {
      if (Match.OldOf[node.Parent] >= 0) Changes.push_back({'+', "added", "object", node.Path, "", node.Kind});
      return;
    }
    const TFormDiffNode& old = Olds[o];
    // A renamed object is not also reported as moved to another parent, and the root is never
    // counted as moved.
    if (old.Object->Name != node.Object->Name)
      Changes.push_back({'%', "renamed", "object", node.Path, old.Path, node.Kind});
    else if (n && Match.OldOf[node.Parent] != old.Parent)
      Changes.push_back({'>', "moved", "object", node.Path, old.Path, node.Kind});
    // A sibling reorder carries both places; places start at 1, so a nonzero FromPlace is what
    // marks this change.
    if (Moved[n]) Changes.push_back({'>', "moved", "object", node.Path, "", "", old.Place, node.Place});
    if (old.Kind != node.Kind) Changes.push_back({'~', "changed", "object", node.Path, old.Kind, node.Kind});
    Properties(old, node);
    // Removed children are told under their matched old parent, after its own changes; those under
    // a removed node are not told again.
    for (int child : old.Children)
      if (Match.NewOf[child] < 0) Changes.push_back({'-', "removed", "object", Olds[child].Path, Olds[child].Kind, ""});
  }

  // Keys number repeated names (Items, Items#2), so repeats pair by occurrence; changes follow the
  // new order, removals the old.
  void Properties(const TFormDiffNode& old, const TFormDiffNode& node) {
    std::unordered_map<AnsiString, const TFormDiffProp*> before;
    for (const TFormDiffProp& p : old.Props) before.emplace(p.Key, &p);
    for (const TFormDiffProp& p : node.Props) {
      auto it = before.find(p.Key);
      AnsiString path = node.Path + "." + p.Name;
      if (it == before.end())
        Changes.push_back({'+', "added", "property", path, "", p.Text});
      else if (it->second->Text != p.Text)
        Changes.push_back({'~', "changed", "property", path, it->second->Text, p.Text});
      if (it != before.end()) before.erase(it);
    }
    for (const TFormDiffProp& p : old.Props)
      if (before.count(p.Key)) Changes.push_back({'-', "removed", "property", node.Path + "." + p.Name, p.Text, ""});
  }

  const std::vector<TFormDiffNode>& Olds;
  const std::vector<TFormDiffNode>& News;
  TMatching Match;
  std::vector<bool> Moved;
};

}  // namespace

// The root is node 0, with parent -1 and place 1; nodes point into Root, which is moved in before
// Add runs.
TFlatForm::TFlatForm(TFormObject root) : Root(std::move(root)) { Add(Root, -1, 1); }

void TFlatForm::Add(const TFormObject& obj, int parent, int place) {
  const int at = static_cast<int>(Nodes.size());
  // An unnamed third child of Form1 gets the path "Form1.[3]"; an unnamed root gets "[1]".
  AnsiString path = parent < 0 ? AnsiString() : Nodes[parent].Path + ".";
  if (obj.Name.empty())
    path.append("[").append(IntToStr(static_cast<long long>(place))).append("]");
  else
    path += obj.Name;
  // Nodes may grow during the recursion below, so the node is reached through Nodes[at], never a
  // held reference.
  Nodes.push_back({&obj, parent, place, std::move(path), KindOf(obj), {}, {}, {}});
  std::unordered_map<AnsiString, int> seen;
  std::vector<TFormDiffProp> props;
  for (const TFormProperty& p : obj.Props) {
    int n = ++seen[p.Name];
    props.push_back({n == 1 ? p.Name : p.Name + "#" + IntToStr(static_cast<long long>(n)), p.Name,
                     WriteTextValue(p.Value, p.Name)});
  }
  std::vector<const TFormDiffProp*> sorted;
  for (const TFormDiffProp& p : props) sorted.push_back(&p);
  // Sorting by key makes the signature ignore property order, while Props keep the order of the
  // description.
  std::sort(sorted.begin(), sorted.end(),
            [](const TFormDiffProp* x, const TFormDiffProp* y) { return x->Key < y->Key; });
  std::string signature = Nodes[at].Kind;
  for (const TFormDiffProp* p : sorted) signature.append(1, '\0').append(p->Key).append(1, '=').append(p->Text);
  Nodes[at].Props = std::move(props);
  Nodes[at].Signature = std::move(signature);
  for (std::size_t i = 0; i < obj.Children.size(); ++i) {
    // The child's index is taken before the recursion, since the child is the next node pushed.
    Nodes[at].Children.push_back(static_cast<int>(Nodes.size()));
    Add(obj.Children[i], at, static_cast<int>(i) + 1);
  }
}

AnsiString FormChangeText(const TFormChange& c) {
  AnsiString line = AnsiString(1, c.Mark) + " ";
  // A reorder reads as "> Form1.Button1: place 3 -> 1".
  if (c.FromPlace)
    return line + c.Path + ": place " + IntToStr(static_cast<long long>(c.FromPlace)) + " -> " +
           IntToStr(static_cast<long long>(c.ToPlace));
  if (c.Mark == '%' || c.Mark == '>') return line + c.From + " -> " + c.Path + ": " + c.To;
  if (c.Mark == '~') return line + c.Path + ": " + c.From + " -> " + c.To;
  const AnsiString& value = c.Mark == '+' ? c.To : c.From;
  // The first letter of What tells an object (": class") from a property (" = value").
  return line + c.Path + (*c.What == 'o' ? ": " : " = ") + value;
}

AnsiString FormChangeJson(const TFormChange& c) {
  AnsiString line =
      AnsiString("{\"change\": \"") + c.Change + "\", \"what\": \"" + c.What + "\", \"path\": " + JsonString(c.Path);
  if (c.FromPlace)
    return line + ", \"from_place\": " + IntToStr(static_cast<long long>(c.FromPlace)) +
           ", \"to_place\": " + IntToStr(static_cast<long long>(c.ToPlace)) + "}";
  // An added or removed object gives its class; a rename or a move gives from_path and class;
  // anything else gives from unless added and to unless removed.
  if (*c.What == 'o' && (c.Mark == '+' || c.Mark == '-'))
    return line + ", \"class\": " + JsonString(c.Mark == '+' ? c.To : c.From) + "}";
  if (c.Mark == '%' || c.Mark == '>')
    return line + ", \"from_path\": " + JsonString(c.From) + ", \"class\": " + JsonString(c.To) + "}";
  if (c.Mark != '+') line += ", \"from\": " + JsonString(c.From);
  if (c.Mark != '-') line += ", \"to\": " + JsonString(c.To);
  return line + "}";
}

// Changes come in new-tree preorder: per node its own changes, then its properties, then its
// removed children.
std::vector<TFormChange> DiffForms(const TFlatForm& olds, const TFlatForm& news) { return TDiff(olds, news).Changes; }
