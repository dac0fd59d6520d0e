// The main window as the user meets it: title, menus, accelerators,
// toolbar, status bar, the commands' states, and the minimum window size.

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/about_box.h"
#include "app/first_view_size.h"
#include "app/platform/long_operation.h"
#include "app/shared_tm_dlg.h"
#include "res/resource_ids.h"
#include "tests/app/gui/gui_test_support.h"
#include "tests/app/gui/program_fixture.h"

namespace {

// Drives the started program's main frame through wxWidgets and checks what a user meets: the
// title, the status bar panes, the menu and toolbar contents, which commands are enabled or
// ticked, where accelerators go, hiding and showing the bars, and the minimum size taken from the
// view's first size. StartedProgramTest cases work on a frame the fixture has already started.
// ProgramWithDocumentTest installs a FakeDocument before calling StartProgram itself, so its cases
// can count New calls, open requests and the commands that reach the document. Commands are sent
// through ChooseCommand or real key presses. Effects that GTK applies later are awaited with
// PumpUntil, and modal dialogs are answered through wxTEST_DIALOG expectations.
TEST_F(StartedProgramTest, StartsWithNoTmInTheTitleAndReadyInTheStatusBar) {
  // The assertion ends the test before the Frame() calls below could run on a null pointer.
  ASSERT_NE(nullptr, Frame());
  EXPECT_TRUE(Frame()->IsShown());
  EXPECT_EQ("Tarvenna - <No Active TM>", Frame()->GetTitle());
  wxStatusBar* status = Frame()->GetStatusBar();
  ASSERT_NE(nullptr, status);
  EXPECT_EQ(WxCommandId(ID_VIEW_STATUS_BAR), status->GetId());
  // The pane count is asserted before panes 0 to 4 are read, so a missing pane stops the test
  // rather than being indexed.
  ASSERT_EQ(5, status->GetFieldsCount());
  EXPECT_EQ("Ready", status->GetStatusText(0));
  // The message pane takes the room the indicators leave; the last pane,
  // the open TM's languages, takes none while no TM is open.
  EXPECT_EQ(-1, status->GetStatusWidth(0));
  // Panes 1 to 3 are only required to have a positive width, so any nonzero indicator size passes.
  for (int pane = 1; pane < 4; ++pane) {
    EXPECT_GT(status->GetStatusWidth(pane), 0) << pane;
  }
  EXPECT_EQ(0, status->GetStatusWidth(4));
}

TEST_F(StartedProgramTest, CapsLockShowsCapInItsPaneWhileItIsOn) {
  wxStatusBar* status = Frame()->GetStatusBar();
  EXPECT_EQ("", status->GetStatusText(1));
  PressKey(Frame(), WXK_CAPITAL);
  EXPECT_TRUE(PumpUntil([status] { return status->GetStatusText(1) == "CAP"; }));
  PressKey(Frame(), WXK_CAPITAL);
  EXPECT_TRUE(PumpUntil([status] { return status->GetStatusText(1).empty(); }));
}

// One line of a menu: its command (0 for a separator) and text.
struct MenuLine {
  int command;
  const char* text;
};

// ASSERT_EQ inside this helper returns only from ExpectMenu, so after a wrong item count the
// calling test still goes on to check the next menu. Separators are checked only for being
// separators, and their text is ignored. Labels are compared with GetItemLabel, which keeps the
// mnemonic '&' and the tab-separated key text, for example "&New\tCtrl+N".
void ExpectMenu(wxMenu* menu, const std::vector<MenuLine>& expected) {
  ASSERT_EQ(expected.size(), menu->GetMenuItemCount());
  for (size_t i = 0; i < expected.size(); ++i) {
    wxMenuItem* item = menu->FindItemByPosition(i);
    if (expected[i].command == 0) {
      EXPECT_TRUE(item->IsSeparator()) << "line " << i;
      continue;
    }
    EXPECT_EQ(WxCommandId(expected[i].command), item->GetId()) << "line " << i;
    EXPECT_EQ(wxString::FromUTF8(expected[i].text), item->GetItemLabel())
        << "line " << i;
  }
}

// The menus are listed as raw command numbers in on-screen order, so inserting, moving or renaming
// any item breaks this test. The single "Recent TM" line is the recent-file slot while its list is
// empty.
TEST_F(StartedProgramTest, MenusHoldEveryCommandWithItsTextAndKeys) {
  wxMenuBar* bar = Frame()->GetMenuBar();
  ASSERT_EQ(4u, bar->GetMenuCount());
  EXPECT_EQ("&File", bar->GetMenuLabel(0));
  EXPECT_EQ("&Edit", bar->GetMenuLabel(1));
  EXPECT_EQ("&View", bar->GetMenuLabel(2));
  EXPECT_EQ("&Help", bar->GetMenuLabel(3));
  ExpectMenu(bar->GetMenu(0), {{57600, "&New\tCtrl+N"},
                               {57601, "&Open...\tCtrl+O"},
                               {32794, "Open S&hared TM..."},
                               {0, ""},
                               {32772, "&Add An Entry..."},
                               {32776, "&Import Entries From Text File..."},
                               {32793, "&Pre-translate Document..."},
                               {0, ""},
                               {57604, "&Export To OpenTag..."},
                               {32774, "Export To &TMX..."},
                               {0, ""},
                               {57616, "Recent TM"},
                               {0, ""},
                               {57665, "E&xit"}});
  ExpectMenu(bar->GetMenu(1), {{57643, "&Undo\tCtrl+Z"},
                               {57644, "&Redo\tCtrl+Y"},
                               {0, ""},
                               {57635, "Cu&t\tCtrl+X"},
                               {57634, "&Copy\tCtrl+C"},
                               {57637, "&Paste\tCtrl+V"},
                               {32795, "Take &Match\tCtrl+Enter"},
                               {0, ""},
                               {57636, "&Find...\tCtrl+F"},
                               {32786, "&Edit Entry..."},
                               {32787, "&Delete Entry"},
                               {0, ""},
                               {32788, "Remove D&uplicates..."},
                               {32789, "Remove U&ntranslated Entries..."},
                               {32790, "&Inconsistent Translations..."}});
  ExpectMenu(bar->GetMenu(2), {{59392, "&Toolbar"},
                               {59393, "&Status Bar"},
                               {0, ""},
                               {32791, "&Mark Differences"},
                               {32792, "&Adapt Numbers"},
                               {32797, "Targets in the &Hit List"}});
  // In a wx label "&&" shows one literal '&' instead of marking a mnemonic.
  ExpectMenu(bar->GetMenu(3),
             {{32782, "&ORVEL Vavovazuriv"},
              {32783, "&Multilingual Computing && Technology"},
              {0, ""},
              {32784, "&OpenTag Format Specifications"},
              {32785, "&TMX Format Specifications"},
              {0, ""},
              {57664, "&About Tarvenna..."}});
}

// Each case is checked twice. The menu bar must hold the prompt as the item's help string, and a
// synthesized menu-highlight event must make the frame copy that prompt into pane 0. A menu-close
// event at the end must put "Ready" back.
TEST_F(StartedProgramTest, MenuItemsShowTheirPromptInTheStatusBar) {
  struct Case {
    int command;
    const char* prompt;
  };
  const Case cases[] = {
      {ID_FILE_NEW, "Creates a new TM"},
      {ID_FILE_IMPORT_ENTRIES, "Adds entries from a tab-delimited file"},
      {ID_FILE_MRU_FILE1, "Opens this TM"},
      {ID_APP_EXIT, "Quits the application"},
      {ID_EDIT_PASTE, "Inserts Clipboard contents at the insertion point"},
      {ID_VIEW_STATUS_BAR, "Shows or hides the status bar"},
      {ID_HELP_MAGAZINE_SITE,
       "Goes to the Multilingual Computing & Technology Web site"},
      {ID_APP_ABOUT, "Displays application information"},
  };
  wxMenuBar* bar = Frame()->GetMenuBar();
  for (const Case& c : cases) {
    EXPECT_EQ(c.prompt, bar->GetHelpString(WxCommandId(c.command)));
    // The event carries the wx id, not the resource number, because WxCommandId maps one to the
    // other.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, WxCommandId(c.command));
    highlight.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(highlight);
    EXPECT_EQ(c.prompt, Frame()->GetStatusBar()->GetStatusText(0));
  }
  // The close event names the File menu and carries wxID_ANY; the frame must restore "Ready"
  // whatever item was highlighted last.
  wxMenuEvent close(wxEVT_MENU_CLOSE, wxID_ANY, bar->GetMenu(0));
  close.SetEventObject(Frame());
  Frame()->ProcessWindowEvent(close);
  EXPECT_EQ("Ready", Frame()->GetStatusBar()->GetStatusText(0));
}

TEST_F(StartedProgramTest, AtStartUpOnlyTheCommandsThatNeedNoTmAreEnabled) {
  struct Case {
    int command;
    bool enabled;
  };
  const Case cases[] = {
      {ID_FILE_NEW, true},
      {ID_FILE_OPEN, true},
      {ID_FILE_ADD_ENTRY, false},
      {ID_FILE_IMPORT_ENTRIES, false},
      {ID_FILE_EXPORT_OPENTAG, false},
      {ID_FILE_EXPORT_TMX, false},
      {ID_FILE_PRETRANSLATE, false},
      {ID_FILE_MRU_FILE1, false},  // "Recent TM" while the list is empty
      {ID_APP_EXIT, true},
      // Nothing to edit without the query view's fields, nor a TM.
      {ID_EDIT_UNDO, false},
      {ID_EDIT_REDO, false},
      {ID_EDIT_FIND, false},
      {ID_EDIT_ENTRY, false},
      {ID_DELETE_ENTRY, false},
      {ID_CLEANUP_DUPLICATES, false},
      {ID_CLEANUP_UNTRANSLATED, false},
      {ID_CLEANUP_INCONSISTENT, false},
      {ID_EDIT_CUT, false},
      {ID_EDIT_COPY, false},
      {ID_EDIT_PASTE, false},
      {ID_VIEW_TOOLBAR, true},
      {ID_VIEW_STATUS_BAR, true},
      {ID_HELP_MAKER_SITE, true},
      {ID_HELP_MAGAZINE_SITE, true},
      {ID_HELP_OPENTAG_SPEC, true},
      {ID_HELP_TMX_SPEC, true},
      {ID_APP_ABOUT, true},
  };
  // Enabled states come from update-UI handlers that normally run at idle time. Running them
  // recursively here makes the states current before they are read.
  Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  wxToolBar* toolbar = Frame()->GetToolBar();
  for (const Case& c : cases) {
    EXPECT_EQ(c.enabled, IsMenuItemEnabled(c.command)) << c.command;
    // A toolbar button is checked only for commands that have one, since FindById returns null for
    // the rest.
    if (toolbar->FindById(WxCommandId(c.command))) {
      EXPECT_EQ(c.enabled, toolbar->GetToolEnabled(WxCommandId(c.command)))
          << "button " << c.command;
    }
  }
  EXPECT_TRUE(IsMenuItemChecked(ID_VIEW_TOOLBAR));
  EXPECT_TRUE(IsMenuItemChecked(ID_VIEW_STATUS_BAR));
  EXPECT_TRUE(IsMenuItemChecked(ID_VIEW_MARK_DIFFERENCES));
  EXPECT_TRUE(IsMenuItemChecked(ID_VIEW_ADAPT_NUMBERS));
}

TEST_F(StartedProgramTest, ToolbarHasTenItemsWithTooltipsAndPrompts) {
  struct Case {
    int command;  // 0 for a separator
    const char* tooltip;
    const char* prompt;
  };
  const Case cases[] = {
      {57600, "New (Ctrl+N)", "Creates a new TM"},
      {57601, "Open (Ctrl+O)", "Opens an existing TM"},
      {0, "", ""},
      {57604, "Export To OpenTag", "Exports the TM to OpenTag"},
      {32774, "Export To TMX", "Exports the TM to TMX"},
      {0, "", ""},
      {57643, "Undo (Ctrl+Z)", "Undoes the last editing action"},
      {57635, "Cut (Ctrl+X)", "Cuts the selection and moves to the Clipboard"},
      {57634, "Copy (Ctrl+C)", "Copies the selection to the Clipboard"},
      {57637, "Paste (Ctrl+V)",
       "Inserts Clipboard contents at the insertion point"},
  };
  wxToolBar* toolbar = Frame()->GetToolBar();
  ASSERT_NE(nullptr, toolbar);
  EXPECT_EQ(WxCommandId(ID_VIEW_TOOLBAR), toolbar->GetId());
  EXPECT_TRUE(toolbar->HasFlag(wxTB_FLAT));
  // The ten items include the two separators.
  ASSERT_EQ(std::size(cases), toolbar->GetToolsCount());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const wxToolBarToolBase* tool = toolbar->GetToolByPos(static_cast<int>(i));
    if (cases[i].command == 0) {
      EXPECT_TRUE(tool->IsSeparator()) << "item " << i;
      continue;
    }
    EXPECT_EQ(WxCommandId(cases[i].command), tool->GetId()) << "item " << i;
    EXPECT_EQ(cases[i].tooltip, tool->GetShortHelp()) << "item " << i;
    EXPECT_EQ(cases[i].prompt, tool->GetLongHelp()) << "item " << i;
    // Every button, not just the first, must carry a 16 by 16 bitmap.
    EXPECT_EQ(wxSize(16, 16), tool->GetNormalBitmap().GetSize());
  }
}

