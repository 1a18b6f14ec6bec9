/*
 * Implements controls and the windowed controls that hold them: parent links, bounds, visibility,
 * inherited font and colour, painting, hit testing and alignment. A change to bounds or alignment
 * clears the parent's child index and asks an aligning parent to lay out again. Painting clips
 * each control to its bounds, skips what opaque children cover, and then paints the children in
 * list order, so the later ones land on top. Alignment sets the children's bounds directly pass by
 * pass and calls their Resize handlers only after all of them are placed, through component
 * references that notice destruction. Focus and input state are held by the top-level control,
 * which is reached by walking up the parents.
 */
#include "Control.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iterator>
#include <utility>

#include "Dialogs.h"
#include "Saturate.h"

const TEnumInfo kAlignNames{{"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}};
const TEnumInfo kAlignmentNames{{"taLeftJustify", "taRightJustify", "taCenter"}};

TControl::TControl(TComponent* owner) : TComponent(owner), FFont(std::make_unique<TFont>()) {
  // The control owns the font through a unique pointer, so the callback capturing this cannot
  // outlive it.
  FFont->OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  // Owned components go first, while this control and its children can still be walked.
  DestroyComponents();
  // The top level is told while the parent chain still leads to it; after RemoveControl, this
  // control would be its own top level.
  TopLevel().InputLost(*this);
  if (FParent) FParent->RemoveControl(this);
}

const TControl& TControl::TopLevel() const {
  const TControl* top = this;
  while (top->FParent) top = top->FParent;
  return *top;
}

void TControl::SetParent(TWinControl* parent) {
  // Setting the same parent again does nothing, not even a repaint.
  if (parent == FParent) return;
  if (parent == this) throw EInvalidOperation("A control cannot be its own parent");
  // A chain of parents that closed would send every walk up it (Invalidate, the clip) round for ever.
  for (const TWinControl* above = parent ? parent->Parent() : nullptr; above; above = above->Parent())
    if (above == this) throw EInvalidOperation("A control cannot be inside a control it holds");
  // The control is removed before it is inserted, so it is never in two parents' lists.
  if (FParent) FParent->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Unchanged bounds return early, with no realign, repaint or OnResize.
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  const bool resized = width != FWidth || height != FHeight;
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  // The parent's hit-test grid is stale once a child moves, and ControlAtPoint rebuilds it on its
  // next call.
  if (FParent) FParent->FChildIndex.Clear();
  RequestAlign();
  Invalidate();
  // Last: the handler may free the control.
  if (resized) SizeChanged();
}

void TControl::SizeChanged() {
  if (!Loading()) Resize();
}

// The difference between Width and ClientWidth is kept: with a width of 100, a client width of 96
// and a value of 200, the width becomes 204.
void TControl::SetClientWidth(int value) { SetWidth(Width() - ClientWidth() + value); }
void TControl::SetClientHeight(int value) { SetHeight(Height() - ClientHeight() + value); }

void TControl::SetAlign(TAlign align) {
  if (align == FAlign) return;
  FAlign = align;
  RequestAlign();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  // Input is released while the control is still visible and in the tree.
  if (!visible) TopLevel().InputLost(*this);
  FVisible = visible;
  RequestAlign();
  if (FParent) FParent->Invalidate();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  if (!enabled) TopLevel().InputLost(*this);
  FEnabled = enabled;
  Invalidate();
}

// Returns false if this control or any ancestor is hidden or disabled.
bool TControl::Reachable() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible || !c->FEnabled) return false;
  return true;
}

void TControl::Click() { OnClick(this); }
void TControl::DblClick() { OnDblClick(this); }
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) { OnMouseDown(this, button, shift, x, y); }
void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }
void TControl::MouseEnter() { OnMouseEnter(this); }
void TControl::MouseLeave() { OnMouseLeave(this); }
void TControl::Resize() { OnResize(this); }

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

void TControl::SetColor(TColor color) {
  // The same colour still goes through while ParentColor is on, so an explicit set detaches the
  // control from its parent.
  if (color == FColor && !FParentColor) return;
  FColor = color;
  FParentColor = false;
  Invalidate();
  // ColorChanged lets a windowed control pass the new colour on to children that follow it.
  ColorChanged();
}

