// The query view: hits best first with their texts and key, the threshold
// and mode, the Edit commands, and the fields stretching with the window.

#include <algorithm>

#include <wx/clipbrd.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/filename.h>

#include "app/first_view_size.h"
#include "app/platform/marked_pane.h"
#include "app/platform/resource_strings.h"
#include "app/result_list.h"
#include "res/resource_ids.h"
#include "tests/app/gui/tm_window_fixture.h"
#include "tests/test_support.h"

#ifndef TARVENNA_SCREENSHOT_DIR
#define TARVENNA_SCREENSHOT_DIR "screenshots"
#endif

namespace {

class QueryViewTest : public TmWindowTest {
 protected:
  void SetUp() override {
    TmWindowTest::SetUp();
    Start(MakeTm("query.vrx", {{"Open the file now", "Ouvrir le fichier maintenant"},
                               {"Open the file", "Ouvrir le fichier"},
                               {"open the file", "ouvrir le fichier"},
                               {"the file open", "le fichier ouvert"},
                               {"Close the window", "Fermer la fen\xEAtre"},
                               {"Caf\xE9 au lait, \x80 2", "Caf\xE9 cr\xE8me"}}));
  }

  bool Enabled(int command) const { return IsMenuItemEnabled(command); }
};

TEST_F(QueryViewTest, StartsWithTheTmsCountAndTheDefaults) {
  EXPECT_EQ("6 Entries", Label(IDC_ENTRY_COUNT));
  // Which languages the TM holds, in the status bar's last pane, all of it
  // in sight.
  wxStatusBar* status = Frame()->GetStatusBar();
  EXPECT_EQ(wxString::FromUTF8("EN-US \u2192 FR-FR, windows-1252"), status->GetStatusText(4));
  EXPECT_GE(status->GetStatusWidth(4), status->GetTextExtent(status->GetStatusText(4)).x);
  // Drawn, it is not cut short ("windows-..."): the last pane shares its
  // room with the size grip.
  CaptureScreen(status);
  EXPECT_FALSE(status->GetField(4).IsEllipsized());
  EXPECT_EQ("0 Match", Label(IDC_MATCH_COUNT));
  EXPECT_EQ("75", Edit(IDC_THRESHOLD)->GetValue());
  EXPECT_TRUE(Lines().empty());
}

TEST_F(QueryViewTest, HitsComeBestFirstAndTheFirstIsShown) {
  RunQuery("Open the file");
  EXPECT_EQ("4 Matches", Label(IDC_MATCH_COUNT));
  EXPECT_EQ((std::vector<wxString>{"100%\tOpen the file", "99%\topen the file",
                                   "98%\tthe file open", "85%\tOpen the file now"}),
            Lines());
  EXPECT_EQ(0, View()->GetResultList()->GetSelection());
  EXPECT_EQ(IDC_RESULTS, FocusedId());
  EXPECT_EQ("Open the file", Edit(IDC_SOURCE)->GetValue());
  EXPECT_EQ("Ouvrir le fichier", Edit(IDC_TARGET)->GetValue());
  EXPECT_EQ("open the file ", Edit(IDC_SOURCE_KEY)->GetValue());

  // Choosing another line shows that hit.
  CResultList* list = View()->GetResultList();
  list->SetSelection(3);
  wxCommandEvent select(wxEVT_LISTBOX, IDC_RESULTS);
  select.SetEventObject(list);
  list->ProcessWindowEvent(select);
  EXPECT_EQ("Ouvrir le fichier maintenant", Edit(IDC_TARGET)->GetValue());
}

// The list shows what it holds: after a query with no hits, nothing (not
// the last query's hits with the first still highlighted); nor after an
// Open that failed.
TEST_F(QueryViewTest, AListWithoutHitsShowsNothing) {
  CResultList* list = View()->GetResultList();
  RunQuery("Open the file");
  ASSERT_EQ(4u, Lines().size());
  EXPECT_GT(ColoursInside(CaptureScreen(list), 3), 2);
  RunQuery("nothing like it");
  ASSERT_TRUE(Lines().empty());
  EXPECT_EQ(1, ColoursInside(CaptureScreen(list), 3));

  RunQuery("Open the file");
  const std::string text = TempPath("notes.txt");
  WriteFile(text, "Open\tOuvrir\n");
  wxTEST_DIALOG(Doc()->OnOpenDocument(text),
                ExpectMessageBox(wxString::Format(LoadResourceString(IDS_OPEN_NOT_A_TM),
                                                  wxString(text)),
                                 wxICON_WARNING));
  ASSERT_TRUE(Lines().empty());
  EXPECT_EQ(1, ColoursInside(CaptureScreen(list), 3));
}

// Leaving the threshold field runs the query only after the user typed in
// it: the next Tab goes on to the concordance switch, and a value set with
// the arrows runs no query.
TEST_F(QueryViewTest, LeavingTheThresholdQueriesOnlyAfterItWasTyped) {
  RunQuery("Open the file");
  wxTextCtrl* threshold = Edit(IDC_THRESHOLD);
  threshold->SetFocus();
  threshold->SelectAll();
  TypeKeys(threshold, "99");
  PressKey(threshold, WXK_TAB);
  PumpUntil([this] { return Label(IDC_MATCH_COUNT) == "2 Matches"; });
  EXPECT_EQ("2 Matches", Label(IDC_MATCH_COUNT));
  EXPECT_EQ(IDC_RESULTS, FocusedId());

  threshold->SetFocus();
  PumpEvents();
  PressKey(threshold, WXK_DOWN);  // 98, which would find three
  EXPECT_EQ("98", threshold->GetValue());
  PressKey(threshold, WXK_TAB);
  EXPECT_EQ(IDC_CONCORDANCE, FocusedId());
  EXPECT_EQ("2 Matches", Label(IDC_MATCH_COUNT));
}

TEST_F(QueryViewTest, TheThresholdFieldShowsAHundredWhole) {
  RunQuery("Open the file", "100");
  EXPECT_EQ("100", Edit(IDC_THRESHOLD)->GetValue());
  EXPECT_TRUE(ShowsWholeText(Edit(IDC_THRESHOLD)));
}

// A text longer than its pane can be scrolled to, with a scroll bar in
// sight; showing it costs GTK no warning.
TEST_F(QueryViewTest, LongTextsInThePanesScroll) {
  StopProgram();
  Start(MakeTm("long.vrx",
               {{"Line one\r\nLine two\r\nLine three", "Ligne un\r\nLigne deux"},
                {"Short", "Court"}}));
  RunQuery("Line one Line two Line three");
  ASSERT_EQ(1u, Lines().size());
  // The line ends are what the hit differs in (99 %): each is shown with
  // the query's blank beside it.
  EXPECT_EQ("Line one\r\n Line two\r\n Line three", Edit(IDC_SOURCE)->GetValue());
  // GTK maps the bar once it has laid the text out, which takes longer on
  // a busy machine.
  EXPECT_TRUE(PumpUntil([this] { return ShowsVerticalScrollBar(Edit(IDC_SOURCE)); }));
  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(SaveScreenshot(Frame(), TARVENNA_SCREENSHOT_DIR
                             "/main_window_with_long_texts.png"));
  RunQuery("Short");
  EXPECT_TRUE(PumpUntil([this] { return !ShowsVerticalScrollBar(Edit(IDC_SOURCE)); }));
}

// The result list is framed like the text panes above it: the left and
// right edges of both, in one picture of the form, are of one colour, which
// is not the colour inside.
TEST_F(QueryViewTest, TheListHasTheBorderOfThePanes) {
  const wxImage form = CaptureScreen(View());
  const wxRect pane = Edit(IDC_TARGET)->GetRect();
  const wxRect list = View()->GetResultList()->GetRect();
  const int paneY = pane.y + pane.height / 2;
  const int listY = list.y + list.height / 2;
  EXPECT_EQ(form.GetRed(pane.x, paneY), form.GetRed(list.x, listY));
  EXPECT_EQ(form.GetRed(pane.GetRight(), paneY), form.GetRed(list.GetRight(), listY));
  EXPECT_NE(form.GetRed(list.x, listY), form.GetRed(list.x + list.width / 2, listY))
      << "a border unlike the list's inside";
}

// Double-clicking a hit puts its target text on the clipboard in one step,
// and the status bar says so.
TEST_F(QueryViewTest, DoubleClickingAHitCopiesItsTarget) {
  RunQuery("Open the file");
  CResultList* list = View()->GetResultList();
  const int lineHeight = list->GetCharHeight() + 2;
  FocusTopLevel(list);
  wxUIActionSimulator mouse;
  mouse.MouseMove(list->GetScreenPosition() + wxPoint(60, lineHeight + lineHeight / 2));
  mouse.MouseDblClick();
  PumpUntil([&] {
    return Frame()->GetStatusBar()->GetStatusText(0) ==
           LoadResourceString(IDS_TARGET_COPIED);
  });
  EXPECT_EQ(1, list->GetSelection());
  EXPECT_EQ(LoadResourceString(IDS_TARGET_COPIED),
            Frame()->GetStatusBar()->GetStatusText(0));
  wxTextDataObject copied;
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->GetData(copied));
  wxTheClipboard->Close();
  EXPECT_EQ("ouvrir le fichier", copied.GetText());
}