TEST_F(StartedProgramTest, RestingOnAButtonShowsItsPromptInTheStatusBar) {
  Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  wxToolBar* toolbar = Frame()->GetToolBar();
  wxStatusBar* status = Frame()->GetStatusBar();
  // wx cannot tell where GTK put a button, so the mouse moves along the
  // toolbar until it rests on the Open button.
  wxUIActionSimulator mouse;
  // The pointer moves along the toolbar's vertical middle in 4-pixel steps from x = 2. It stops as
  // soon as the Open prompt appears or at the right edge. A 300-pixel toolbar is probed at up to
  // 75 points (2, 6, ..., 298).
  const int y = toolbar->GetClientSize().y / 2;
  bool found = false;
  for (int x = 2; x < toolbar->GetClientSize().x && !found; x += 4) {
    mouse.MouseMove(toolbar->ClientToScreen(wxPoint(x, y)));
    PumpEvents();
    found = status->GetStatusText(0) == "Opens an existing TM";
  }
  EXPECT_TRUE(found);
  // The pointer goes 50 pixels past the frame's bottom-right corner, off every button, so the
  // prompt must give way to "Ready".
  mouse.MouseMove(Frame()->GetScreenRect().GetBottomRight() + wxPoint(50, 50));
  EXPECT_TRUE(PumpUntil([status] {
    return status->GetStatusText(0) == "Ready";
  }));
}

