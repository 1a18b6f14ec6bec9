/*
 * Keyboard focus and key routing tests. TInputDriver sends keys and characters, and a TInputLog
 * watching the form and its panels records every focus change and key event. Each test drains the
 * log with Take, so a later Take sees only what came after it. Tab and Shift+Tab walk the tab
 * stops by TabOrder and then by z-order, going into containers on the way. Focus reports nest
 * around containers. Keys reach the active control, or the form when nothing is focused, and
 * KeyPreview lets the form's handlers see and cancel them first. The last tests check that a
 * control or form that is freed or disabled stops receiving input.
 */
#include <gtest/gtest.h>

#include <functional>

#include "InputTestSupport.h"
#include "VirtualKeys.h"

using Lines = std::vector<std::string>;

namespace {

// Tab stops in nested panels: Outer (TabOrder 0) holds In2 (order 1) and In1 (order 0);
// Last has no order, First order 0 but comes later in z-order than Outer; Plain has no tab
// stop, Off is hidden, and Held is a tab stop inside a disabled panel.
class KeyboardInput : public ::testing::Test {
 protected:
  // Panels are added in this order, so later ones lie higher in z-order: First lies above Outer
  // and Plain above First. Off and Disabled lie above all of them, but one is hidden and the other
  // disabled.
  KeyboardInput() {
    form->SetBounds(0, 0, 300, 200);
    form->SetName("Form");
    log.Watch(*form);
    Last = Stop(*form, "Last", -1);
    Outer = Stop(*form, "Outer", 0);
    In2 = Stop(*Outer, "In2", 1);
    In1 = Stop(*Outer, "In1", 0);
    First = Stop(*form, "First", 0);
    Plain = AddPanel(*form, *form, "Plain", {0, 0, 10, 10}, log);
    Stop(*form, "Off", 1)->SetVisible(false);
    auto* disabled = AddPanel(*form, *form, "Disabled", {0, 0, 10, 10}, log);
    disabled->SetEnabled(false);
    Stop(*disabled, "Held", 2);
  }
  ~KeyboardInput() override { delete form; }

  // Adds a panel owned by the form under parent and makes it a tab stop. Last is given -1, and the
  // tab cycle puts it after every ordered stop.
  TInputPanel* Stop(TWinControl& parent, const char* name, int order) {
    TInputPanel* p = AddPanel(*form, parent, name, {0, 0, 10, 10}, log);
    p->SetTabStop(true);
    p->SetTabOrder(order);
    return p;
  }
  // Returns "none" instead of an empty name, so expected sequences show an unfocused form plainly.
  std::string Focused() const { return form->ActiveControl() ? form->ActiveControl()->Name() : "none"; }

  TForm* form = new TForm(nullptr);
  TInputLog log;
  TInputDriver input{*form};
  TInputPanel *Last, *Outer, *In2, *In1, *First, *Plain;
};

}  // namespace

TEST_F(KeyboardInput, TabMovesTheFocusInTabOrderThroughNestedPanels) {
  Lines forward, backward;
  for (int i = 0; i < 6; ++i) {
    input.Key(VK_TAB);
    forward.push_back(Focused());
  }
  // Outer comes before First, though both have order 0, because it lies lower in z-order. Tab
  // visits Outer's own stops, In1 then In2, before leaving it. It skips Plain, the hidden Off and
  // Held in the disabled panel, and after Last it wraps back to Outer.
  EXPECT_EQ(forward, (Lines{"Outer", "In1", "In2", "First", "Last", "Outer"}));
  for (int i = 0; i < 6; ++i) {
    input.Key(VK_TAB, ssShift);
    backward.push_back(Focused());
  }
  // Shift+Tab starts from Outer and walks the same cycle backwards, wrapping round to Last.
  EXPECT_EQ(backward, (Lines{"Last", "First", "In2", "In1", "Outer", "Last"}));
  // Each key's KeyUp comes to the control the Tab went to; nobody sees its KeyDown or a
  // character.
  log.Take();
  input.Key(VK_TAB);
  // The focus sits on Last here, because the backward walk ended there.
  EXPECT_EQ(log.Take(), (Lines{"Last focus-exit", "Outer focus-enter", "Outer keyup 9"}));
}