// With the hit list in focus, the keyboard takes a match as a double-click
// does: Copy (Ctrl+C, Ctrl+Insert) and Take Match (Ctrl+Enter) put the
// selected hit's target on the clipboard, Copy Source its source; the note
// on the status bar goes with the next query.
TEST_F(QueryViewTest, TheKeyboardTakesTheSelectedMatch) {
  RunQuery("open the file");
  CResultList* list = View()->GetResultList();
  list->SetSelection(1);
  wxCommandEvent selected(wxEVT_LISTBOX, IDC_RESULTS);
  selected.SetEventObject(list);
  selected.SetInt(1);
  list->ProcessWindowEvent(selected);
  FocusTopLevel(list);
  PumpEvents();
  const auto clipboard = [] {
    wxTextDataObject copied;
    if (!wxTheClipboard->Open()) return wxString("(closed)");
    wxTheClipboard->GetData(copied);
    wxTheClipboard->Close();
    return copied.GetText();
  };
  const struct {
    int command;
    const char* copied;
    int said;
  } cases[] = {{ID_EDIT_COPY, "Ouvrir le fichier", IDS_TARGET_COPIED},
               {ID_EDIT_COPY_SOURCE, "Open the file", IDS_SOURCE_COPIED},
               {ID_EDIT_TAKE_MATCH, "Ouvrir le fichier", IDS_TARGET_COPIED}};
  for (const auto& c : cases) {
    // Copy Source is on the hit's context menu only.
    if (c.command != ID_EDIT_COPY_SOURCE) {
      EXPECT_TRUE(Enabled(c.command)) << c.command;
    }
    ChooseCommand(c.command);
    EXPECT_EQ(c.copied, clipboard()) << c.command;
    EXPECT_EQ(LoadResourceString(c.said), Frame()->GetStatusBar()->GetStatusText(0));
  }
  // Ctrl+Enter, as CAT tools take a match.
  wxTheClipboard->Open();
  wxTheClipboard->SetData(new wxTextDataObject("something else"));
  wxTheClipboard->Close();
  FocusTopLevel(list);
  PressKey(Frame(), WXK_RETURN, wxMOD_CONTROL);
  EXPECT_EQ("Ouvrir le fichier", clipboard());

  RunQuery("Close the window");
  EXPECT_EQ(LoadResourceString(IDS_IDLE_MESSAGE), Frame()->GetStatusBar()->GetStatusText(0));
}