// For each bar, the first command hides it and clears its tick, and the client area must grow. The
// second command shows it again and restores the tick, and the client area must return to exactly
// the height it had before.
TEST_F(StartedProgramTest, ViewCommandsHideAndShowTheBarsAndTickTheirItems) {
  for (int command : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
    // Both branches are cast to wxWindow* so the conditional has one type.
    wxWindow* bar = command == ID_VIEW_TOOLBAR
                        ? static_cast<wxWindow*>(Frame()->GetToolBar())
                        : static_cast<wxWindow*>(Frame()->GetStatusBar());
    // The height is measured again for each bar, after the previous bar has been restored.
    const int client_height = Frame()->GetClientSize().y;

    ChooseCommand(command);
    EXPECT_FALSE(bar->IsShown()) << command;
    EXPECT_FALSE(IsMenuItemChecked(command)) << command;
    // The frame lays out its client area only after events are pumped, so the height change is
    // awaited instead of being read at once.
    EXPECT_TRUE(PumpUntil([&] {
      return Frame()->GetClientSize().y > client_height;
    })) << "the client area takes the bar's room";

    ChooseCommand(command);
    EXPECT_TRUE(bar->IsShown()) << command;
    EXPECT_TRUE(IsMenuItemChecked(command)) << command;
    EXPECT_TRUE(PumpUntil([&] {
      return Frame()->GetClientSize().y == client_height;
    }));
  }
}