TEST_F(KeyboardInput, FocusTellsTheContainersItLeavesAndEnters) {
  form->SetActiveControl(In1);
  // Entering a nested control reports its container first, from the outermost inwards.
  EXPECT_EQ(log.Take(), (Lines{"Outer focus-enter", "In1 focus-enter"}));
  form->SetActiveControl(In2);
  EXPECT_EQ(log.Take(), (Lines{"In1 focus-exit", "In2 focus-enter"}));
  form->SetActiveControl(First);
  // Leaving a container reports the innermost first, the mirror of entering. The move within Outer
  // in the step before reported nothing for Outer.
  EXPECT_EQ(log.Take(), (Lines{"In2 focus-exit", "Outer focus-exit", "First focus-enter"}));
  EXPECT_TRUE(First->Focused());
  form->SetActiveControl(nullptr);
  EXPECT_EQ(log.Take(), (Lines{"First focus-exit"}));
  // Held's panel is disabled, so focusing Held must raise EInvalidOperation. The logic_error
  // branch runs only if Held is not found, and it then fails the expectation because the exception
  // type differs.
  EXPECT_THROW(form->FindComponent("Held") ? static_cast<TWinControl*>(form->FindComponent("Held"))->SetFocus()
                                           : throw std::logic_error("no Held"),
               EInvalidOperation);
  // A left press focuses a tab stop; a press on a panel without one leaves the focus.
  input.Click(5, 5);  // Plain lies over the others there
  // Plain is the topmost reachable panel at (5,5) but not a tab stop, so the click leaves the
  // focus as it was.
  EXPECT_EQ(Focused(), "none");
  Plain->SetVisible(false);
  input.Click(5, 5);
  // Plain is now hidden, Off above it is hidden and Disabled is disabled, so First is the topmost
  // reachable panel at (5,5).
  EXPECT_EQ(Focused(), "First");
}

TEST_F(KeyboardInput, KeysGoToTheFocusedControlAndWithKeyPreviewToTheFormFirst) {
  input.Key('A');
  // Key sends a key down and a key up but no character, so no keypress appears. With nothing
  // focused, the form gets the key itself.
  EXPECT_EQ(log.Take(), (Lines{"Form keydown 65", "Form keyup 65"})) << "with no control focused";
  form->SetActiveControl(In1);
  log.Take();
  input.Key(VK_RETURN);
  input.Type("x\xE9");
  // Return gives a keypress 13 between its down and up, while Type sends characters alone. The
  // byte 0xE9 is logged as 233.
  EXPECT_EQ(log.Take(),
            (Lines{"In1 keydown 13", "In1 keypress 13", "In1 keyup 13", "In1 keypress 120", "In1 keypress 233"}));
  form->SetKeyPreview(true);
  form->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
    log.Add("Form keydown " + std::to_string(key));
    if (key == 'Q') key = 0;
  };
  form->OnKeyPress = [this](TObject*, char& key) {
    log.Add("Form keypress " + std::to_string(key));
    if (key == 'q') key = 0;
  };
  input.Key('Q');
  input.Type("qw");
  input.Key('C', ssCtrl);
  // Zeroing 'Q' in the form's OnKeyDown keeps the key down from In1, yet both still get its key
  // up. Zeroing 'q' in OnKeyPress keeps that character from In1, while 'w' reaches both. Ctrl+C
  // gives a keypress with code 3.
  EXPECT_EQ(log.Take(), (Lines{"Form keydown 81", "Form keyup 81", "In1 keyup 81", "Form keypress 113",
                               "Form keypress 119", "In1 keypress 119", "Form keydown 67", "In1 keydown 67",
                               "Form keypress 3", "In1 keypress 3", "Form keyup 67", "In1 keyup 67"}));
  input.Key(VK_ESCAPE);
  input.Key(VK_BACK);
  Lines chars = log.Take();
  std::erase_if(chars, [](const std::string& l) { return l.find("In1 keypress") == std::string::npos; });
  // Only In1's keypress lines are kept: Escape and Backspace each yield a character, 27 and 8.
  EXPECT_EQ(chars, (Lines{"In1 keypress 27", "In1 keypress 8"}));
  form->SetEnabled(false);
  input.Key('A');
  input.Type("a");
  // The form's preview handlers are still set, so an empty log shows that neither they nor In1
  // were reached.
  EXPECT_EQ(log.Take(), Lines{}) << "a disabled form takes no keys";
}