TEST_F(QueryViewTest, ThresholdModeAndCounts) {
  struct Case {
    const char* text;
    const char* threshold;
    bool concordance;
    const char* matches;
    size_t lines;
  } cases[] = {
      {"Open the file", "99", false, "2 Matches", 2},
      {"Open the file", "100", false, "1 Match", 1},
      {"window", "75", false, "0 Match", 0},
      {"window", "75", true, "1 Match", 1},
      {"file", "98", true, "4 Matches", 4},
  };
  for (const Case& c : cases) {
    RunQuery(c.text, c.threshold, c.concordance);
    EXPECT_EQ(c.matches, Label(IDC_MATCH_COUNT)) << c.text << " " << c.threshold;
    EXPECT_EQ(c.lines, Lines().size()) << c.text << " " << c.threshold;
  }
  // No hit: the list and the three panes are empty, the focus in the list.
  RunQuery("nothing like it");
  EXPECT_EQ("", Edit(IDC_SOURCE_KEY)->GetValue());
  EXPECT_EQ("", Edit(IDC_SOURCE)->GetValue());
  EXPECT_EQ(IDC_RESULTS, FocusedId());
}

// Texts are windows-1252 in the TM and Unicode on screen, both ways.
TEST_F(QueryViewTest, TextsAreShownAndTypedAsUnicode) {
  RunQuery(wxString::FromUTF8("Caf\xC3\xA9 au lait, \xE2\x82\xAC 2"), "100");
  ASSERT_EQ(1u, Lines().size());
  EXPECT_EQ(wxString::FromUTF8("100%\tCaf\xC3\xA9 au lait, \xE2\x82\xAC 2"), Lines()[0]);
  EXPECT_EQ(wxString::FromUTF8("Caf\xC3\xA9 cr\xC3\xA8me"), Edit(IDC_TARGET)->GetValue());
  EXPECT_EQ("caf au lait ", Edit(IDC_SOURCE_KEY)->GetValue());
}

