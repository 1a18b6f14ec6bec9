// Event properties in form descriptions: the handler names a description gives, bound to the
// methods a form publishes or to the handlers a program registered, kept when neither has them,
// and written back in both forms.

#include <gtest/gtest.h>

#include <memory>

#include "Events.h"
#include "Forms.h"
#include "Murvane.h"
#include "StdCtrls.h"
#include "Streaming.h"

namespace {

// The characters are copied byte for byte, so a text description can be passed to readers that
// take TBytes.
TBytes Bytes(const AnsiString& s) { return TBytes(s.begin(), s.end()); }

// A form class of a program's own: its methods are the only handlers its description may name.
class TEventForm : public TForm {
 public:
  using TForm::TForm;
  // Label1 is published as a field, so reading the description's Label1 object stores the created
  // label here.
  TLabel* Label1 = nullptr;
  TObject* ClickedBy = nullptr;
  WORD KeySeen = 0;

  void Label1Click(TObject* sender) { ClickedBy = sender; }
  // The key is zeroed so that the test can see a handler's change to a by-reference argument reach
  // the caller.
  void FormKeyDown(TObject*, WORD& key, TShiftState) {
    KeySeen = key;
    key = 0;
  }
  MRV_CLASS_INFO;
};

// The class info names TForm as the parent, publishes the Label1 field, and publishes exactly two
// methods. These two methods are the only handler names a description of a TEventForm may bind.
// Each method's event kind comes from its signature: Label1Click is a TNotifyEvent and FormKeyDown
// is a TKeyEvent.
const TClassInfo& TEventForm::StaticClassInfo() {
  using F = TEventForm;
  static const TClassInfo info(
      "TEventForm", &TForm::StaticClassInfo(), {}, {}, {Prop::Field<F>("Label1", &F::Label1)},
      {Prop::Method<F>("Label1Click", &F::Label1Click), Prop::Method<F>("FormKeyDown", &F::FormKeyDown)});
  return info;
}

AnsiString EventForm(const AnsiString& formLines, const AnsiString& labelLines) {
  return "object EventForm: TEventForm\n" + formLines + "  object Label1: TLabel\n" + labelLines + "  end\nend\n";
}

// The message of the EReadError a read of text into a new TEventForm raises; empty if none.
AnsiString ReadError(const AnsiString& text) {
  // Each call reads into a new form, so no binding from an earlier case carries over. FileOrigin
  // supplies the file name used in the error places.
  TEventForm form(nullptr);
  try {
    ReadComponentFromDescription(Bytes(text), form, {}, FileOrigin("Events.dfm"));
  } catch (const EReadError& e) {
    return e.Message();
  }
  return {};
}

// A plain TForm binds nothing of its own here, so every handler name is kept by name only. Each
// name must be written back on its own line. A nil value must produce no line.
TEST(EventProperties, HandlerNamesTravelThroughBothFormsAndBackUnchanged) {
  const AnsiString text =
      "object Dialog: TForm\n"
      "  Caption = 'Options'\n"
      "  OnCloseQuery = FormCloseQuery\n"
      "  OnCreate = FormCreate\n"
      "  OnKeyDown = FormKeyDown\n"
      "  object Title: TLabel\n"
      "    Caption = 'x'\n"
      "    OnClick = TitleClick\n"
      "    OnMouseEnter = TitleMouseEnter\n"
      "  end\n"
      "  object Ok: TMurvane\n"
      "    Caption = 'OK'\n"
      "    TabOrder = 0\n"
      "    TabStop = True\n"
      "    OnClick = OkClick\n"
      "    OnMouseDown = ButtonMouseDown\n"
      "    OnResize = nil\n"
      "  end\n"
      "end\n";
  std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(text));
  EXPECT_EQ(form->OnCreate.HandlerName(), "FormCreate");
  EXPECT_FALSE(form->OnCreate.Assigned()) << "no handler of that name was registered";
  const AnsiString written = WriteComponentText(*form);
  for (const char* line :
       {"  OnCloseQuery = FormCloseQuery\n", "  OnCreate = FormCreate\n", "  OnKeyDown = FormKeyDown\n",
        "    OnClick = TitleClick\n", "    OnMouseEnter = TitleMouseEnter\n", "    OnClick = OkClick\n",
        "    OnMouseDown = ButtonMouseDown\n", "    TabOrder = 0\n", "    TabStop = True\n"})
    EXPECT_NE(written.find(line), AnsiString::npos) << line << written;
  EXPECT_EQ(written.find("OnResize"), AnsiString::npos) << "nil names no handler";

