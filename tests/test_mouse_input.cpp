/*
 * Mouse routing tests. TInputDriver sends presses, releases, moves, wheel turns and window leaves,
 * keeping a clock in Time and the held buttons in Held. TInputLog records each event with the
 * receiving control's name and client coordinates. A point goes to the topmost visible, enabled
 * control, looking inside containers, and a pressed control keeps every mouse event until the last
 * button is up. The tests go on to handlers that free controls or the form or raise, then check
 * the container's child index against a linear search.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "Cursors.h"
#include "InputTestSupport.h"
#include "MouseInput.h"

using Lines = std::vector<std::string>;

namespace {

// A: (0,0)-(100,100) holding B at (10,10) holding C at (5,5); D overlaps A's lower right and
// lies above it; a hidden and a disabled panel lie over everything.
class MouseInput : public ::testing::Test {
 protected:
  // In form coordinates B spans (10,10)-(60,60) and C spans (15,15)-(35,35); right and bottom
  // edges are exclusive. D is added after A, so it lies above A and B where they overlap. Hidden
  // and Disabled cover the whole form yet must never be hit.
  MouseInput() {
    form->SetBounds(0, 0, 200, 200);
    form->SetName("Form");
    log.Watch(*form);
    A = AddPanel(*form, *form, "A", {0, 0, 100, 100}, log);
    B = AddPanel(*form, *A, "B", {10, 10, 60, 60}, log);
    C = AddPanel(*form, *B, "C", {5, 5, 25, 25}, log);
    D = AddPanel(*form, *form, "D", {50, 50, 150, 150}, log);
    AddPanel(*form, *form, "Hidden", {0, 0, 200, 200}, log)->SetVisible(false);
    AddPanel(*form, *form, "Disabled", {0, 0, 200, 200}, log)->SetEnabled(false);
  }
  ~MouseInput() override { delete form; }

  TForm* form = new TForm(nullptr);
  TInputLog log;
  TInputDriver input{*form};
  TInputPanel *A, *B, *C, *D;
};

}  // namespace

TEST_F(MouseInput, PressGoesToTheTopmostReachableControlInItsClientCoordinates) {
  struct Case {
    TPoint At;
    const char* Expected;
  };
  // Each expected point is the press point minus the control's form position. For example, (20,20)
  // in C gives (20-15, 20-15) = (5,5), and (55,55) in D gives (5,5).
  const Case cases[] = {
      {{20, 20}, "C down L 5,5"},    // two levels down
      {{34, 34}, "C down L 19,19"},  // C's last pixel
      {{35, 35}, "B down L 25,25"},  // just past C
      {{5, 5}, "A down L 5,5"},      // A outside B
      {{55, 55}, "D down L 5,5"},    // D lies over B
      {{160, 20}, "Form down L 160,20"},
  };
  for (const Case& c : cases) {
    input.Down(c.At.X, c.At.Y);
    input.Up(c.At.X, c.At.Y);
    Lines got = log.Take();
    // Only the press lines are kept, because the Up also logs a release and the moves log enters.
    std::erase_if(got, [](const std::string& l) { return l.find(" down ") == std::string::npos; });
    EXPECT_EQ(got, Lines{c.Expected}) << "at " << c.At.X << "," << c.At.Y;
  }
  // Points outside the form's 200 by 200 area find nothing; x = 200 is already outside.
  EXPECT_EQ(TMouseInput::ControlAt(*form, {-1, 5}), nullptr);
  EXPECT_EQ(TMouseInput::ControlAt(*form, {200, 5}), nullptr);
  // A disabled container takes its children out of reach; a hidden one too.
  B->SetEnabled(false);
  // Disabling B takes C out of reach too, so (20,20) lands on A.
  EXPECT_EQ(TMouseInput::ControlAt(*form, {20, 20}), A);
  B->SetEnabled(true);
  A->SetVisible(false);
  // With A hidden, neither B nor C can be reached, and only the form is left.
  EXPECT_EQ(TMouseInput::ControlAt(*form, {20, 20}), form);
}

TEST_F(MouseInput, ThePressedControlKeepsTheMouseUntilTheLastButtonIsUp) {
  input.Move(20, 20);
  log.Take();
  input.Down(20, 20);
  input.Move(-30, 250);  // out of the window, over nothing
  input.Move(60, 60);    // over D
  input.Down(60, 60, mbRight);
  input.Up(60, 60);
  input.Move(70, 70);
  input.Up(300, 300, mbRight);
  // C keeps every event while any button is held, even over nothing or over D. The move to
  // (-30,250) reaches C as (-45,235), and D still gets its enter and leave. The right press joins
  // the capture. The left release outside C brings no click.
  EXPECT_EQ(log.Take(), (Lines{"C down L 5,5", "C leave", "C move -45,235", "D enter", "C move 45,45", "C down R 45,45",
                               "C up L 45,45", "C move 55,55", "D leave", "C up R 285,285"}))
      << "no click: the left button came up outside C";
  input.Move(60, 60);
  input.Click(60, 60);
  // The click fires between the press and the release.
  EXPECT_EQ(log.Take(), (Lines{"D enter", "D move 10,10", "D down L 10,10", "D click", "D up L 10,10"}));
  // A move with no button held: the release went elsewhere, and the press is let go.
  input.Time += 1000;
  input.Down(60, 60);
  // Clearing Held makes the next move look like one with no button down, as if the release had
  // been lost. The capture ends and the move is routed by position.
  input.Held = 0;
  input.Move(20, 20);
  input.Up(20, 20);
  EXPECT_EQ(log.Take(), (Lines{"D down L 10,10", "D leave", "C enter", "C move 5,5", "C up L 5,5"}));
}

TEST_F(MouseInput, ThePointerEntersAndLeavesOneControlAtATime) {
  input.Move(5, 5);
  input.Move(12, 12);
  input.Move(13, 13);
  input.Move(20, 20);
  input.LeaveWindow();
  input.Move(150, 180);
  // Each move leaves the old control before it enters the new one: (12,12) is B's (2,2), since B
  // starts at (10,10). After LeaveWindow, (150,180) lies just outside D's exclusive right edge, so
  // the form receives it.
  EXPECT_EQ(log.Take(), (Lines{"A enter", "A move 5,5", "A leave", "B enter", "B move 2,2", "B move 3,3", "B leave",
                               "C enter", "C move 5,5", "C leave", "Form enter", "Form move 150,180"}));
}

TEST_F(MouseInput, ASecondPressSoonAndNearIsADoubleClick) {
  struct Case {
    const char* Name;
    std::uint32_t Later;
    int Dx;
    Lines Second;
  };
  // (5,5) is C's client point for a press at (20,20).
  const Lines single = {"C down L 5,5", "C click", "C up L 5,5"};
  // A second press 500 time units later and 2 pixels away is a double click. It raises DblClick
  // before the press, marks the press double and gives no Click. At 501 units, or 3 pixels away,
  // the second press is an ordinary click.
  const Case cases[] = {
      {"soon and near", 500, 2, {"C dblclick", "C down L 7,5 double", "C up L 7,5"}},
      {"too late", 501, 0, {"C down L 5,5", "C click", "C up L 5,5"}},
      {"too far", 100, 3, {"C down L 8,5", "C click", "C up L 8,5"}},
  };
  for (const Case& c : cases) {
    // A long gap, so this round's first click does not pair with the previous round.
    input.Time += 10000;
    input.Move(20, 20);
    log.Take();
    input.Click(20, 20);
    EXPECT_EQ(log.Take(), single) << c.Name;
    input.Time += c.Later;
    input.Click(20 + c.Dx, 20);
    EXPECT_EQ(log.Take(), c.Second) << c.Name;
  }
  // A third press starts again; a right double click has no DblClick.
  input.Time += 10000;
  input.Click(20, 20);
  input.Click(20, 20);
  log.Take();
  input.Click(20, 20);
  // After the second press formed a double click, the third press is a single click again.
  EXPECT_EQ(log.Take(), single);
  input.Time += 10000;
  input.Down(20, 20, mbRight);
  input.Up(20, 20, mbRight);
  input.Down(20, 20, mbRight);
  // A right double click still marks the press double but raises no DblClick.
  EXPECT_EQ(log.Take(), (Lines{"C down R 5,5", "C up R 5,5", "C down R 5,5 double"}));
}

TEST_F(MouseInput, TheWheelGoesUpTheParentsUntilOneHandlesIt) {
  Lines turns;
  for (TControl* c : {static_cast<TControl*>(form), static_cast<TControl*>(A), static_cast<TControl*>(C)})
    c->OnMouseWheel = [&turns](TObject* s, TShiftState, int delta, TPoint at, bool&) {
      turns.push_back(static_cast<TControl*>(s)->Name() + " " + std::to_string(delta) + " " + std::to_string(at.X) +
                      "," + std::to_string(at.Y));
    };
  // B marks the turn handled, which stops it from going further up.
  B->OnMouseWheel = [&turns](TObject*, TShiftState, int, TPoint, bool& handled) {
    turns.push_back("B");
    handled = true;
  };
  input.Wheel(20, 20, -120);
  // C is under (20,20) and reports its own client point (5,5). It leaves the turn unhandled, so
  // the turn goes on to B, which handles it before A or the form see it.
  EXPECT_EQ(turns, (Lines{"C -120 5,5", "B"}));
  turns.clear();
  input.Wheel(5, 5, 240);
  // Over A outside B, the turn goes from A to the form, and neither of them handles it.
  EXPECT_EQ(turns, (Lines{"A 240 5,5", "Form 240 5,5"}));
}

TEST_F(MouseInput, ThePointerShowsTheCursorOfTheControlUnderIt) {
  constexpr int crArrow = -2, crCross = -3, crHandPoint = -21;
  B->SetCursor(crCross);
  D->SetCursor(crHandPoint);
  const struct {
    TPoint At;
    int Cursor;
  } cases[] = {{{20, 20}, crCross}, {{15, 15}, crCross}, {{60, 60}, crHandPoint}, {{5, 5}, crArrow}};
  for (const auto& c : cases) {
    input.Move(c.At.X, c.At.Y);
    EXPECT_EQ(ShownPointerCursor(), c.Cursor) << c.At.X << "," << c.At.Y;
  }
  // A held button shows the pressed control's.
  input.Move(60, 60);
  input.Down(60, 60);
  input.Move(5, 5);
  // D was pressed, so its hand cursor stays although the pointer is now over A.
  EXPECT_EQ(ShownPointerCursor(), crHandPoint);
  input.Up(5, 5);
  input.Move(5, 5);
  // After the release, the control under the pointer decides the cursor again.
  EXPECT_EQ(ShownPointerCursor(), crArrow);
}

TEST_F(MouseInput, AControlThatGoesLetsGoOfTheMouse) {
  // Hidden between press and release: the release goes nowhere.
  input.Move(20, 20);
  input.Down(20, 20);
  C->SetVisible(false);
  input.Move(21, 21);
  input.Up(21, 21);
  // Hiding C during the press takes the capture from it. The release goes to B under the pointer,
  // no click follows, and no leave is logged for C.
  EXPECT_EQ(log.Take(), (Lines{"C enter", "C move 5,5", "C down L 5,5", "B enter", "B move 11,11", "B up L 11,11"}))
      << "a control that lost the press is not clicked";
  // Its container freed under the pointer and the press.
  input.Down(21, 21);
  // Deleting A frees B, which holds the press and lies under the pointer, so the events that
  // follow go to the form.
  delete A;
  input.Move(22, 22);
  input.Up(22, 22);
  input.Move(30, 30);
  EXPECT_EQ(log.Take(),
            (Lines{"B down L 11,11", "Form enter", "Form move 22,22", "Form up L 22,22", "Form move 30,30"}));
}

TEST_F(MouseInput, AHandlerMayFreeItsSender) {
  // On the press: the release and the moves after it find no control and touch nothing.
  C->OnMouseDown = [](TObject* sender, TMouseButton, TShiftState, int, int) { delete sender; };
  input.Move(20, 20);
  input.Down(20, 20);
  input.Move(25, 25);
  input.Up(25, 25);
  EXPECT_EQ(log.Take(), (Lines{"C enter", "C move 5,5", "B enter", "B move 15,15", "B up L 15,15"}));
  // On the click: no MouseUp follows.
  B->OnClick = [](TObject* sender) { delete sender; };
  // B deletes itself in its click handler, so the MouseUp that would follow the click never comes.
  input.Click(25, 25);
  input.Move(25, 25);
  EXPECT_EQ(log.Take(), (Lines{"B down L 15,15", "A enter", "A move 25,25"}));
  // On entering; on the wheel.
  A->OnMouseEnter = [](TObject* sender) { delete sender; };
  D->OnMouseWheel = [](TObject* sender, TShiftState, int, TPoint, bool&) { delete sender; };
  input.Move(160, 20);
  input.Move(5, 5);
  input.Move(60, 60);
  input.Wheel(60, 60, 120);
  input.Wheel(60, 60, 120);
  EXPECT_EQ(log.Take(), (Lines{"A leave", "Form enter", "Form move 160,20", "Form leave", "D enter", "D move 10,10",
                               "Form enter", "Form wheel 120 60,60"}));
}

TEST_F(MouseInput, AHandlerMayFreeTheForm) {
  struct Case {
    const char* Name;
    // A plain function pointer is enough, because the arming lambdas capture nothing.
    void (*Arm)(TInputPanel& c, TForm* form);
  };
  const Case cases[] = {
      {"press", [](TInputPanel& c,
                   TForm* f) { c.OnMouseDown = [f](TObject*, TMouseButton, TShiftState, int, int) { delete f; }; }},
      {"click", [](TInputPanel& c, TForm* f) { c.OnClick = [f](TObject*) { delete f; }; }},
      {"double click", [](TInputPanel& c, TForm* f) { c.OnDblClick = [f](TObject*) { delete f; }; }},
      {"enter", [](TInputPanel& c, TForm* f) { c.OnMouseEnter = [f](TObject*) { delete f; }; }},
      {"move", [](TInputPanel& c, TForm* f) { c.OnMouseMove = [f](TObject*, TShiftState, int, int) { delete f; }; }},
      {"wheel",
       [](TInputPanel& c, TForm* f) { c.OnMouseWheel = [f](TObject*, TShiftState, int, TPoint, bool&) { delete f; }; }},
  };
  for (const Case& c : cases) {
    auto* other = new TForm(nullptr);
    other->SetBounds(0, 0, 100, 100);
    auto* panel = new TInputPanel(other);
    panel->SetBounds(0, 0, 50, 50);
    panel->SetParent(other);
    c.Arm(*panel, other);
    // alive becomes null once the form is destroyed.
    TComponentRef<TForm> alive(other);
    TInputDriver driver{*other};
    // A move, two clicks at the same spot and time, which make a double click, and a wheel turn
    // reach each armed event. Once the form is freed, the calls that remain must not touch it.
    driver.Move(10, 10);
    driver.Click(10, 10);
    driver.Click(10, 10);
    driver.Wheel(10, 10, 120);
    EXPECT_FALSE(alive) << c.Name;
  }
}

TEST_F(MouseInput, AHostsEventsCountFromWhereItShowsTheForm) {
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 120;
  press.button.y = 70;
  // The host shows the form at (100,50), so its press at (120,70) is (20,20) in the form and (5,5)
  // in C. A mouse event reports that it was handled; a user event does not.
  EXPECT_TRUE(form->HandleEvent(press, {100, 50}));
  SDL_Event other{};
  other.type = SDL_USEREVENT;
  EXPECT_FALSE(form->HandleEvent(other, {100, 50}));
  Lines got = log.Take();
  std::erase_if(got, [](const std::string& l) { return l.find(" down ") == std::string::npos; });
  EXPECT_EQ(got, Lines{"C down L 5,5"});
}

TEST_F(MouseInput, PositionsFarOutsideAPressedControlSaturate) {
  TInputPanel* wide = AddPanel(*form, *form, "Wide", {0, 180, 200, 200}, log);
  // Wide now runs from -2000000000 to 200, so its left edge lies far to the left of the form.
  wide->SetBounds(-2000000000, 180, 2000000200, 20);
  input.Move(10, 190);
  input.Down(10, 190);
  input.Move(2000000000, -2000000000);
  input.Up(2000000000, -2000000000);
  const Lines got = log.Take();
  ASSERT_FALSE(got.empty());
  // The x offset from Wide's left edge is 2000000000 + 2000000000, which overflows int and is
  // clamped to 2147483647. The y offset, -2000000000 - 180, fits.
  EXPECT_EQ(got.back(), "Wide up L 2147483647,-2000000180");
}

TEST_F(MouseInput, AHandlerThatRaisesLeavesThePressWhereItWas) {
  C->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) { throw EAbort("stop"); };
  input.Move(20, 20);
  // The exception from the press handler escapes Down.
  EXPECT_THROW(input.Down(20, 20), EAbort);
  // Although its handler raised, C keeps the mouse until the release. The later release with no
  // press also goes to C and brings no click.
  input.Move(60, 60);
  input.Up(60, 60);
  input.Move(20, 20);
  input.Up(20, 20);
  EXPECT_EQ(log.Take(), (Lines{"C enter", "C move 5,5", "C leave", "D enter", "C move 45,45", "C up L 45,45", "D leave",
                               "C enter", "C move 5,5", "C up L 5,5"}))
      << "the press kept C until its release, and a release without a press clicks nothing";

  // The focus a press gives raises as it comes: the press never reached C, nor does a click.
  C->OnMouseDown = nullptr;
  C->SetTabStop(true);
  C->OnEnter = [](TObject*) { throw EAbort("no"); };
  // Far enough from the last press to be no double-click.
  EXPECT_THROW(input.Down(30, 30), EAbort);
  input.Up(30, 30);
  Lines got = log.Take();
  // The press never reached C, so no click may follow the release.
  EXPECT_EQ(std::count(got.begin(), got.end(), "C click"), 0);
}

// The container's index of its children against a plain search from the top: a grid of 400
// tiles, overlapping ones, one covering most of them in the middle of the z-order, a hidden
// one, and then the same after a tile moved, one went and one came.
TEST(ChildLookup, FindsWhatASearchFromTheTopFinds) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 400);
  std::vector<TInputPanel*> tiles;
  auto add = [&](TRect r) {
    auto* p = new TInputPanel(&form);
    p->SetParent(&form);
    p->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    tiles.push_back(p);
    return p;
  };
  for (int i = 0; i < 400; ++i) {
    // Tiles are 25 pixels square on a 19-pixel grid, so neighbours overlap by 6. For example, tile
    // 21 spans (19,19)-(44,44).
    add({i % 20 * 19, i / 20 * 19, i % 20 * 19 + 25, i / 20 * 19 + 25});
    // The large tile is added right after tile 200, so it is tiles[201] and every later index
    // shifts by one.
    if (i == 200) add({40, 40, 360, 360});
  }
  tiles[57]->SetVisible(false);
  auto search = [&](TPoint p) -> TControl* {
    for (int i = form.ControlCount() - 1; i >= 0; --i) {
      TControl* c = form.Controls(i);
      // The linear reference: the last child is topmost, and only a visible, enabled child whose
      // bounds hold the point counts.
      if (c->Visible() && c->Enabled() && c->BoundsRect().Contains(p.X, p.Y)) return c;
    }
    return nullptr;
  };
  auto compare = [&](const char* when) {
    std::uint32_t seed = 12345;
    for (int n = 0; n < 3000; ++n) {
      // A fixed seed makes the 3000 points the same on every run.
      seed = seed * 1103515245 + 12345;
      // After a shift of 8 or 20 bits the value is non-negative, so coordinates run from -10 to
      // 409 and include points outside the form.
      const TPoint p{static_cast<int>(seed >> 8) % 420 - 10, static_cast<int>(seed >> 20) % 420 - 10};
      ASSERT_EQ(form.ControlAtPoint(p), search(p)) << when << " at " << p.X << "," << p.Y;
    }
  };
  compare("as built");
  // Moving a tile, freeing one and adding one must each update the index, and the second
  // comparison checks this.
  tiles[10]->SetBounds(300, 300, 60, 60);
  delete tiles[250];
  add({0, 0, 5, 400});
  compare("after changes");
}
