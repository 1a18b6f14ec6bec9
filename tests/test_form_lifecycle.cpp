// A form's own events, and a message loop that outlives whatever their handlers do.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Forms.h"
#include "HeadlessForms.h"
#include "MessageBox.h"
#include "PanelTestSupport.h"
#include "StdCtrls.h"
#include "Streaming.h"

namespace {

// The texts of the error boxes shown while it lives.
class ShownErrors {
 public:
  ShownErrors()
      : FSaved(std::exchange(MessageBoxHook, [this](const AnsiString&, const AnsiString& text, MessageKind) {
          Texts.push_back(text);
        })) {}
  ~ShownErrors() { MessageBoxHook = std::move(FSaved); }
  std::vector<AnsiString> Texts;

 private:
  decltype(MessageBoxHook) FSaved;
};

// Which of a form's events came, in order.
struct EventLog {
  std::vector<std::string> Seen;
  void Watch(TForm& form) {
    form.OnCreate = [this](TObject*) { Seen.push_back("create"); };
    form.OnShow = [this](TObject*) { Seen.push_back("show"); };
    form.OnHide = [this](TObject*) { Seen.push_back("hide"); };
    form.OnActivate = [this](TObject*) { Seen.push_back("activate"); };
    form.OnDeactivate = [this](TObject*) { Seen.push_back("deactivate"); };
    form.OnDestroy = [this](TObject*) { Seen.push_back("destroy"); };
  }
};

// Handlers a form class gives itself in its constructor, as a program's form class does.
EventLog* gLog = nullptr;

// Registered, reading no resource of its own: a description naming it makes one.
class TWatchedForm : public TForm {
 public:
  explicit TWatchedForm(TComponent* owner) : TForm(owner) {
    if (gLog) gLog->Watch(*this);
    // What the description said, by the time OnCreate comes.
    OnCreate = [](TObject* sender) { gLog->Seen.push_back("create " + static_cast<TForm*>(sender)->Caption()); };
  }
  TLabel* Label1 = nullptr;
  MRV_CLASS_INFO;
};

const TClassInfo& TWatchedForm::StaticClassInfo() {
  static const TClassInfo info("TWatchedForm", &TForm::StaticClassInfo(), {},
                               [](TComponent* owner) -> TComponent* { return new TWatchedForm(owner); },
                               {Prop::Field<TWatchedForm>("Label1", &TWatchedForm::Label1)});
  return info;
}

// One that reads its class's resource at the end of its constructor.
class TResourceForm : public TWatchedForm {
 public:
  explicit TResourceForm(TComponent* owner) : TWatchedForm(owner) { ReadFormResource(); }
  MRV_CLASS_INFO;
};

const TClassInfo& TResourceForm::StaticClassInfo() {
  static const TClassInfo info("TResourceForm", &TWatchedForm::StaticClassInfo(), {},
                               [](TComponent* owner) -> TComponent* { return new TResourceForm(owner); });
  return info;
}

const char* kWatched =
    "object Watched: TWatchedForm\n  Caption = 'Read'\n  ClientHeight = 40\n  ClientWidth = 60\n"
    "  object Label1: TLabel\n    Caption = 'L'\n  end\nend\n";
const char* kResource = "object Res: TResourceForm\n  Caption = 'Resource'\nend\n";

class FormLifecycle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterClass(TWatchedForm::StaticClassInfo());
    RegisterClass(TResourceForm::StaticClassInfo());
    RegisterResource(ResourceType::RCData, -1, "TRESOURCEFORM", ObjectTextToBinary(Bytes(kResource)));
    RegisterResource(ResourceType::RCData, -1, "WATCHED", ObjectTextToBinary(Bytes(kWatched)));
  }
  void SetUp() override { gLog = &Log; }
  void TearDown() override { gLog = nullptr; }
  EventLog Log;
};

void PushWindowEvent(std::uint32_t window, Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = what;
  SDL_PushEvent(&e);
}

}  // namespace

TEST_F(FormLifecycle, OnCreateComesOnceAfterTheDescriptionWasReadAndOnDestroySeesTheControls) {
  {
    std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(kWatched));
    EXPECT_EQ(Log.Seen, std::vector<std::string>{"create Read"});
    // The form class's own part is gone by then, its controls are not.
    form->OnDestroy = [this](TObject* sender) {
      auto* label = static_cast<TLabel*>(static_cast<TForm*>(sender)->FindComponent("Label1"));
      Log.Seen.push_back("destroy " + label->Caption());
    };
  }
  EXPECT_EQ(Log.Seen, (std::vector<std::string>{"create Read", "destroy L"}));

  // The class's resource is read in its constructor, the description over it: once, at the
  // end of the first read.
  Log.Seen.clear();
  std::unique_ptr<TForm> form =
      TForm::CreateFromDescription(Bytes("object R: TResourceForm\n  Caption = 'Over'\nend\n"));
  EXPECT_EQ(Log.Seen, std::vector<std::string>{"create Resource"});

  TApplication app(nullptr);
  Log.Seen.clear();
  TResourceForm* read = nullptr;
  app.CreateForm(read);
  EXPECT_EQ(Log.Seen, std::vector<std::string>{"create Resource"}) << "not again once CreateForm has made it";

  // A form of no description: when CreateForm has made it.
  Log.Seen.clear();
  TWatchedForm* made = nullptr;
  app.CreateForm(made);
  EXPECT_EQ(Log.Seen, std::vector<std::string>{"create "});
}