  // The binary form must reproduce its own bytes, and its text must match the first text, so the
  // handler names survive the binary form as well.
  const TBytes binary = WriteComponentBinary(*form, TBinaryForm::File);
  std::unique_ptr<TForm> again = TForm::CreateFromDescription(binary);
  EXPECT_EQ(WriteComponentBinary(*again, TBinaryForm::File), binary);
  EXPECT_EQ(WriteComponentText(*again), written);
}

TEST(EventProperties, APublishedMethodIsBoundToTheRootAndAnswersWithItsSender) {
  TEventForm form(nullptr);
  // Names match as descriptions match them, without regard to case, and keep their spelling.
  ReadComponentFromDescription(Bytes(EventForm("  OnKeyDown = formkeydown\n", "    OnClick = Label1Click\n")), form);
  ASSERT_NE(form.Label1, nullptr);
  ASSERT_TRUE(form.Label1->OnClick.Assigned());
  form.Label1->OnClick(form.Label1);
  EXPECT_EQ(form.ClickedBy, form.Label1);
  WORD key = 65;
  // Key 65 goes in; the handler records it and sets it to 0.
  form.OnKeyDown(&form, key, ssShift);
  EXPECT_EQ(form.KeySeen, 65);
  EXPECT_EQ(key, 0) << "the handler's change of the key reaches the caller";
  const AnsiString written = WriteComponentText(form);
  EXPECT_NE(written.find("  OnKeyDown = formkeydown\n"), AnsiString::npos) << written;
  EXPECT_NE(written.find("    OnClick = Label1Click\n"), AnsiString::npos) << written;
}

TEST(EventProperties, AProgramsFormRefusesAMethodOfAnotherKindOrOneItDoesNotPublish) {
  struct Case {
    AnsiString formLines, labelLines;
    std::vector<AnsiString> says;
  } cases[] = {
      {"",
       "    OnClick = FormKeyDown\n",
       {"Events.dfm:3:15", "Label1.OnClick", "FormKeyDown is a TKeyEvent", "OnClick takes a TNotifyEvent"}},
      {"  OnKeyDown = Label1Click\n",
       "",
       {"Events.dfm:2:15", "Label1Click is a TNotifyEvent", "OnKeyDown takes a TKeyEvent"}},
      {"",
       "    OnClick = Label1Clik\n",
       {"Events.dfm:3:15", "the method Label1Clik is not published by TEventForm", "did you mean Label1Click?"}},
      {"", "    OnClick = Unrelated\n", {"the method Unrelated is not published by TEventForm"}},
      {"", "    OnClick = " + AnsiString(300, 'A') + "\n", {"Events.dfm:3:15", "300 characters", "255"}},
  };
  for (const Case& c : cases) {
    const AnsiString message = ReadError(EventForm(c.formLines, c.labelLines));
    for (const AnsiString& part : c.says) EXPECT_NE(message.find(part), AnsiString::npos) << part << "\n" << message;
  }
  // The handler table does not speak for a program's own form.
  RegisterHandlers({{"RegisteredOnly", TNotifyEvent([](TObject*) {})}});
  EXPECT_NE(ReadError(EventForm("", "    OnClick = RegisteredOnly\n")).find("not published by TEventForm"),
            AnsiString::npos);
}

