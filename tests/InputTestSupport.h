#pragma once
// What the input tests share: a form built in code whose panels write what they are told
// into one log, and the input events a window would give it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "InputEvents.h"

class TInputPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
};

// Every mouse and key event of the controls it watches, as "Name event details".
class TInputLog {
 public:
  std::vector<std::string> Lines;
  // Told of each line as it comes.
  std::function<void(const std::string&)> Echo;

  void Watch(TControl& c) {
    const std::string name = c.Name();
    c.OnClick = [this, name](TObject*) { Add(name + " click"); };
    c.OnDblClick = [this, name](TObject*) { Add(name + " dblclick"); };
    c.OnMouseDown = [this, name](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      Add(name + " down " + Button(b) + " " + Pos(x, y) + Double(s));
    };
    c.OnMouseUp = [this, name](TObject*, TMouseButton b, TShiftState s, int x, int y) {
      Add(name + " up " + Button(b) + " " + Pos(x, y) + Double(s));
    };
    c.OnMouseMove = [this, name](TObject*, TShiftState, int x, int y) { Add(name + " move " + Pos(x, y)); };
    c.OnMouseEnter = [this, name](TObject*) { Add(name + " enter"); };
    c.OnMouseLeave = [this, name](TObject*) { Add(name + " leave"); };
    c.OnMouseWheel = [this, name](TObject*, TShiftState, int delta, TPoint at, bool& handled) {
      Add(name + " wheel " + std::to_string(delta) + " " + Pos(at.X, at.Y));
      handled = true;
    };
    if (auto* w = dynamic_cast<TWinControl*>(&c)) {
      w->OnEnter = [this, name](TObject*) { Add(name + " focus-enter"); };
      w->OnExit = [this, name](TObject*) { Add(name + " focus-exit"); };
      w->OnKeyDown = [this, name](TObject*, WORD& key, TShiftState) { Add(name + " keydown " + std::to_string(key)); };
      w->OnKeyUp = [this, name](TObject*, WORD& key, TShiftState) { Add(name + " keyup " + std::to_string(key)); };
      w->OnKeyPress = [this, name](TObject*, char& key) {
        Add(name + " keypress " + std::to_string(static_cast<unsigned char>(key)));
      };
    }
  }
  void Add(std::string line) {
    if (Echo) Echo(line);
    Lines.push_back(std::move(line));
  }
  // The lines since the last call.
  std::vector<std::string> Take() { return std::exchange(Lines, {}); }

 private:
  static std::string Button(TMouseButton b) { return b == mbLeft ? "L" : b == mbRight ? "R" : "M"; }
  static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  static std::string Double(TShiftState s) { return s & ssDouble ? " double" : ""; }
};

// A panel of form (or of parent) with its bounds, watched by log.
inline TInputPanel* AddPanel(TForm& form, TWinControl& parent, const char* name, TRect bounds, TInputLog& log) {
  auto* p = new TInputPanel(&form);
  p->SetName(name);
  p->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  p->SetParent(&parent);
  log.Watch(*p);
  return p;
}

// Input events as a window gives them, at time ms; none once a handler freed the form.
struct TInputDriver {
  TForm& Form;
  std::uint32_t Time = 1000;
  TShiftState Held = 0;
  TComponentRef<TForm> Alive{&Form};

  static TShiftState ButtonState(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }
  void Send(TInputEvent e) {
    e.Time = Time;
    if (Alive) Form.HandleInput(e);
  }
  static TInputEvent Event(TInputEvent::Kind what, TPoint at = {}, TShiftState shift = 0) {
    TInputEvent e;
    e.What = what;
    e.Pos = at;
    e.Shift = shift;
    return e;
  }
  void Move(int x, int y) { Send(Event(TInputEvent::MouseMove, {x, y}, Held)); }
  void Down(int x, int y, TMouseButton b = mbLeft) {
    Held |= ButtonState(b);
    TInputEvent e = Event(TInputEvent::MouseDown, {x, y}, Held);
    e.Button = b;
    Send(e);
  }
  void Up(int x, int y, TMouseButton b = mbLeft) {
    Held &= ~ButtonState(b);
    TInputEvent e = Event(TInputEvent::MouseUp, {x, y}, Held);
    e.Button = b;
    Send(e);
  }
  void Click(int x, int y) {
    Down(x, y);
    Up(x, y);
  }
  void Wheel(int x, int y, int delta) {
    TInputEvent e = Event(TInputEvent::MouseWheel, {x, y}, Held);
    e.WheelDelta = delta;
    Send(e);
  }
  void LeaveWindow() { Send(Event(TInputEvent::MouseLeftWindow)); }
  void Key(WORD key, TShiftState shift = 0) {
    for (TInputEvent::Kind what : {TInputEvent::KeyDown, TInputEvent::KeyUp}) {
      TInputEvent e = Event(what, {}, shift);
      e.Key = key;
      Send(e);
    }
  }
  void Type(const AnsiString& text) {
    TInputEvent e = Event(TInputEvent::TextInput);
    e.Text = text;
    Send(e);
  }
};