TEST_F(FormLifecycle, ShowAndHideTellOfARealChangeOnly) {
  TApplication app(nullptr);
  TWatchedForm* form = nullptr;
  app.CreateForm(form);
  Log.Seen.clear();
  bool showingInOnShow = true;
  form->OnShow = [&](TObject*) {
    Log.Seen.push_back("show");
    showingInOnShow = SDL_GetWindowFlags(SDL_GetWindowFromID(form->WindowId())) & SDL_WINDOW_SHOWN;
  };
  form->Show();
  form->Show();
  form->SetBorderStyle(bsDialog);  // a new window, the form shown all along
  EXPECT_TRUE(form->Showing());
  form->Hide();
  form->Hide();
  form->Show();
  EXPECT_EQ(Log.Seen, (std::vector<std::string>{"show", "hide", "show"}));
  EXPECT_FALSE(showingInOnShow) << "OnShow comes before the window appears";
}

// Close on a form that is not the main one, whatever its handlers answer.
TEST_F(FormLifecycle, CloseDoesWhatOnCloseQueryAndOnCloseSay) {
  struct Case {
    const char* Name;
    bool MayClose;
    TCloseAction Action;
    bool Showing;
    bool Freed;
    std::vector<std::string> Seen;
  };
  const Case cases[] = {
      {"refused", false, caHide, true, false, {"query"}},
      {"caHide", true, caHide, false, false, {"query", "close", "hide"}},
      {"caNone", true, caNone, true, false, {"query", "close"}},
      {"caMinimize", true, caMinimize, true, false, {"query", "close"}},
      {"caFree", true, caFree, false, true, {"query", "close", "hide", "destroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TApplication app(nullptr);
    TWatchedForm* main = nullptr;
    TWatchedForm* form = nullptr;
    app.CreateForm(main);
    app.CreateForm(form);
    form->Show();
    Log.Seen.clear();
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
      Log.Seen.push_back("query");
      canClose = c.MayClose;
    };
    form->OnClose = [&](TObject*, TCloseAction& action) {
      Log.Seen.push_back("close");
      EXPECT_EQ(action, caHide) << "the default";
      action = c.Action;
    };
    const TComponentRef<TForm> ref(form);
    form->Close();
    ASSERT_TRUE(ref) << "freed only once the event being handled is done";
    EXPECT_EQ(form->Showing(), c.Showing);
    app.FreeReleasedForms();
    EXPECT_EQ(!ref, c.Freed);
    EXPECT_EQ(Log.Seen, c.Seen);
    EXPECT_FALSE(app.Terminated());
  }
}

TEST_F(FormLifecycle, ClosingTheMainFormEndsTheLoopUnlessItStaysOpen) {
  for (TCloseAction action : {caNone, caHide, caFree, caMinimize}) {
    SCOPED_TRACE(action);
    TApplication app(nullptr);
    TWatchedForm* main = nullptr;
    app.CreateForm(main);
    main->OnClose = [action](TObject*, TCloseAction& a) { a = action; };
    main->Close();
    EXPECT_EQ(app.Terminated(), action != caNone);
  }
}

TEST_F(FormLifecycle, AFormNobodyOwnsIsOnlyHiddenWhenItWouldBeFreed) {
  std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(kWatched));
  form->Show();
  form->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  form->Close();
  Application->FreeReleasedForms();
  EXPECT_FALSE(form->Showing());
}

TEST_F(FormLifecycle, OnPaintDrawsOverTheBackgroundUnderTheControls) {
  TForm form(nullptr);
  form.SetClientWidth(20);
  form.SetClientHeight(10);
  form.SetColor(clTeal);
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetTransparent(false);
  label->SetCaption("");
  label->SetColor(clYellow);
  label->SetBounds(10, 0, 10, 10);
  form.OnPaint = [&](TObject*) {
    TCanvas& canvas = *form.Canvas();
    canvas.Brush()->SetColor(clMaroon);
    canvas.FillRect(Rect(5, 0, 15, 5));
  };
  const Surface pixels = form.Render();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const std::uint32_t expected = x >= 10 ? Px(clYellow) : x >= 5 && y < 5 ? Px(clMaroon) : Px(clTeal);
      ASSERT_EQ(pixels.Pixel(x, y), expected) << x << ", " << y;
    }
}