// Both a TForm root and an unregistered class name are read as a plain form. Such a form binds
// names found in the handler table, ignoring case. It keeps unknown names as unassigned handlers
// that are still written back.
TEST(EventProperties, AFormNotOfTheProgramsOwnTakesRegisteredHandlersAndKeepsTheRest) {
  static TObject* sender = nullptr;  // the table outlives the test
  RegisterHandlers({{"PanelClick", TNotifyEvent([](TObject* s) { sender = s; })},
                    {"PanelKey", TKeyEvent([](TObject*, WORD&, TShiftState) {})}});
  // TEventForm2 is registered nowhere: a plain form stands in for it, as for a plain TForm.
  for (const char* root : {"TForm", "TEventForm2"}) {
    const AnsiString text = AnsiString("object F: ") + root +
                            "\n  object P: TMurvane\n    OnClick = panelclick\n    OnDblClick = NotRegistered\n"
                            "  end\nend\n";
    std::unique_ptr<TForm> form = TForm::CreateFromDescription(Bytes(text));
    auto* panel = static_cast<TMurvane*>(form->FindComponent("P"));
    ASSERT_TRUE(panel->OnClick.Assigned()) << root;
    panel->OnClick(panel);
    EXPECT_EQ(sender, panel);
    EXPECT_FALSE(panel->OnDblClick.Assigned());
    EXPECT_EQ(panel->OnDblClick.HandlerName(), "NotRegistered");
    const AnsiString written = WriteComponentText(*form);
    EXPECT_NE(written.find("    OnClick = panelclick\n    OnDblClick = NotRegistered\n"), AnsiString::npos) << written;
  }
  // The check of the event kind applies to registered handlers too: a TKeyEvent cannot fill
  // OnClick.
  try {
    TForm::CreateFromDescription(Bytes("object F: TForm\n  object P: TMurvane\n    OnClick = PanelKey\n  end\nend\n"));
    ADD_FAILURE() << "a handler of another kind was bound";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("the method PanelKey is a TKeyEvent, OnClick takes a TNotifyEvent"), AnsiString::npos)
        << e.Message();
  }
}

TEST(EventProperties, AHandlerNameThatIsNoIdentifierIsAProblemOfItsOwnCode) {
  std::vector<TReadProblem> told;
  TReadTolerance tolerance;
  tolerance.Problem = [&](const TReadProblem& p) {
    told.push_back(p);
    return true;
  };
  std::unique_ptr<TForm> form = TForm::CreateFromDescription(
      Bytes("object F: TForm\n  OnCreate = Form1.Create\n  OnShow = FormShow\nend\n"), tolerance);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(AnsiString(ProblemCodeName(told[0].Code)), "bad-handler-name");
  EXPECT_EQ(told[0].Place.Line, 2);
  EXPECT_NE(told[0].Message.find("'Form1.Create' is no method name"), AnsiString::npos) << told[0].Message;
  EXPECT_EQ(form->OnShow.HandlerName(), "FormShow") << "the read went on past it";
  // Without a tolerance, as ReadError reads, the same bad name on a program's form raises an
  // EReadError instead.
  EXPECT_NE(ReadError(EventForm("  OnKeyDown = Form1.Create\n", "")).find("is no method name"), AnsiString::npos);
}

TEST(EventProperties, MethodsAreFoundThroughTheParentsWithTheKindTheirSignatureGives) {
  const TClassInfo& info = TEventForm::StaticClassInfo();
  // FindMethod ignores case, so the upper-case name still finds Label1Click. A name the class does
  // not publish, such as FormCreate, gives nullptr.
  const TMethodInfo* click = info.FindMethod("LABEL1CLICK");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->Kind, &TNotifyEvent::StaticKind);
  EXPECT_EQ(info.FindMethod("FormKeyDown")->Kind, &TKeyEvent::StaticKind);
  EXPECT_EQ(info.FindMethod("FormCreate"), nullptr);
  const TPropInfo* onKeyDown = info.FindProp("OnKeyDown");
  ASSERT_NE(onKeyDown, nullptr);
  EXPECT_EQ(onKeyDown->Kind, TPropKind::Method);
  EXPECT_EQ(onKeyDown->EventKind, &TKeyEvent::StaticKind);
  // TForm counts as a library class, but a class the program defines does not. This distinction
  // decides whether published methods or registered handlers are bound.
  EXPECT_TRUE(IsLibraryClass(TForm::StaticClassInfo()));
  EXPECT_FALSE(IsLibraryClass(info));
}

}  // namespace