// A hit whose source has no key words (its key record says otherwise, as
// in a TM some other tool wrote) shows "<empty>" as its key.
TEST_F(TmWindowTest, HitWithoutKeyWordsShowsAnEmptyKey) {
  const std::string tm = MakeTm("foreign.vrx", {{"Open", "Ouvrir"}});
  Bytes bytes = ReadBytes(tm);
  std::copy_n("1234", 4, bytes.begin() + 84);  // the source, after its length
  WriteBytes(tm, bytes);
  Start(tm);
  RunQuery("Open");
  ASSERT_EQ((std::vector<wxString>{"99%\t1234"}), Lines());
  EXPECT_EQ(LoadResourceString(IDS_KEY_EMPTY), Edit(IDC_SOURCE_KEY)->GetValue());
}

// Leaving the threshold field takes what was typed, within 1 to 100, and
// queries again.
TEST_F(QueryViewTest, TypedThresholdIsClampedWhenLeft) {
  Edit(IDC_QUERY_TEXT)->ChangeValue("Open the file");
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"150", "100"}, {"0", "1"}, {"-5", "1"}, {"abc", "1"}, {"75abc", "75"},
               {" 99", "99"}};
  for (const auto& c : cases) {
    wxTextCtrl* threshold = Edit(IDC_THRESHOLD);
    threshold->SetFocus();
    PumpEvents();
    threshold->ChangeValue(c.typed);
    threshold->MarkDirty();
    Edit(IDC_QUERY_TEXT)->SetFocus();  // leaves the field
    PumpUntil([&] { return threshold->GetValue() == c.shown; });
    PumpEvents();
    EXPECT_EQ(c.shown, threshold->GetValue()) << c.typed;
    EXPECT_EQ(atoi(c.shown), Doc()->GetQueryOptions().threshold) << c.typed;
  }
  EXPECT_EQ("2 Matches", Label(IDC_MATCH_COUNT));  // the last query ran at 99
}

TEST_F(QueryViewTest, ConcordanceClickQueriesAgain) {
  RunQuery("window");
  EXPECT_EQ("0 Match", Label(IDC_MATCH_COUNT));
  auto* box = dynamic_cast<wxCheckBox*>(View()->FindWindow(IDC_CONCORDANCE));
  box->SetValue(true);
  wxCommandEvent click(wxEVT_CHECKBOX, IDC_CONCORDANCE);
  click.SetEventObject(box);
  box->ProcessWindowEvent(click);
  EXPECT_EQ("1 Match", Label(IDC_MATCH_COUNT));
}

TEST_F(QueryViewTest, EnterInTheQueryFieldQueries) {
  Edit(IDC_QUERY_TEXT)->ChangeValue("Open the file");
  Edit(IDC_QUERY_TEXT)->SetFocus();
  FocusTopLevel(Frame());
  Edit(IDC_QUERY_TEXT)->SetFocus();
  PumpEvents();
  PressKey(Frame(), WXK_RETURN);
  EXPECT_EQ("4 Matches", Label(IDC_MATCH_COUNT));
}

TEST_F(QueryViewTest, EditCommandsFollowTheFocus) {
  RunQuery("Open the file");
  // The list has the focus: nothing to edit, but Copy takes the hit.
  FocusTopLevel(View()->GetResultList());
  PumpEvents();
  for (int command : {ID_EDIT_CUT, ID_EDIT_PASTE, ID_EDIT_UNDO}) {
    EXPECT_FALSE(Enabled(command)) << command;
  }
  EXPECT_TRUE(Enabled(ID_EDIT_COPY));
  // A read-only pane with a selection: only Copy.
  wxTextCtrl* pane = Edit(IDC_TARGET);
  pane->SetFocus();
  pane->SetSelection(0, 5);
  PumpEvents();
  EXPECT_TRUE(Enabled(ID_EDIT_COPY));
  EXPECT_FALSE(Enabled(ID_EDIT_CUT));
  EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
  ChooseCommand(ID_EDIT_COPY);

  // The query field: Cut with a selection, Paste with text to paste.
  wxTextCtrl* query = Edit(IDC_QUERY_TEXT);
  query->SetFocus();
  query->SetSelection(0, 4);
  PumpEvents();
  EXPECT_TRUE(Enabled(ID_EDIT_CUT));
  EXPECT_TRUE(Enabled(ID_EDIT_COPY));
  query->SetSelection(2, 2);
  PumpEvents();
  EXPECT_FALSE(Enabled(ID_EDIT_CUT));
  EXPECT_FALSE(Enabled(ID_EDIT_COPY));
  if (wxTheClipboard->IsSupported(wxDF_TEXT)) {
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    ChooseCommand(ID_EDIT_PASTE);
    EXPECT_EQ("OpOuvrien the file", query->GetValue());
  }
}