TEST_F(KeyboardInput, AControlThatGoesLetsGoOfTheFocus) {
  form->SetActiveControl(In2);
  Outer->SetEnabled(false);
  // Disabling the focused control's container clears the form's active control.
  EXPECT_EQ(Focused(), "none");
  Outer->SetEnabled(true);
  form->SetActiveControl(In2);
  delete Outer;
  // Deleting Outer frees In2 with it. The focus is cleared, and the key that follows must not
  // reach the freed panel.
  EXPECT_EQ(Focused(), "none");
  input.Key('A');
  // The form keeps its active control while hidden.
  form->SetActiveControl(First);
  form->SetVisible(true);
  form->SetVisible(false);
  // Showing and then hiding the form leaves its active control as it was.
  EXPECT_EQ(Focused(), "First");
}

TEST_F(KeyboardInput, AHandlerMayFreeItsSenderOrTheForm) {
  struct Case {
    const char* Name;
    // Arm sets a handler on panel c that frees either its sender or form f. Send drives the input
    // that fires that handler.
    std::function<void(TInputPanel& c, TForm* f, bool freeForm)> Arm;
    std::function<void(TInputDriver&)> Send;
  };
  const auto gone = [](TObject* sender, TForm* f, bool freeForm) {
    if (freeForm)
      delete f;
    else
      delete sender;
  };
  const Case cases[] = {
      {"key down",
       [gone](TInputPanel& c, TForm* f, bool b) {
         // The inner lambda copies f and b, so the handler still holds them when it runs long
         // after Arm has returned.
         c.OnKeyDown = [=](TObject* s, WORD&, TShiftState) { gone(s, f, b); };
       },
       [](TInputDriver& d) { d.Key(VK_RETURN); }},
      {"key press",
       [gone](TInputPanel& c, TForm* f, bool b) { c.OnKeyPress = [=](TObject* s, char&) { gone(s, f, b); }; },
       [](TInputDriver& d) { d.Type("ab"); }},
      {"enter", [gone](TInputPanel& c, TForm* f, bool b) { c.OnEnter = [=](TObject* s) { gone(s, f, b); }; },
       [](TInputDriver& d) { d.Key(VK_TAB); }},
      {"exit", [gone](TInputPanel& c, TForm* f, bool b) { c.OnExit = [=](TObject* s) { gone(s, f, b); }; },
       [](TInputDriver& d) { d.Key(VK_TAB); }},
  };
  for (const Case& c : cases)
    for (bool freeForm : {false, true}) {
      auto* f = new TForm(nullptr);
      TComponentRef<TForm> alive(f);
      auto* a = new TInputPanel(f);
      auto* b = new TInputPanel(f);
      for (TInputPanel* p : {a, b}) {
        p->SetTabStop(true);
        p->SetParent(f);
      }
      c.Arm(*a, f, freeForm);
      // For "enter" nothing is focused, so the Tab moves the focus into a and fires OnEnter. In
      // the other cases a starts focused, so the keys reach a or the Tab leaves it and fires
      // OnExit.
      if (c.Name != std::string("enter")) f->SetActiveControl(a);
      TInputDriver driver{*f};
      c.Send(driver);
      // alive becomes null when the form is destroyed, so it must be gone exactly when the handler
      // freed the form.
      EXPECT_EQ(!alive, freeForm) << c.Name;
      if (!alive) continue;
      // When only the sender was freed, more keys must pass without touching it. The form is then
      // freed here.
      driver.Key('A');
      driver.Type("c");
      delete f;
    }
}