void TControl::SetParentColor(bool value) {
  if (value == FParentColor) return;
  FParentColor = value;
  // Turning ParentColor off keeps the current colour, while turning it on copies the parent's at
  // once.
  if (value) TakeParentColor();
}

void TControl::TakeParentColor() {
  if (!FParent || !FParentColor) return;
  SetColor(FParent->Color());
  // SetColor cleared the flag, so it is set back: copying the parent's colour must not count as an
  // explicit choice.
  FParentColor = true;
}

void TControl::ParentColorChanged() { TakeParentColor(); }

void TControl::SetParentFont(bool value) {
  if (value == FParentFont) return;
  FParentFont = value;
  if (value) TakeParentFont();
}

void TControl::TakeParentFont() {
  if (!FParent || !FParentFont) return;
  // The flag keeps FontChanged from clearing ParentFont if the copy fires the font's change
  // callback.
  FTakingParentFont = true;
  FFont->Assign(FParent->Font());
  FTakingParentFont = false;
}

void TControl::ParentFontChanged() { TakeParentFont(); }

void TControl::FontChanged() {
  // A font set on the control itself stops it taking its parent's.
  if (!FTakingParentFont) FParentFont = false;
  Invalidate();
}

void TControl::SetText(const AnsiString& text) {
  if (text == FText) return;
  FText = text;
  TextChanged();
}

void TControl::SetName(const AnsiString& name) {
  AnsiString old = Name();
  auto* ownerControl = dynamic_cast<TControl*>(Owner());
  // The caption follows the name only while it equals the old name and nothing is loading:
  // renaming Button1 to OK retitles a control captioned Button1 but not one captioned Cancel.
  bool follow = !Loading() && FText == old && !(ownerControl && ownerControl->Loading());
  TComponent::SetName(name);
  if (follow) SetText(name);
}

void TControl::Invalidate() {
  // Every invalidation goes to the top-level control's window, whatever part changed.
  TControl* top = this;
  while (top->FParent) top = top->FParent;
  top->InvalidateWindow();
}

void TControl::RequestAlign() {
  // Unaligned children keep their own bounds, so the parent is not asked to lay out again.
  if (FParent && FAlign != alNone) FParent->ChildAlignChanged();
}

namespace {

// The part of clip that a width × height area at (left, top) covers; in 64 bits, so that a
// control far out or very large does not overflow its edges.
TRect Covered(const TRect& clip, std::int64_t left, std::int64_t top, int width, int height) {
  const std::int64_t l = std::max<std::int64_t>(clip.Left, left);
  const std::int64_t t = std::max<std::int64_t>(clip.Top, top);
  const std::int64_t r = std::min<std::int64_t>(clip.Right, left + width);
  const std::int64_t b = std::min<std::int64_t>(clip.Bottom, top + height);
  // The result lies within clip, so narrowing it back to int cannot overflow.
  if (r <= l || b <= t) return {};
  return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
}

}  // namespace

void TControl::PaintTo(Surface& target, TPoint origin, const TRect& clip) {
  // own is the clip narrowed to this control, in target coordinates.
  const TRect own = Covered(clip, origin.X, origin.Y, FWidth, FHeight);
  if (own.IsEmpty()) return;
  const std::vector<TRect> covered = OpaqueChildParts(origin, own);
  // Wholly under an opaque child, the control's own paint would change no pixel.
  if (std::find(covered.begin(), covered.end(), own) == covered.end()) PaintContained(target, origin, own, covered);
  PaintChildren(target, origin, own);
}

void TControl::PaintContained(Surface& target, TPoint origin, const TRect& clip, const std::vector<TRect>& holes) {
  // Exceptions from Paint are caught so that the children are still painted and one failing
  // control does not stop the whole repaint.
  std::exception_ptr failure;
  try {
    // Nothing but this control draws on target while it paints, so its fills may wait; what
    // its opaque children paint over need not be painted first.
    const CanvasBinding binding(FCanvas, target, origin, clip, TCanvas::FillTiming::Deferred);
    for (const TRect& hole : holes) FCanvas.WillBeCovered(hole);
    Paint();
  } catch (...) {
    failure = std::current_exception();
  }
  // A control whose paint keeps failing is reported when it starts to, not on every repaint.
  const bool wasFailing = FPaintFailing;
  // A successful paint clears the flag, so a later failure is reported again.
  FPaintFailing = static_cast<bool>(failure);
  if (failure && !wasFailing) ReportPaintFailure(failure);
}