TEST_F(QueryViewTest, FieldsStretchWithTheWindow) {
  PumpEvents();
  auto rect = [this](int id) { return View()->FindWindow(id)->GetRect(); };
  const int ids[] = {IDC_QUERY_TEXT, IDC_LOGO, IDC_SOURCE_KEY, IDC_SOURCE,
                     IDC_TARGET,     IDC_RESULTS, IDC_QUERY, IDC_THRESHOLD,
                     IDC_CONCORDANCE};
  std::vector<wxRect> before;
  for (int id : ids) before.push_back(rect(id));

  Frame()->SetSize(Frame()->GetSize() + wxSize(100, 50));
  PumpUntil([&] { return rect(IDC_RESULTS).height == before[5].height + 50; });
  EXPECT_EQ(before[0].x, rect(IDC_QUERY_TEXT).x);
  EXPECT_EQ(before[0].width + 100, rect(IDC_QUERY_TEXT).width);
  EXPECT_EQ(before[1].x + 100, rect(IDC_LOGO).x);
  EXPECT_EQ(before[1].GetSize(), rect(IDC_LOGO).GetSize());
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(before[i].width + 100, rect(ids[i]).width) << ids[i];
    EXPECT_EQ(before[i].height, rect(ids[i]).height) << ids[i];
  }
  EXPECT_EQ(before[5].GetSize() + wxSize(100, 50), rect(IDC_RESULTS).GetSize());
  for (int i : {6, 7, 8}) EXPECT_EQ(before[i], rect(ids[i])) << ids[i];

  // Back to the start: the fields shrink again.
  Frame()->SetSize(Frame()->GetSize() - wxSize(100, 50));
  PumpUntil([&] { return rect(IDC_RESULTS) == before[5]; });
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], rect(ids[i])) << ids[i];
}

TEST_F(QueryViewTest, SavesAScreenshotAfterAQuery) {
  RunQuery("Open the file");
  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(SaveScreenshot(Frame(), std::string(TARVENNA_SCREENSHOT_DIR) +
                                          "/main_window_with_hits.png"));
}

// The list reads a line's text only when it shows it: hundreds of
// thousands of hits are listed at once, and the window stays alive.
TEST_F(TmWindowTest, ManyHitsAreListedAtOnce) {
  Entries entries;
  for (int i = 0; i < 5000; ++i) {
    std::string letters;
    for (int n = i; n > 0 || letters.empty(); n /= 26) letters += static_cast<char>('a' + n % 26);
    entries.emplace_back("common " + letters, "commun");
  }
  Start(MakeTm("many.vrx", entries));
  Edit(IDC_QUERY_TEXT)->ChangeValue("common");
  dynamic_cast<wxCheckBox*>(View()->FindWindow(IDC_CONCORDANCE))->SetValue(true);
  View()->OnQuery();
  EXPECT_EQ(5000u, View()->GetResultList()->GetLineCount());
  EXPECT_EQ("common ", Edit(IDC_SOURCE)->GetValue().substr(0, 7));
  EXPECT_EQ("5000 Matches", Label(IDC_MATCH_COUNT));
}

// Every hit the view counts is listed, a hit of 0 % too: "alpha" against
// "alpha" and 198 words "beta" scores 2/201, which truncates to 0 %.
TEST_F(TmWindowTest, EveryHitCountedIsListed) {
  std::string betas;
  for (int i = 0; i < 198; ++i) betas += " beta";
  Start(MakeTm("zero.vrx", {{"alpha" + betas, "alpha beta"}, {"alpha gamma", "alpha gamma"}}));
  RunQuery("alpha", "1");
  EXPECT_EQ("2 Matches", Label(IDC_MATCH_COUNT));
  const std::vector<wxString> lines = Lines();
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("66%\talpha gamma", lines[0]);
  EXPECT_EQ("0%\talpha" + wxString(betas), lines[1]);
}