TEST_F(StartedProgramTest, ExitClosesTheMainWindow) {
  ChooseCommand(ID_APP_EXIT);
  // wx destroys a closed top-level window later, from the event loop, so Frame() becomes null only
  // after pumping.
  EXPECT_TRUE(PumpUntil([this] { return Frame() == nullptr; }));
}

TEST_F(StartedProgramTest, AboutShowsTheAboutBox) {
  // The command must open a modal CAboutBox, which is answered with wxID_OK. Any other dialog, or
  // none, fails the test.
  wxTEST_DIALOG(ChooseCommand(ID_APP_ABOUT),
                wxExpectDismissableModal<CAboutBox>(wxID_OK));
}

TEST_F(StartedProgramTest, WindowCannotBecomeSmallerThanTheViewsFirstSize) {
  // The view recorded its first size at start-up, filling the client area.
  PumpEvents();
  const wxSize first = Frame()->GetClientSize();
  EXPECT_EQ(first, wxSize(g_cxFirstView, g_cyFirstView));

  // Shrinking by 100 by 80 must be refused, so the client area stays at least the first size.
  Frame()->SetSize(Frame()->GetSize() - wxSize(100, 80));
  PumpEvents();
  EXPECT_GE(Frame()->GetClientSize().x, first.x);
  EXPECT_GE(Frame()->GetClientSize().y, first.y);

  // Growth is measured from the frame size after the refused shrink. For example, with a first
  // size of 600 by 400 the shrink leaves 600 by 400, and growing by 100 by 50 gives 700 by 450. An
  // exact match therefore proves the shrink left nothing behind.
  Frame()->SetSize(Frame()->GetSize() + wxSize(100, 50));
  PumpEvents();
  EXPECT_EQ(first + wxSize(100, 50), Frame()->GetClientSize());
}