// EAbort is silent here as in the message loop.
void TControl::ReportPaintFailure(std::exception_ptr failure) {
  try {
    // The exception is rethrown only to dispatch on its type: EAbort is dropped, and anything else
    // becomes an Exception.
    std::rethrow_exception(failure);
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    PaintFailed(e);
  } catch (const std::exception& e) {
    PaintFailed(Exception(e.what()));
  } catch (...) {
    PaintFailed(Exception("A control could not be painted"));
  }
}

void TControl::PaintFailed(const Exception& failure) {
  // Failures climb to the top-level control, and only it shows them.
  if (FParent)
    FParent->PaintFailed(failure);
  else
    ShowPaintFailure(failure);
}

void TControl::SetParentComponent(TComponent* parent) {
  // A null parent detaches the control, because a null dynamic_cast gives null and the check lets
  // it through.
  auto* holder = dynamic_cast<TWinControl*>(parent);
  // A control left without its parent is never drawn, and a description written of it loses it.
  if (parent && !holder) throw EInvalidOperation(parent->ClassInfo().Name() + " cannot hold controls");
  SetParent(holder);
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::Loaded() {
  // After the stored values are read, a control whose ParentFont or ParentColor is still on takes
  // its parent's values again.
  TComponent::Loaded();
  TakeParentFont();
  TakeParentColor();
}

// The standard cursors by name, as descriptions spell them.
const TIdentMap kCursors{{{0, "crDefault"},     {-1, "crNone"},     {-2, "crArrow"},      {-3, "crCross"},
                          {-4, "crIBeam"},      {-6, "crSizeNESW"}, {-7, "crSizeNS"},     {-8, "crSizeNWSE"},
                          {-9, "crSizeWE"},     {-10, "crUpArrow"}, {-11, "crHourGlass"}, {-12, "crDrag"},
                          {-13, "crNoDrop"},    {-14, "crHSplit"},  {-15, "crVSplit"},    {-16, "crMultiDrag"},
                          {-17, "crSQLWait"},   {-18, "crNo"},      {-19, "crAppStart"},  {-20, "crHelp"},
                          {-21, "crHandPoint"}, {-22, "crSizeAll"}}};

// Appends the seven mouse event rows after the given rows, in a fixed order.
std::vector<TPropInfo> WithMouseEvents(std::vector<TPropInfo> rows) {
  for (TPropInfo& row : std::vector<TPropInfo>{Prop::Event<TControl>("OnClick", &TControl::OnClick),
                                               Prop::Event<TControl>("OnDblClick", &TControl::OnDblClick),
                                               Prop::Event<TControl>("OnMouseDown", &TControl::OnMouseDown),
                                               Prop::Event<TControl>("OnMouseEnter", &TControl::OnMouseEnter),
                                               Prop::Event<TControl>("OnMouseLeave", &TControl::OnMouseLeave),
                                               Prop::Event<TControl>("OnMouseMove", &TControl::OnMouseMove),
                                               Prop::Event<TControl>("OnMouseUp", &TControl::OnMouseUp)})
    rows.push_back(std::move(row));
  return rows;
}

const TClassInfo& TControl::StaticClassInfo() {
  // Left, Top, Width and Height have no default, so ValueIsStored always keeps them, and Cursor
  // may be spelled with the names in kCursors.
  static const TClassInfo info(
      "TControl", &TComponent::StaticClassInfo(),
      {Prop::Integer<TControl>("Left", std::nullopt, &TControl::Left, &TControl::SetLeft),
       Prop::Integer<TControl>("Top", std::nullopt, &TControl::Top, &TControl::SetTop),
       Prop::Integer<TControl>("Width", std::nullopt, &TControl::Width, &TControl::SetWidth),
       Prop::Integer<TControl>("Height", std::nullopt, &TControl::Height, &TControl::SetHeight),
       Prop::Integer<TControl>("Cursor", crDefault, &TControl::Cursor, &TControl::SetCursor, &kCursors),
       Prop::String<TControl>("Hint", &TControl::Hint, &TControl::SetHint),
       Prop::Integer<TControl>("HelpContext", 0, &TControl::HelpContext, &TControl::SetHelpContext)});
  return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TControl* TWinControl::ControlAtPoint(TPoint p) const {
  // The index is built lazily in FControls order, so index i is FControls[i], with right and
  // bottom edges in 64 bits so that a child near INT_MAX does not wrap.
  if (!FChildIndex.Built()) {
    std::vector<TChildIndex::TBounds> bounds;
    bounds.reserve(FControls.size());
    for (const TControl* c : FControls)
      bounds.push_back({c->FLeft, c->FTop, std::int64_t{c->FLeft} + c->FWidth, std::int64_t{c->FTop} + c->FHeight});
    FChildIndex.Build(std::move(bounds));
  }
  // Hidden and disabled children are passed over, so the lookup goes on to a child beneath them.
  const int i = FChildIndex.TopmostAt(p, [this](int child) {
    const TControl* c = FControls[static_cast<std::size_t>(child)];
    return c->FVisible && c->FEnabled;
  });
  return i < 0 ? nullptr : FControls[static_cast<std::size_t>(i)];
}

// The control must be reachable and its top level must hold focus.
bool TWinControl::CanFocus() const { return Reachable() && TopLevel().HoldsFocus(); }

bool TWinControl::Focused() const { return TopLevel().FocusedControl() == this; }

void TWinControl::SetFocus() {
  if (!TopLevel().TakeFocus(*this)) throw EInvalidOperation("Cannot focus a disabled or invisible window");
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) { OnKeyDown(this, key, shift); }
void TWinControl::DoKeyPress(char& key) { OnKeyPress(this, key); }
void TWinControl::KeyUp(WORD& key, TShiftState shift) { OnKeyUp(this, key, shift); }
void TWinControl::DoEnter() { OnEnter(this); }
void TWinControl::DoExit() { OnExit(this); }

TWinControl::~TWinControl() {
  // Owned components go first; children owned elsewhere are then detached so that their FParent
  // does not dangle.
  DestroyComponents();
  // Children owned elsewhere outlive their parent, without one.
  while (!FControls.empty()) RemoveControl(FControls.back());
}

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  FChildIndex.Clear();
  control->FParent = this;
  // A new child takes the parent's font and colour at once if its Parent flags are on.
  control->TakeParentFont();
  control->TakeParentColor();
  // Only an aligned child changes the layout.
  if (control->FAlign != alNone) Realign();
  control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
  // Input is released even when the control turns out not to be a child.
  TopLevel().InputLost(*control);
  // Sought from the top: controls go last-created first when their owner goes.
  auto it = std::find(FControls.rbegin(), FControls.rend(), control);
  if (it == FControls.rend()) return;
  // std::next(it).base() is the forward iterator at the same element as the reverse iterator it.
  FControls.erase(std::next(it).base());
  FChildIndex.Clear();
  control->FParent = nullptr;
  if (control->FAlign != alNone) Realign();
  Invalidate();
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // Each child that follows its parent's font picks up the new one.
  for (TControl* c : FControls) c->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  // There is no invalidate here, because SetColor has already done it before calling this.
  for (TControl* c : FControls) c->ParentColorChanged();
}

std::vector<TRect> TWinControl::OpaqueChildParts(TPoint origin, const TRect& clip) const {
  std::vector<TRect> parts;
  for (const TControl* c : FControls) {
    // Hidden or non-opaque children hide nothing of this control.
    if (!c->Visible() || !c->Opaque()) continue;
    const TRect part =
        Covered(clip, std::int64_t{origin.X} + c->Left(), std::int64_t{origin.Y} + c->Top(), c->Width(), c->Height());
    if (!part.IsEmpty()) parts.push_back(part);
  }
  return parts;
}

void TWinControl::PaintChildren(Surface& target, TPoint origin, const TRect& clip) {
  for (TControl* c : FControls) {
    const std::int64_t x = std::int64_t{origin.X} + c->Left();
    const std::int64_t y = std::int64_t{origin.Y} + c->Top();
    // A child that reaches into the clip has its origin within an int of it.
    if (c->Visible() && !Covered(clip, x, y, c->Width(), c->Height()).IsEmpty())
      c->PaintTo(target, {SaturateToInt(x), SaturateToInt(y)}, clip);
  }
}

void TWinControl::SizeChanged() {
  // The children are placed before the handler looks at them, as the classic platform does.
  const TComponentRef<TWinControl> self(this);
  Realign();
  if (self) TControl::SizeChanged();
}

void TWinControl::Realign() {
  std::vector<TComponentRef<TControl>> resized;
  // Handlers run only after AlignChildren has placed every child, including those of nested
  // windowed controls.
  AlignChildren(resized);
  // Once every child is in place: a handler may free any of them, or this control.
  for (const TComponentRef<TControl>& c : resized)
    if (TControl* control = c.Get()) control->Resize();
}

void TWinControl::AlignChildren(std::vector<TComponentRef<TControl>>& resized) {
  // While a description is being read, the stored bounds are placed once at the end.
  if (Loading() || (ComponentState() & csDestroying)) return;
  FChildIndex.Clear();
  // Edges and sizes in 64 bits: a wide frame or a large child does not overflow them.
  const TRect area = AlignRect();
  std::int64_t left = area.Left, top = area.Top, right = area.Right, bottom = area.Bottom;
  // Sets the fields directly instead of calling SetBounds, so no realign request or OnResize fires
  // mid-layout; the resized controls are collected instead.
  auto place = [&resized](TControl* c, std::int64_t l, std::int64_t t, std::int64_t w64, std::int64_t h64) {
    const int w = SaturateToInt(w64);
    const int h = SaturateToInt(h64);
    c->FLeft = SaturateToInt(l);
    c->FTop = SaturateToInt(t);
    const bool sized = c->FWidth != w || c->FHeight != h;
    c->FWidth = w;
    c->FHeight = h;
    // A windowed child whose size changed lays out its own children now, and their resizes join
    // the same list.
    if (auto* wc = dynamic_cast<TWinControl*>(c); wc && sized) wc->AlignChildren(resized);
    c->Invalidate();
    if (sized && !c->Loading()) resized.emplace_back(c);
  };
  // Each pass shrinks the remaining area: in 400 by 300, a top child 30 high goes to (0, 0, 400,
  // 30), a left child 100 wide to (100 by 270 at 0, 30), and an alClient child to 300 by 270 at
  // (100, 30).
  for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : FControls) {
      if (c->FAlign != pass || !c->FVisible) continue;
      switch (pass) {
        case alTop:
          place(c, left, top, right - left, c->FHeight);
          top += c->FHeight;
          break;
        case alBottom:
          place(c, left, bottom - c->FHeight, right - left, c->FHeight);
          bottom -= c->FHeight;
          break;
        case alLeft:
          place(c, left, top, c->FWidth, bottom - top);
          left += c->FWidth;
          break;
        case alRight:
          place(c, right - c->FWidth, top, c->FWidth, bottom - top);
          right -= c->FWidth;
          break;
        default:
          place(c, left, top, right - left, bottom - top);
          break;
      }
    }
  }
}

std::vector<TComponent*> TWinControl::GetChildren(const TComponent* root) const {
  std::vector<TComponent*> children;
  for (TControl* c : FControls)
    if (c->Owner() == root) children.push_back(c);
  return children;
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // AlignChildren does nothing while loading, so the layout is done here once the loading ends.
  Realign();
}

void TWinControl::ChildAlignChanged() {
  // Between BeginLoadedCalls and EndLoadedCalls, requests are gathered into one realign at the
  // end.
  if (FGatheringAlign)
    FAlignPending = true;
  else
    Realign();
}

void TWinControl::BeginLoadedCalls() { FGatheringAlign = true; }

void TWinControl::EndLoadedCalls() {
  FGatheringAlign = false;
  // The pending flag is cleared, and a single realign runs if any request came.
  if (std::exchange(FAlignPending, false)) Realign();
}