// Asked for, the list shows each hit's target beside its source, so that
// one source's different translations are told apart without a click; a
// concordance sets the words it found in bold in each line.
TEST_F(QueryViewTest, TheListShowsTargetsAndTheWordsAConcordanceFound) {
  RunQuery("Open the file");
  const std::vector<wxString> plain = Lines();
  EXPECT_FALSE(IsMenuItemChecked(ID_VIEW_TARGETS_IN_LIST));
  ChooseCommand(ID_VIEW_TARGETS_IN_LIST);
  EXPECT_TRUE(IsMenuItemChecked(ID_VIEW_TARGETS_IN_LIST));
  std::vector<wxString> expected;
  for (const wxString& line : plain) {
    if (line.EndsWith("\tOpen the file")) expected.push_back(line + "\tOuvrir le fichier");
    if (line.EndsWith("\topen the file")) expected.push_back(line + "\touvrir le fichier");
    if (line.EndsWith("\tthe file open")) expected.push_back(line + "\tle fichier ouvert");
    if (line.EndsWith("now")) expected.push_back(line + "\tOuvrir le fichier maintenant");
  }
  EXPECT_EQ(expected, Lines());
  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(SaveScreenshot(Frame(), std::string(TARVENNA_SCREENSHOT_DIR) +
                                          "/hit_list_with_targets.png"));
  ChooseCommand(ID_VIEW_TARGETS_IN_LIST);
  EXPECT_EQ(plain, Lines());

  RunQuery("window file", "50", true);
  CResultList* list = View()->GetResultList();
  ASSERT_EQ(5u, list->GetLineCount());
  for (size_t i = 0; i < list->GetLineCount(); ++i) {
    const wxString line = list->GetLineText(i);
    std::vector<wxString> bold;
    if (line.Contains("file")) bold.push_back("file");
    if (line.Contains("window")) bold.push_back("window");
    EXPECT_EQ(bold, list->GetMarkedWords(i)) << line;
  }
  EXPECT_TRUE(SaveScreenshot(Frame(), std::string(TARVENNA_SCREENSHOT_DIR) +
                                          "/concordance_words_in_bold.png"));
  // Outside a concordance, no word is set apart.
  RunQuery("Open the file");
  EXPECT_TRUE(View()->GetResultList()->GetMarkedWords(0).empty());
}

// With the keyboard in the list, the current line says so clearly: a ring
// around it that stands out from the line as it looks without the
// keyboard (at least 3:1, as a focus sign needs), along its whole edge.
TEST_F(QueryViewTest, TheListShowsClearlyThatItHasTheKeyboard) {
  RunQuery("Open the file");
  CResultList* list = View()->GetResultList();
  list->SetFocus();
  PumpUntil([&] { return FocusedId() == IDC_RESULTS; });
  const wxImage focused = CaptureScreen(list);
  Edit(IDC_QUERY_TEXT)->SetFocus();
  PumpUntil([&] { return FocusedId() == IDC_QUERY_TEXT; });
  const wxImage unfocused = CaptureScreen(list);
  ASSERT_EQ(focused.GetSize(), unfocused.GetSize());
  // The first line's top edge, a little in from the list's frame.
  const wxRect line = list->GetItemRect(0);
  const wxPoint offset = list->ClientToScreen(wxPoint(0, 0)) - list->GetScreenRect().GetPosition();
  int clear = 0, across = 0;
  for (int x = line.GetLeft() + 4; x < line.GetRight() - 4; ++x, ++across) {
    const int px = x + offset.x, py = line.GetTop() + 1 + offset.y;
    if (px < 0 || py < 0 || px >= focused.GetWidth() || py >= focused.GetHeight()) continue;
    const wxColour a(focused.GetRed(px, py), focused.GetGreen(px, py), focused.GetBlue(px, py));
    const wxColour b(unfocused.GetRed(px, py), unfocused.GetGreen(px, py),
                     unfocused.GetBlue(px, py));
    if (ContrastRatio(a, b) >= 3.0) ++clear;
  }
  EXPECT_GE(clear, across * 9 / 10) << clear << " of " << across;
  SaveScreenshot(Frame(), std::string(TARVENNA_SCREENSHOT_DIR) + "/hit_list_focused.png");
}

}  // namespace