// Without a view nothing limits the window.
TEST_F(ProgramFixture, WithoutAViewTheWindowHasNoMinimumOfItsOwn) {
  // With the fake document installed before start-up there is no view, so the minimum size stays
  // wxDefaultSize.
  UseFakeDocument();
  ASSERT_TRUE(StartProgram());
  PumpEvents();
  EXPECT_EQ(wxDefaultSize, Frame()->GetMinSize());
}

TEST_F(StartedProgramTest, ALongOperationShowsItsTextAndTheWaitCursorTillItEnds) {
  {
    // The braces limit the operation's lifetime. Its constructor sets the wait cursor and the
    // resource text, and leaving the scope must undo both.
    CLongOperation busy(Frame(), IDS_EXPORTING_TMX);
    EXPECT_TRUE(wxIsBusy());
    EXPECT_EQ("Exporting to a TMX document...",
              Frame()->GetStatusBar()->GetStatusText(0));
  }
  EXPECT_FALSE(wxIsBusy());
  EXPECT_EQ("Ready", Frame()->GetStatusBar()->GetStatusText(0));
}

// Work that reports progress shows the share done beside the text, or its
// count where the whole is not known, and the window's input is off until
// it ends.
TEST_F(StartedProgramTest, ALongOperationShowsItsProgress) {
  {
    CLongOperation busy(Frame(), IDS_IMPORTING);
    // With one argument the count itself follows the text.
    busy.Progress(8192);
    EXPECT_EQ("Adding entries from file... 8192", Frame()->GetStatusBar()->GetStatusText(0));
    // With a second argument the percentage replaces the count: 45 shows as "45%", not 8192.
    busy.Progress(8192, 45);
    EXPECT_EQ("Adding entries from file... 45%", Frame()->GetStatusBar()->GetStatusText(0));
    EXPECT_FALSE(Frame()->IsEnabled());
  }
  EXPECT_TRUE(Frame()->IsEnabled());
  EXPECT_EQ("Ready", Frame()->GetStatusBar()->GetStatusText(0));
}

// A window standing in for the query view: it takes every command, so that
// the keys reach it whatever their state would be.
class CommandRecorder : public wxPanel {
 public:
  // Every menu command is recorded as its resource number, in order of arrival. Every update-UI
  // request is answered with enabled, so no key is swallowed because its command happens to be
  // disabled.
  explicit CommandRecorder(wxWindow* parent) : wxPanel(parent) {
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
      commands.push_back(CommandFromWxId(event.GetId()));
    });
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); });
  }
  // Holds the resource numbers received; the accelerator test clears it before each key.
  std::vector<int> commands;
};