// Each case runs a handler inside the running loop (under AddressSanitizer in the sanitized
// build): the loop must go on, touch nothing freed, and hand nothing of a window gone to the
// program. A second form takes the events; the request to quit queued behind them ends Run.
TEST_F(FormLifecycle, TheLoopOutlivesWhatHandlersDo) {
  struct Case {
    const char* Name;
    // Given the second form as the focus comes to its window.
    std::function<void(TForm& other)> OnActivate;
    std::size_t Errors;
    bool OtherFreed;
  };
  const Case cases[] = {
      {"frees its form", [](TForm& other) { delete &other; }, 0, true},
      {"closes its form to be freed",
       [](TForm& other) {
         other.OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
         other.Close();
       },
       0, true},
      {"frees its form in OnClose",
       [](TForm& other) {
         other.OnClose = [](TObject* sender, TCloseAction&) { delete static_cast<TForm*>(sender); };
         other.Close();
       },
       0, true},
      {"frees a control of its form", [](TForm& other) { delete other.FindComponent("Label1"); }, 0, false},
      {"raises", [](TForm&) { throw EInvalidOperation("Handler failed"); }, 1, false},
      {"opens another form",
       [](TForm& other) {
         TForm* third = nullptr;
         static_cast<TApplication*>(other.Owner())->CreateForm(third);
         third->Show();
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ShownErrors errors;
    TApplication app(nullptr);
    TForm* main = nullptr;
    app.CreateForm(main);
    TForm* other = nullptr;
    app.CreateFormFromResource("WATCHED", other);
    other->Show();
    const TComponentRef<TForm> otherRef(other);
    std::vector<std::uint32_t> foreign;
    app.OnForeignEvent = [&](const SDL_Event& e) {
      if (e.type == SDL_WINDOWEVENT) foreign.push_back(e.window.windowID);
    };
    const std::uint32_t otherWindow = other->WindowId();
    int activated = 0;
    other->OnActivate = [&](TObject* sender) {
      ++activated;
      c.OnActivate(*static_cast<TForm*>(sender));
    };
    PushWindowEvent(otherWindow, SDL_WINDOWEVENT_FOCUS_GAINED);
    // Queued behind it for a window that may be gone by then.
    PushWindowEvent(otherWindow, SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(otherWindow, SDL_WINDOWEVENT_FOCUS_LOST);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app.Run();
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(app.Terminated()) << "the request after the handler's event was handled";
    EXPECT_EQ(errors.Texts.size(), c.Errors);
    EXPECT_EQ(!otherRef, c.OtherFreed);
    EXPECT_EQ(foreign, std::vector<std::uint32_t>{}) << "a window gone is nobody's";
  }
}

TEST_F(FormLifecycle, AHandlersChangeIsPaintedByTheLoop) {
  TApplication app(nullptr);
  TForm* form = nullptr;
  app.CreateForm(form);
  form->SetClientWidth(30);
  form->SetClientHeight(20);
  form->SetColor(clTeal);
  form->OnActivate = [](TObject* sender) { static_cast<TForm*>(sender)->SetColor(clMaroon); };
  form->OnPaint = [](TObject* sender) {
    auto* f = static_cast<TForm*>(sender);
    if (f->Color() == clTeal) PushWindowEvent(f->WindowId(), SDL_WINDOWEVENT_FOCUS_GAINED);
    if (f->Color() == clMaroon) PushWindowEvent(f->WindowId(), SDL_WINDOWEVENT_CLOSE);
  };
  // Should the repaint never come, the loop still ends, and the picture below tells.
  const SDL_TimerID fallback = SDL_AddTimer(
      10000,
      [](Uint32, void*) -> Uint32 {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return 0;
      },
      nullptr);
  app.Run();
  SDL_RemoveTimer(fallback);
  SDL_Surface* screen = SDL_GetWindowSurface(SDL_GetWindowFromID(form->WindowId()));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(static_cast<const std::uint32_t*>(screen->pixels)[0] & 0xFFFFFF, Px(clMaroon));
}

// The session's request to quit is a close the main form may refuse: the program goes on
// until a later request finds the form willing. OnCloseQuery may also free its form.
TEST_F(FormLifecycle, AQuitTheMainFormRefusesLeavesTheProgramRunning) {
  TApplication app(nullptr);
  TForm* main = nullptr;
  app.CreateForm(main);
  int asked = 0;
  auto pushQuit = [] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  main->OnCloseQuery = [&](TObject*, bool& canClose) {
    canClose = ++asked == 2;
    if (!canClose) pushQuit();
  };
  pushQuit();
  app.Run();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(app.Terminated());

  TForm* other = nullptr;
  app.CreateForm(other);
  other->OnCloseQuery = [](TObject* sender, bool&) { delete static_cast<TForm*>(sender); };
  const TComponentRef<TForm> ref(other);
  other->Close();
  EXPECT_FALSE(ref);
}
