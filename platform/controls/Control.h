#pragma once
// A control, and the windowed control that holds others (each needs the other: one unit):
// bounds within a parent, alignment, colour and font taken from the parent, the window text,
// repaint requests and painting through a canvas clipped to every parent.

#include <exception>
#include <memory>
#include <utility>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "ChildIndex.h"
#include "Classes.h"
#include "Colors.h"
#include "Events.h"
#include "Font.h"
#include "Types.h"

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// A window's frame: a panel knows bsNone and bsSingle, a form all of them.
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TCursor = int;
constexpr TCursor crDefault = 0;

extern const TEnumInfo kAlignNames;
// A class's published rows followed by the mouse's events, as every control class that
// publishes them lists them: OnClick, OnDblClick, OnMouseDown, OnMouseEnter, OnMouseLeave,
// OnMouseMove, OnMouseUp.
std::vector<TPropInfo> WithMouseEvents(std::vector<TPropInfo> rows);
extern const TEnumInfo kAlignmentNames;

class TWinControl;
class TMouseInput;
class TKeyboardInput;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* parent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  virtual void SetBounds(int left, int top, int width, int height);
  TRect BoundsRect() const { return {FLeft, FTop, FLeft + FWidth, FTop + FHeight}; }

  // A control without a border of its own: its client area is its whole size.
  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  // A disabled control takes no input, and neither does anything inside it.
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  // Whether input can reach the control: it and every parent visible and enabled.
  bool Reachable() const;

  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(const TFont* font) { FFont->Assign(font); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);

  // The window text; a panel shows it in the middle, a form in its title bar.
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& text);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor cursor) { FCursor = cursor; }
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& hint) { FHint = hint; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }

  // Asks for a repaint of the whole control at the next paint; draws nothing.
  virtual void Invalidate();
  // Whether Paint sets every pixel of the control's bounds: a parent wholly under an opaque
  // child leaves its own paint out.
  virtual bool Opaque() const { return false; }
  TCanvas* Canvas() { return &FCanvas; }

  // The mouse's events, positions in the control's client coordinates. Each is called by the
  // protected method of the same name below, which a descendant overrides to answer the event
  // itself (calling the inherited one to keep the handler).
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  // After the control's size changed (not while a description is read).
  TNotifyEvent OnResize;

  // Paints this control and then its children into target, this control's client (0, 0)
  // landing on origin, nothing outside clip (target coordinates) changing. Whatever a
  // control's Paint raises stays there: the other controls still paint, and the failure is
  // shown once (ShowPaintFailure) when the control starts failing, not on every repaint.
  void PaintTo(Surface& target, TPoint origin, const TRect& clip);

  void SetName(const AnsiString& name) override;
  void SetParentComponent(TComponent* parent) override;
  TComponent* GetParentComponent() const override;
  void Loaded() override;

  MRV_CLASS_INFO;

 protected:
  friend class TMouseInput;
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // Whether the turn was handled; when not, the parent is asked.
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);
  virtual void Resize();
  // After SetBounds changed the size: Resize, unless a description is being read.
  virtual void SizeChanged();

  // The paint hook; the canvas is bound only while it runs.
  virtual void Paint() {}
  // Called on the top-level control when anything in it asked for a repaint.
  virtual void InvalidateWindow() {}
  // Called on the top-level control when control (and whatever it holds) can no longer take
  // input: it is leaving the tree or being freed, hidden or disabled. A form lets go of the
  // mouse and the focus there.
  virtual void InputLost(TControl& /*control*/) {}
  // Called on the top-level control: whether it keeps a focus (a form does), which control
  // has it, and a request to give it to control (false: it cannot take it).
  virtual bool HoldsFocus() const { return false; }
  virtual TWinControl* FocusedControl() const { return nullptr; }
  virtual bool TakeFocus(TWinControl& /*control*/) { return false; }
  // A failure of this control's or a child's paint, handed up to the top-level control,
  // which shows it (ShowPaintFailure unless it knows better).
  virtual void PaintFailed(const Exception& failure);
  virtual void FontChanged();
  // After the colour changed: children that take their parent's follow it.
  virtual void ColorChanged() {}
  virtual void TextChanged() { Invalidate(); }
  void RequestAlign();
  // What the visible opaque children cover of clip, each child's part (target coordinates,
  // this control's client (0, 0) at origin), none empty; a control without children has none.
  virtual std::vector<TRect> OpaqueChildParts(TPoint, const TRect&) const { return {}; }
  // Paints the visible children that reach into clip, in z-order.
  virtual void PaintChildren(Surface&, TPoint, const TRect&) {}

 private:
  friend class TWinControl;
  const TControl& TopLevel() const;
  TControl& TopLevel() { return const_cast<TControl&>(std::as_const(*this).TopLevel()); }
  void TakeParentFont();
  void TakeParentColor();
  void ParentFontChanged();
  void ParentColorChanged();
  // This control's own paint, leaving out the holes its opaque children will paint over.
  void PaintContained(Surface& target, TPoint origin, const TRect& clip, const std::vector<TRect>& holes);
  void ReportPaintFailure(std::exception_ptr failure);

  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TAlign FAlign = alNone;
  bool FVisible = true;
  bool FEnabled = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  bool FTakingParentFont = false;
  AnsiString FText;
  TCursor FCursor = crDefault;
  AnsiString FHint;
  int FHelpContext = 0;
  TCanvas FCanvas;
  bool FPaintFailing = false;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(static_cast<std::size_t>(index)); }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // The topmost visible, enabled child whose bounds hold p (client coordinates); null for
  // none. Its cost does not grow with the children elsewhere.
  TControl* ControlAtPoint(TPoint p) const;

  // Places the aligned children inside AlignRect: top, bottom, left, right, then client.
  void Realign();

  // Focus: one control of a form has it and gets the keys. Tab and Shift+Tab move it through
  // the controls with TabStop, in TabOrder (ties in z-order) through nested containers.
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value) { FTabStop = value; }
  // -1 until given: after every child with an order of its own.
  int TabOrder() const { return FTabOrder; }
  void SetTabOrder(int value) { FTabOrder = value; }
  // Whether focus may go here: reachable, on a form.
  bool CanFocus() const;
  bool Focused() const;
  // EInvalidOperation when the control cannot take focus.
  void SetFocus();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  std::vector<TComponent*> GetChildren(const TComponent* root) const override;
  void Loaded() override;
  // Between these, the children's requests to be placed again (their Loaded fitting them to
  // their text, say) gather into one Realign at the end: one per parent, not one per child.
  void BeginLoadedCalls() override;
  void EndLoadedCalls() override;

 protected:
  friend class TKeyboardInput;
  virtual void KeyDown(WORD& key, TShiftState shift);
  // KeyPress in the classic platform, a name Xlib's headers take as a macro.
  virtual void DoKeyPress(char& key);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void DoEnter();
  virtual void DoExit();

  // The part of the client area that aligned children share.
  virtual TRect AlignRect() const { return ClientRect(); }
  void FontChanged() override;
  void ColorChanged() override;
  std::vector<TRect> OpaqueChildParts(TPoint origin, const TRect& clip) const override;
  void PaintChildren(Surface& target, TPoint origin, const TRect& clip) override;
  void SizeChanged() override;

 private:
  friend class TControl;
  // An aligned child moved, was resized, shown or hidden, or took another alignment.
  void ChildAlignChanged();
  // Realign's work, down through the children it resizes, noting those it resized.
  void AlignChildren(std::vector<TComponentRef<TControl>>& resized);

  std::vector<TControl*> FControls;
  mutable TChildIndex FChildIndex;
  bool FTabStop = false;
  int FTabOrder = -1;
  bool FGatheringAlign = false;
  bool FAlignPending = false;
};