// The recorder becomes the frame's view and takes the focus. After each key exactly one matching
// command must be recorded, so a key handled both as an accelerator and through a menu would fail.
// Several commands have two keys, such as Ctrl+Z and Alt+Backspace for Undo.
TEST_F(StartedProgramTest, AcceleratorsSendTheirCommandsOnce) {
  auto* view = new CommandRecorder(Frame());
  Frame()->SetView(view);
  PumpEvents();
  struct Case {
    int key;
    int modifiers;
    int command;
  };
  const Case cases[] = {
      {'N', wxMOD_CONTROL, ID_FILE_NEW},
      {'O', wxMOD_CONTROL, ID_FILE_OPEN},
      {'S', wxMOD_CONTROL, ID_FILE_SAVE},
      {'Z', wxMOD_CONTROL, ID_EDIT_UNDO},
      {'X', wxMOD_CONTROL, ID_EDIT_CUT},
      {'C', wxMOD_CONTROL, ID_EDIT_COPY},
      {'V', wxMOD_CONTROL, ID_EDIT_PASTE},
      {WXK_BACK, wxMOD_ALT, ID_EDIT_UNDO},
      {WXK_DELETE, wxMOD_SHIFT, ID_EDIT_CUT},
      {WXK_INSERT, wxMOD_CONTROL, ID_EDIT_COPY},
      {WXK_INSERT, wxMOD_SHIFT, ID_EDIT_PASTE},
      {WXK_F6, wxMOD_NONE, ID_NEXT_PANE},
      {WXK_F6, wxMOD_SHIFT, ID_PREV_PANE},
  };
  view->SetFocus();
  for (const Case& c : cases) {
    view->commands.clear();
    PressKey(Frame(), c.key, c.modifiers);
    EXPECT_EQ(std::vector<int>{c.command}, view->commands)
        << "key " << c.key << " with modifiers " << c.modifiers;
  }
  // The view is cleared so the frame no longer sends commands to the recorder after the test.
  Frame()->SetView(nullptr);
}

// This fixture does not start the program: SetUp only installs the fake document, after the base
// setup, and each test calls StartProgram with its own arguments.
class ProgramWithDocumentTest : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    UseFakeDocument();
  }
};

// With no TM named on the command line, start-up calls the document's New once and makes no open
// request.
TEST_F(ProgramWithDocumentTest, StartUpWithoutATmRunsTheDocumentsFirstNew) {
  ASSERT_TRUE(StartProgram());
  EXPECT_EQ(1, Document()->new_calls);
  EXPECT_TRUE(Document()->open_requests.empty());
  EXPECT_EQ("Tarvenna - <No Active TM>", Frame()->GetTitle());
}

// A relative name is resolved against the working folder, so the test switches to temp_dir_ and
// gives only the file name. The old folder is restored before the ASSERT, which would otherwise
// leave the process in temp_dir_ on failure. The title then shows only the file name, not the full
// path.
TEST_F(ProgramWithDocumentTest, ATmOnTheCommandLineOpensByItsFullPath) {
  const std::string tm = TempPath("ui-strings.vrx");
  WriteFile(tm, "");
  const wxString previous_folder = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(temp_dir_));
  const bool started = StartProgram("ui-strings.vrx");
  wxSetWorkingDirectory(previous_folder);
  ASSERT_TRUE(started);

  EXPECT_EQ(0, Document()->new_calls);
  EXPECT_EQ(std::vector<wxString>{tm}, Document()->open_requests);
  EXPECT_EQ(wxString(tm), Document()->GetPathName());
  EXPECT_EQ("Tarvenna - ui-strings.vrx", Frame()->GetTitle());
}

TEST_F(ProgramWithDocumentTest, ATmOnTheCommandLineThatDoesNotOpenEndsStartUp) {
  const std::string tm = TempPath("broken.vrx");
  // The factory captures the path by value because it runs later, inside StartProgram. The
  // FakeDocument it makes refuses that path, so start-up must fail and the frame must close.
  App().SetDocumentFactory([tm] {
    auto document = std::make_unique<FakeDocument>();
    document->refused.insert(tm);
    return document;
  });
  EXPECT_FALSE(StartProgram(tm));
  EXPECT_TRUE(PumpUntil([this] { return Frame() == nullptr; }));
}

TEST_F(ProgramWithDocumentTest, TmCommandsFollowTheDocumentAndReachIt) {
  ASSERT_TRUE(StartProgram());
  EXPECT_FALSE(IsMenuItemEnabled(ID_FILE_EXPORT_TMX));

  // Marking the document as open and rerunning the update-UI handlers enables the TM commands.
  // Each one chosen must then reach the document, in the order chosen.
  Document()->tm_open = true;
  Frame()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
  for (int command : {ID_FILE_ADD_ENTRY, ID_FILE_IMPORT_ENTRIES,
                      ID_FILE_EXPORT_OPENTAG, ID_FILE_EXPORT_TMX}) {
    EXPECT_TRUE(IsMenuItemEnabled(command)) << command;
    ChooseCommand(command);
  }
  EXPECT_TRUE(Frame()->GetToolBar()->GetToolEnabled(
      WxCommandId(ID_FILE_EXPORT_TMX)));
  EXPECT_EQ((std::vector<int>{ID_FILE_ADD_ENTRY, ID_FILE_IMPORT_ENTRIES,
                              ID_FILE_EXPORT_OPENTAG, ID_FILE_EXPORT_TMX}),
            Document()->commands);
}

TEST_F(ProgramWithDocumentTest, OpeningTheOpenTmAgainOnlyBringsTheWindowUp) {
  const std::string tm = TempPath("a.vrx");
  ASSERT_TRUE(StartProgram(tm));
  // Opening the TM already open must succeed without a second request, so the count stays at the
  // one made at start-up.
  EXPECT_TRUE(App().OpenDocumentFile(tm));
  EXPECT_EQ(1u, Document()->open_requests.size());
}

TEST_F(ProgramWithDocumentTest, NewGivesTheDocumentItsDefaultTitleFirst) {
  const std::string tm = TempPath("a.vrx");
  ASSERT_TRUE(StartProgram(tm));
  EXPECT_EQ("Tarvenna - a.vrx", Frame()->GetTitle());
  // New must call the document's New and put back the no-TM title, even with a file TM open.
  ChooseCommand(ID_FILE_NEW);
  EXPECT_EQ(1, Document()->new_calls);
  EXPECT_EQ("Tarvenna - <No Active TM>", Frame()->GetTitle());
}

TEST_F(ProgramWithDocumentTest, OpenOffersTmFilesAndOpensTheChosenOne) {
  ASSERT_TRUE(StartProgram());
  const std::string tm = TempPath("b.vrx");
  WriteFile(tm, "");  // unshown, GTK's dialog reports only existing files
  // ExpectFileDialog takes the title, filter, style and the path to answer with. The answered path
  // must become the single open request.
  wxTEST_DIALOG(ChooseCommand(ID_FILE_OPEN),
                ExpectFileDialog("Open",
                                 "Tarvenna TM Files (*.vrx)|*.vrx|"
                                 "All Files (*.*)|*",
                                 wxFD_OPEN, tm));
  EXPECT_EQ(std::vector<wxString>{tm}, Document()->open_requests);
}

// Fills the shared TM's connection dialog in, blanks around the parts
// and all.
class ExpectConnectionDialog : public wxExpectModalBase<CSharedTmDlg, ExpectConnectionDialog> {
 protected:
  // Each field must start empty and is then given a value with spaces before, after or around it.
  // The dialog's own transfer decides between OK and Cancel, so invalid input shows up as a
  // cancelled dialog.
  int OnInvoked(CSharedTmDlg* dialog) const override {
    EXPECT_EQ("Open Shared TM", dialog->GetTitle());
    for (auto [id, value] : {std::pair<int, const char*>{IDC_SHARED_SERVER, " db.example.com"},
                             {IDC_SHARED_DATABASE, "team "},
                             {IDC_SHARED_TM_NAME, " software "}}) {
      auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
      EXPECT_EQ("", field->GetValue());
      field->SetValue(value);
    }
    return dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
  }
};

// The expected address has the spaces trimmed from the server, database and TM name. The whole
// address, not a file name, appears in the title.
TEST_F(ProgramWithDocumentTest, OpenSharedTmAsksForTheAddressAndOpensIt) {
  ASSERT_TRUE(StartProgram());
  const wxString address = "postgresql://db.example.com/team?tm=software";
  wxTEST_DIALOG(ChooseCommand(ID_FILE_OPEN_SHARED), ExpectConnectionDialog());
  EXPECT_EQ(std::vector<wxString>{address}, Document()->open_requests);
  EXPECT_EQ("Tarvenna - " + address, Frame()->GetTitle());
}

// An 82-byte file is written and opened. After Ctrl+S and the Save command its bytes are read back
// in binary mode and must be unchanged.
TEST_F(ProgramWithDocumentTest, CtrlSLeavesTheOpenTmFileAsItIs) {
  const std::string tm = TempPath("keep.vrx");
  const std::string bytes = std::string("zqVRX100") + std::string(74, '\0');
  WriteFile(tm, bytes);
  ASSERT_TRUE(StartProgram(tm));

  PressKey(Frame(), 'S', wxMOD_CONTROL);
  ChooseCommand(ID_FILE_SAVE);

  std::ifstream in(tm, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(in)),
                          std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, after);
}

}  // namespace
