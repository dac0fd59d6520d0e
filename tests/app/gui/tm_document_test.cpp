// The TM commands of the File menu, driven through the real windows: New,
// Open, Add, Import and both exports, with their questions and messages.

#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "interchange/export_tmx.h"
#include "interchange/export_opentag.h"
#include "interchange/import_tab_delimited.h"
#include "app/add_entry_dlg.h"
#include "app/platform/cancellable_progress.h"
#include "engine/file_tm.h"
#include "engine/word_index_file.h"
#include "engine/tm_store.h"
#include "app/platform/resource_strings.h"
#include "res/resource_ids.h"
#include "tests/app/gui/tm_window_fixture.h"
#include "tests/test_support.h"

namespace {

const long kWarning = wxICON_WARNING;
const long kInformation = wxICON_INFORMATION;

wxString Text(int id) { return LoadResourceString(id); }
wxString Text(int id, const wxString& path) {
  return wxString::Format(LoadResourceString(id), path);
}
wxString Text(int id, const wxString& path, const wxString& why) {
  return wxString::Format(LoadResourceString(id), path, why);
}

// The File Open dialog's filter: TMs first, then every file.
wxString OpenWildcard() {
  return LoadDocString(kDocFilterName) + "|*" + LoadDocString(kDocFilterExt) + "|" +
         Text(IDS_ALL_FILES_FILTER) + "|" + wxFileSelectorDefaultWildcardStr;
}

class TmDocumentTest : public TmWindowTest {
 protected:
  bool TmCommandsEnabled() const {
    int enabled = 0;
    for (int command : {ID_FILE_ADD_ENTRY, ID_FILE_IMPORT_ENTRIES,
                        ID_FILE_EXPORT_OPENTAG, ID_FILE_EXPORT_TMX}) {
      enabled += IsMenuItemEnabled(command) ? 1 : 0;
    }
    EXPECT_TRUE(enabled == 0 || enabled == 4) << "the four commands go together";
    return enabled == 4;
  }

  void Add(const std::string& source, const std::string& target,
           const wxString& message = wxString()) {
    auto answer = ExpectDialog<CAddEntryDlg>([=](CAddEntryDlg* dialog) {
      dialog->m_source = source;
      dialog->m_target = target;
      return wxID_OK;
    });
    if (message.empty()) {
      wxTEST_DIALOG(ChooseCommand(ID_FILE_ADD_ENTRY), answer);
    } else {
      wxTEST_DIALOG(ChooseCommand(ID_FILE_ADD_ENTRY), answer,
                    ExpectMessageBox(message, kWarning));
    }
  }

  wxString Title() const { return Frame()->GetTitle(); }

  // Imports `lines` into the TM file `tm`, through the file `input`.
  void ImportInto(const std::string& tm, const std::string& input, const std::string& lines) {
    WriteFile(input, lines);
    FileTm file;
    TmOpenOptions options;
    options.writable = true;
    ASSERT_EQ(file.Open(tm, options), OpenResult::kOpened);
    ASSERT_EQ(ImportTabDelimited(file, input).result, ImportResult::kDone);
  }
};

TEST_F(TmDocumentTest, NewCreatesATmAndAsksBeforeReplacingAFile) {
  Start();
  EXPECT_FALSE(TmCommandsEnabled());
  const wxString path = TempPath("new.vrx");
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), NewTmAnswer(path, "DE-DE", "FR-CA"));
  EXPECT_EQ("Tarvenna - new.vrx", Title());
  EXPECT_TRUE(TmCommandsEnabled());
  EXPECT_EQ("0 Entry", Label(IDC_ENTRY_COUNT));
  EXPECT_EQ("DE-DE", Doc()->GetTm()->Info().sourceLocale);
  Add("Open", "Ouvrir");

  // Kept: the question answered No is a cancelled New, and the TM open
  // stays open, titled with its path.
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), NewTmAnswer(path),
                ExpectMessageBox(Text(IDS_FILE_EXISTS, path), kWarning, wxID_NO));
  EXPECT_EQ("Tarvenna - " + path, Title());
  EXPECT_EQ("1 Entry", Label(IDC_ENTRY_COUNT));

  // Replaced: an empty TM with the dialog's locales takes the file's place.
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), NewTmAnswer(path, "EN-GB", "DE-DE"),
                ExpectMessageBox(Text(IDS_FILE_EXISTS, path), kWarning, wxID_YES));
  EXPECT_EQ("Tarvenna - new.vrx", Title());
  EXPECT_EQ("0 Entry", Label(IDC_ENTRY_COUNT));
  TmStore reader;
  ASSERT_EQ(reader.Open(path.utf8_str(), true, nullptr, nullptr, nullptr), OpenResult::kOpened);
  EXPECT_EQ(0, reader.EntryCount());
  EXPECT_EQ("EN-GB", reader.SourceLocale());
  EXPECT_EQ("windows-1252", reader.EncodingName());
}

// A TM that cannot be replaced is not touched: New says why, and the TM
// stays open under its own name (not under the title of a new, empty one).
// Its folder is made immutable, which keeps even root from replacing it.
TEST_F(TmDocumentTest, NewOverATmThatCannotBeReplaced) {
  const std::string folder = TempPath("locked");
  mkdir(folder.c_str(), 0755);
  const std::string tm = folder + "/kept.vrx";
  std::rename(MakeTm("kept.vrx", {{"Open", "Ouvrir"}}).c_str(), tm.c_str());
  if (std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "the file system here cannot make a folder immutable";
  }
  Start(tm);
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), NewTmAnswer(tm, "EN-GB", "DE-DE"),
                ExpectMessageBox(Text(IDS_FILE_EXISTS, tm), kWarning, wxID_YES),
                ExpectMessageBox(Text(IDS_OPEN_OR_CREATE_FAILED), kWarning));
  std::system(("chattr -i '" + folder + "'").c_str());
  EXPECT_EQ("Tarvenna - " + wxString(tm), Title());
  EXPECT_EQ("1 Entry", Label(IDC_ENTRY_COUNT));
  EXPECT_EQ("EN-US", Doc()->GetTm()->Info().sourceLocale);
  EXPECT_TRUE(TmCommandsEnabled());
}

// The journal of a new TM cannot be made (its name is too long for the
// file system): New says so in its own words and leaves no file behind.
TEST_F(TmDocumentTest, NewWhoseJournalCannotBeMade) {
  Start();
  const std::string name(250, 'n');
  const std::string tm = TempPath(name + ".vrx");  // 254 of 255 characters
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), NewTmAnswer(tm),
                ExpectMessageBox(Text(IDS_JOURNAL_FAILED, tm + "-journal",
                                      "File name too long"),
                                 kWarning));
  EXPECT_FALSE(wxFileName::FileExists(tm));
  EXPECT_FALSE(TmCommandsEnabled());
  EXPECT_EQ("Tarvenna - <No Active TM>", Title());
}

// Where no journal can be made beside the TM (its folder is locked), Add
// and Import say that, and what to do, in words of their own.
TEST_F(TmDocumentTest, AddAndImportWhereNoJournalCanBeMade) {
  const std::string folder = TempPath("locked");
  mkdir(folder.c_str(), 0755);
  const std::string tm = folder + "/t.vrx";
  std::rename(MakeTm("t.vrx", {{"Open", "Ouvrir"}}).c_str(), tm.c_str());
  const std::string input = TempPath("lines.txt");
  WriteFile(input, "12\tdouze\nClose\tFermer\nPrint\tImprimer\n");
  if (std::system(("chattr +i '" + folder + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "the file system here cannot make a folder immutable";
  }
  Start(tm);
  const wxString journalFailed =
      Text(IDS_JOURNAL_FAILED, tm + "-journal", "Operation not permitted");
  Add("Close", "Fermer", journalFailed);
  wxTEST_DIALOG(ChooseCommand(ID_FILE_IMPORT_ENTRIES),
                ExpectMessageBox(Text(IDS_IMPORT_EXPLANATION), kInformation, wxID_YES),
                ExpectFileDialog(Text(IDS_IMPORT_TITLE),
                                 FileDialogWildcard(IDS_IMPORT_FILTER, IDS_IMPORT_MORE_FILTERS), wxFD_OPEN, input),
                ExpectMessageBox(wxString::Format(Text(IDS_IMPORT_STOPPED),
                                                  wxString(input), 2) +
                                     "\n\n" + journalFailed,
                                 kWarning));
  std::system(("chattr -i '" + folder + "'").c_str());
  EXPECT_EQ("1 Entry", Label(IDC_ENTRY_COUNT));
}

TEST_F(TmDocumentTest, CancelledNewKeepsWhatWasOpen) {
  Start();
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW),
                ExpectDialog<CNewTmDlg>([](CNewTmDlg*) { return wxID_CANCEL; }));
  EXPECT_EQ("Tarvenna - <No Active TM>", Title());
  EXPECT_FALSE(TmCommandsEnabled());
}

// After a TM opened from the command line, New asks for a TM at once.
TEST_F(TmDocumentTest, FirstNewAfterAnOpenShowsTheDialog) {
  Start(MakeTm("start.vrx", {{"Open", "Ouvrir"}}));
  EXPECT_EQ("Tarvenna - start.vrx", Title());
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW),
                ExpectDialog<CNewTmDlg>([](CNewTmDlg*) { return wxID_CANCEL; }));
  EXPECT_EQ("Tarvenna - " + wxString(TempPath("start.vrx")), Title());
  EXPECT_TRUE(TmCommandsEnabled());
}

TEST_F(TmDocumentTest, AddShowsEachRefusal) {
  Start(MakeTm("add.vrx", {}));
  struct Case {
    std::string source;
    std::string target;
    int message;  // 0: added, nothing shown
    const char* entries;
  } cases[] = {
      {"Open the file", "Ouvrir le fichier", 0, "1 Entry"},
      {"Save", "Enregistrer", 0, "2 Entries"},
      {"Open the file", "Ouvrir le fichier", IDS_ENTRY_EXISTS, "2 Entries"},
      {"   ", "Rien", IDS_EMPTY_ENTRY, "2 Entries"},
      {"12 ...", "Douze", IDS_NO_WORDS, "2 Entries"},
      {std::string(5121, 'x'), "Trop long", IDS_ERROR_ADDING_ENTRY, "2 Entries"},
  };
  for (const Case& c : cases) {
    // A source that is not blank but has no words says why it is refused.
    const wxString message = c.message == IDS_NO_WORDS
                                 ? Text(IDS_EMPTY_ENTRY) + "\n" + Text(IDS_NO_WORDS)
                                 : c.message ? Text(c.message) : wxString();
    Add(c.source, c.target, message);
    EXPECT_EQ(c.entries, Label(IDC_ENTRY_COUNT)) << c.source.substr(0, 20);
  }
}

TEST_F(TmDocumentTest, ImportReportsWhatBecameOfEachLine) {
  Start(MakeTm("import.vrx", {{"Open", "Ouvrir"}}));
  const std::string input = TempPath("lines.txt");
  WriteFile(input, "Open\tOuvrir\nClose\tFermer\n42\tx\nPrint\tImprimer\tID\tmenu\r\n");
  const wxString question = Text(IDS_IMPORT_EXPLANATION);
  const wxString wildcard = FileDialogWildcard(IDS_IMPORT_FILTER, IDS_IMPORT_MORE_FILTERS);

  // No: no file dialog, nothing read.
  wxTEST_DIALOG(ChooseCommand(ID_FILE_IMPORT_ENTRIES),
                ExpectMessageBox(question, kInformation, wxID_NO));
  EXPECT_EQ("1 Entry", Label(IDC_ENTRY_COUNT));

  wxTEST_DIALOG(
      ChooseCommand(ID_FILE_IMPORT_ENTRIES),
      ExpectMessageBox(question, kInformation, wxID_YES),
      ExpectFileDialog(Text(IDS_IMPORT_TITLE), wildcard, wxFD_OPEN, input),
      ExpectMessageBox(wxString::Format(Text(IDS_IMPORT_DONE), wxString(input), 4, 2, 1, 1, 0) +
                           "\n1 of the empty ones (line 3) hold numbers, punctuation or "
                           "symbols but no words: a text without words cannot be found "
                           "by a query.",
                       kInformation));
  EXPECT_EQ("3 Entries", Label(IDC_ENTRY_COUNT));
  EXPECT_EQ(Text(IDS_IDLE_MESSAGE), Frame()->GetStatusBar()->GetStatusText(0));

  // A file gone by the time it is read (the dialog takes names of files
  // that do not exist, but GTK's does not: the test deletes it after).
  const std::string gone = TempPath("gone.txt");
  WriteFile(gone, "Copy\tCopier\n");
  wxTEST_DIALOG(ChooseCommand(ID_FILE_IMPORT_ENTRIES),
                ExpectMessageBox(question, kInformation, wxID_YES),
                ExpectDialog<wxFileDialog>([&](wxFileDialog* dialog) {
                  dialog->SetPath(gone);
                  PumpUntil([&] { return dialog->GetPath() == gone; });
                  std::remove(gone.c_str());
                  return wxID_OK;
                }),
                ExpectMessageBox(
                    Text(IDS_CANNOT_READ_FILE, gone, "No such file or directory"),
                    kWarning));
  EXPECT_EQ("3 Entries", Label(IDC_ENTRY_COUNT));
}

// A long import chosen from the menu with the keyboard: the progress shows
// in the status bar while it runs, and "Ready" once it is done, by the time
// the summary tells how it went.
// The Import dialog's file encoding choice, set as the user sets it: the
// dialog is answered without being shown, so its custom controls are made
// here as showing it would make them.
struct FileDialogControls : wxFileDialog {
  static void Choose(wxFileDialog* dialog, int item) {
    (dialog->*(&FileDialogControls::CreateExtraControl))();
    wxWindow* extra = dialog->GetExtraControl();
    ASSERT_TRUE(extra) << "the dialog offers no choice";
    wxChoice* choice = nullptr;
    for (wxWindow* child : extra->GetChildren()) {
      if (!choice) choice = dynamic_cast<wxChoice*>(child);
    }
    ASSERT_TRUE(choice);
    EXPECT_EQ("Automatic", choice->GetString(choice->GetSelection()));
    choice->SetSelection(item);
    (dialog->*(&FileDialogControls::TransferDataFromExtraControl))();
  }
};

// A file is read as the encoding it tells, unless the user names another:
// the same bytes are "Café" in UTF-8 and "CafÃ©" in windows-1252.
TEST_F(TmDocumentTest, ImportReadsTheFileInTheEncodingChosen) {
  Start(MakeTm("encodings.vrx", {}));
  const std::string input = TempPath("cafe.txt");
  WriteFile(input, "Caf\xC3\xA9 au lait\tCaf\xC3\xA9 au lait\n");
  for (int item : {0, 1}) {  // Automatic, then windows-1252
    wxTEST_DIALOG(ChooseCommand(ID_FILE_IMPORT_ENTRIES),
                  ExpectMessageBox(Text(IDS_IMPORT_EXPLANATION), kInformation, wxID_YES),
                  ExpectDialog<wxFileDialog>([&](wxFileDialog* dialog) {
                    dialog->SetPath(input);
                    PumpUntil([&] { return dialog->GetPath() == input; });
                    FileDialogControls::Choose(dialog, item);
                    return wxID_OK;
                  }),
                  ExpectMessageBox(wxString::Format(Text(IDS_IMPORT_DONE), wxString(input),
                                                    1, 1, 0, 0, 0),
                                   kInformation));
  }
  RunQuery(wxString::FromUTF8("Caf\xC3\xA9 au lait"));
  EXPECT_EQ((std::vector<wxString>{wxString::FromUTF8("100%\tCaf\xC3\xA9 au lait"),
                                   wxString::FromUTF8("99%\tCaf\xC3\x83\xC2\xA9 au lait")}),
            Lines());
}

TEST_F(TmDocumentTest, AfterALongImportTheStatusBarSaysReady) {
  Start(MakeTm("long.vrx", {}));
  const std::string input = TempPath("many.txt");
  std::string lines;
  for (int i = 0; i < 60000; ++i) {
    std::string word;
    for (int n = i; word.size() < 4; n /= 26) word += static_cast<char>('a' + n % 26);
    lines += "Line " + word + "\tLigne\n";
  }
  WriteFile(input, lines);
  wxTEST_DIALOG(
      {
        PressKey(Frame(), 'F', wxMOD_ALT);
        PressKey(Frame(), 'I');
      },
      ExpectMessageBox(Text(IDS_IMPORT_EXPLANATION), kInformation, wxID_YES),
      ExpectFileDialog(Text(IDS_IMPORT_TITLE), FileDialogWildcard(IDS_IMPORT_FILTER, IDS_IMPORT_MORE_FILTERS),
                       wxFD_OPEN, input),
      ExpectDialog<wxMessageDialog>([&](wxMessageDialog* summary) {
        EXPECT_EQ(wxString::Format(Text(IDS_IMPORT_DONE), wxString(input), 60000,
                                   60000, 0, 0, 0),
                  summary->GetMessage());
        EXPECT_EQ(Text(IDS_IDLE_MESSAGE), Frame()->GetStatusBar()->GetStatusText(0));
        return wxID_OK;
      }));
  PumpEvents();
  EXPECT_EQ("60000 Entries", Label(IDC_ENTRY_COUNT));
  EXPECT_EQ(Text(IDS_IDLE_MESSAGE), Frame()->GetStatusBar()->GetStatusText(0));
}

// A picture's pixels, to tell two pictures apart.
std::string Pixels(const wxImage& picture) {
  if (!picture.IsOk()) return std::string();
  return std::string(reinterpret_cast<const char*>(picture.GetData()),
                     static_cast<size_t>(picture.GetWidth()) * picture.GetHeight() * 3);
}

// Watches the progress window of long work from the timer events the
// work's own progress runs, never running events itself: at each look,
// `look` sees the window; once it answers true, the pointer moves over the
// window and at the next look Escape is pressed there, as a user cancels
// by the keyboard. The progress window shows at once meanwhile.
class CancelByKeyboard {
 public:
  explicit CancelByKeyboard(std::function<bool()> look) : look_(std::move(look)) {
    CCancellableProgress::SetDelay(0);
    timer_.Bind(wxEVT_TIMER, &CancelByKeyboard::Look, this);
    timer_.Start(20);
  }
  ~CancelByKeyboard() {
    timer_.Stop();
    CCancellableProgress::SetDelay(CCancellableProgress::kDefaultDelayMs);
  }
  bool escaped() const { return escaped_; }

 private:
  void Look(wxTimerEvent&) {
    wxProgressDialog* progress = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      if (!progress) progress = dynamic_cast<wxProgressDialog*>(window);
    }
    if (!progress || escaped_ || !look_()) return;
    if (!pointed_) {
      keys_.MouseMove(progress->GetScreenRect().GetPosition() + wxPoint(20, 20));
      pointed_ = true;
    } else {
      keys_.Char(WXK_ESCAPE);
      escaped_ = true;
    }
  }

  std::function<bool()> look_;
  // Made before the work: one made while the program works waits for
  // events that only the test's own event loop would run.
  wxUIActionSimulator keys_;
  wxTimer timer_;
  bool pointed_ = false;
  bool escaped_ = false;
};

// `count` tab-delimited lines "Line <letters><tail>\tLigne", each source
// its own: `letters` letters count them.
std::string ManyLines(int count, size_t letters, const char* tail) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    std::string word;
    for (int n = i; word.size() < letters; n /= 26) word += static_cast<char>('a' + n % 26);
    lines += "Line " + word + tail + "\tLigne\n";
  }
  return lines;
}

// An export taking more than a moment shows its progress in a window whose
// Cancel (the Escape key) stops it, and no part of a document is left.
TEST_F(TmDocumentTest, ALongExportCanBeCancelledAndLeavesNoFile) {
  const std::string tm = MakeTm("export.vrx", {});
  ImportInto(tm, TempPath("many.txt"), ManyLines(100000, 4, " to export"));
  Start(tm);
  const std::string output = TempPath("out.tmx");
  {
    CancelByKeyboard user([] { return true; });
    wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_TMX),
                  ExpectFileDialog(Text(IDS_TMX_TITLE),
                                   FileDialogWildcard(IDS_TMX_FILTER, IDS_TMX14_FILTER),
                                   wxFD_SAVE, output),
                  ExpectMessageBox(Text(IDS_EXPORT_CANCELLED, output), kInformation));
    EXPECT_TRUE(user.escaped());
  }
  EXPECT_FALSE(wxFileExists(output));
}

// Opening a TM readies what its queries need while the user waits for the
// TM anyway, so that the first query is as quick as the next: its word
// index is there, and stored beside it, before any query.
TEST_F(TmDocumentTest, OpeningATmReadiesItsWordIndex) {
  const std::string tm = MakeTm("ready.vrx", {{"Open the file", "Ouvrir le fichier"}});
  std::string canonical;
  ASSERT_TRUE(Env::Default()->CanonicalPath(tm, &canonical).ok());
  const std::string words = WordIndexPathFor(canonical);
  ASSERT_FALSE(FileExists(Env::Default(), words));
  Start(tm);
  EXPECT_TRUE(FileExists(Env::Default(), words));
}

// Opening a large TM keeps the window alive, its progress in a window
// whose Cancel (the Escape key) leaves the TM unopened: nothing said, the
// window without a TM, the TM file as it was and nothing stored beside it.
TEST_F(TmDocumentTest, OpeningALargeTmCanBeCancelledAndChangesNothing) {
  const std::string big = MakeTm("big-open.vrx", {});
  ImportInto(big, TempPath("many.txt"), ManyLines(600000, 5, " to open"));
  const Bytes before = ReadBytes(big);
  std::string canonical;
  ASSERT_TRUE(Env::Default()->CanonicalPath(big, &canonical).ok());
  Start(MakeTm("small.vrx", {{"Open the file", "Ouvrir le fichier"}}));
  {
    CancelByKeyboard user([] { return true; });
    // No dialog may show: the guard fails the test at one.
    EXPECT_FALSE(App().OpenDocumentFile(big));
    EXPECT_TRUE(user.escaped());
  }
  PumpEvents();
  EXPECT_EQ("Tarvenna - <No Active TM>", Frame()->GetTitle());
  EXPECT_TRUE(before == ReadBytes(big)) << "the TM changed";
  EXPECT_FALSE(FileExists(Env::Default(), WordIndexPathFor(canonical)));

  // Not cancelled, it opens.
  EXPECT_TRUE(App().OpenDocumentFile(big));
  PumpEvents();
  EXPECT_EQ("600000 Entries", Label(IDC_ENTRY_COUNT));
}

// A change of a large TM keeps the window alive while the TM writes its
// journal and then its whole index: its progress in a window whose Cancel
// (the Escape key) takes the change back, which is said, and the TM file
// is as it was.
TEST_F(TmDocumentTest, SavingAChangeOfALargeTmCanBeCancelled) {
  const std::string big = MakeTm("big-save.vrx", {});
  ImportInto(big, TempPath("many.txt"), ManyLines(600000, 5, " to save"));
  const Bytes before = ReadBytes(big);
  Start(big);
  {
    CancelByKeyboard user([] { return true; });
    Add("A change to cancel", "Annulé", Text(IDS_SAVE_CANCELLED, big));
    EXPECT_TRUE(user.escaped());
  }
  PumpEvents();
  EXPECT_TRUE(before == ReadBytes(big)) << "the TM changed";
  EXPECT_EQ("600000 Entries", Label(IDC_ENTRY_COUNT));

  // Not cancelled, it is saved.
  Add("A change to keep", "Gardé");
  PumpEvents();
  EXPECT_EQ("600001 Entries", Label(IDC_ENTRY_COUNT));
}

// A million-line import keeps the window alive: the entry count it shows
// grows as the lines go in, drawn on the screen while the import runs, and
// the progress window takes the Escape key as its Cancel, after which the
// TM is as it was.
TEST_F(TmDocumentTest, AMillionLineImportKeepsTheWindowAliveAndCanBeCancelled) {
  const std::string tm = MakeTm("big.vrx", {{"Saved before", "Avant"}});
  Start(tm);
  const std::string input = TempPath("million.txt");
  WriteFile(input, ManyLines(1000000, 5, " of many"));

  auto* count = dynamic_cast<wxStaticText*>(View()->FindWindow(IDC_ENTRY_COUNT));
  ASSERT_TRUE(count);
  std::vector<wxString> counts;
  std::vector<wxImage> pictures;
  bool escaped = false;
  {
    // The count and its picture at each look, each kept when it changed;
    // cancelled once three counts were seen and three pictures of them.
    // (A picture may lag its count by a look: GTK draws a label at its
    // next frame.)
    CancelByKeyboard user([&] {
      if (counts.empty() || counts.back() != count->GetLabel()) {
        counts.push_back(count->GetLabel());
      }
      wxImage now = ScreenNow(count);
      if (pictures.empty() || Pixels(pictures.back()) != Pixels(now)) {
        pictures.push_back(std::move(now));
      }
      return counts.size() >= 3 && pictures.size() >= 3;
    });
    wxTEST_DIALOG(
        ChooseCommand(ID_FILE_IMPORT_ENTRIES),
        ExpectMessageBox(Text(IDS_IMPORT_EXPLANATION), kInformation, wxID_YES),
        ExpectFileDialog(Text(IDS_IMPORT_TITLE),
                         FileDialogWildcard(IDS_IMPORT_FILTER, IDS_IMPORT_MORE_FILTERS), wxFD_OPEN,
                         input),
        ExpectMessageBox(Text(IDS_IMPORT_CANCELLED, input), kInformation));
    escaped = user.escaped();
  }

  ASSERT_GE(counts.size(), 3u) << "the import ended before it was looked at";
  EXPECT_TRUE(escaped);
  // Each count more than the one before, and the count drawn anew on the
  // screen at least twice while the import ran.
  for (size_t i = 1; i < counts.size(); ++i) {
    long before = 0, now = 0;
    EXPECT_TRUE(counts[i - 1].BeforeFirst(' ').ToLong(&before)) << counts[i - 1];
    EXPECT_TRUE(counts[i].BeforeFirst(' ').ToLong(&now)) << counts[i];
    EXPECT_GT(now, before);
  }
  EXPECT_GE(pictures.size(), 3u) << "the count was not drawn as it grew";
  PumpEvents();
  EXPECT_EQ("1 Entry", Label(IDC_ENTRY_COUNT));
  FileTm saved;
  ASSERT_EQ(saved.Open(tm, TmOpenOptions()), OpenResult::kOpened);
  EXPECT_EQ(saved.EntryCount(), 1);
}

// The "All files" choice of every file dialog lists files without an
// extension too ("*.*" would only list names with a dot on this system).
TEST_F(TmDocumentTest, AllFilesMeansAllFiles) {
  Start(MakeTm("all.vrx", {{"Open", "Ouvrir"}}));
  for (int command : {ID_FILE_IMPORT_ENTRIES, ID_FILE_EXPORT_OPENTAG, ID_FILE_EXPORT_TMX,
                      ID_FILE_OPEN}) {
    SCOPED_TRACE(command);
    auto check = ExpectDialog<wxFileDialog>([](wxFileDialog* dialog) {
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
      GSList* filters = gtk_file_chooser_list_filters(chooser);
      GtkFileFilter* all = GTK_FILE_FILTER(g_slist_last(filters)->data);
      EXPECT_EQ(0, strncasecmp("All files", gtk_file_filter_get_name(all), 9));
      for (const char* name : {"notes", "notes.txt", "Makefile"}) {
        GtkFileFilterInfo file = {};
        file.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME |
                                                        GTK_FILE_FILTER_DISPLAY_NAME);
        file.filename = name;
        file.display_name = name;
        EXPECT_TRUE(gtk_file_filter_filter(all, &file)) << name;
      }
      g_slist_free(filters);
      return wxID_CANCEL;
    });
    if (command == ID_FILE_IMPORT_ENTRIES) {
      wxTEST_DIALOG(ChooseCommand(command),
                    ExpectMessageBox(Text(IDS_IMPORT_EXPLANATION), kInformation,
                                     wxID_YES),
                    check);
    } else {
      wxTEST_DIALOG(ChooseCommand(command), check);
    }
  }
}

// A TMX document goes through the same Import command, by its content,
// with the same summary (and the units without the TM's languages); TMX
// 1.4b is the Export To TMX dialog's second file type.
TEST_F(TmDocumentTest, TmxInAndOut) {
  Start(MakeTm("tmx.vrx", {{"Open", "Ouvrir"}}));
  const std::string input = TempPath("memory.tmx");
  WriteFile(input,
            "<?xml version='1.0' encoding='UTF-8'?>\n<tmx version='1.4'><header/><body>"
            "<tu tuid='C'><tuv xml:lang='en-US'><seg>Close</seg></tuv>"
            "<tuv xml:lang='fr-FR'><seg>Fermer</seg></tuv></tu>"
            "<tu><tuv xml:lang='de-DE'><seg>Drucken</seg></tuv></tu>"
            "</body></tmx>");
  wxTEST_DIALOG(
      ChooseCommand(ID_FILE_IMPORT_ENTRIES),
      ExpectMessageBox(Text(IDS_IMPORT_EXPLANATION), kInformation, wxID_YES),
      ExpectFileDialog(Text(IDS_IMPORT_TITLE),
                       FileDialogWildcard(IDS_IMPORT_FILTER, IDS_IMPORT_MORE_FILTERS),
                       wxFD_OPEN, input),
      ExpectMessageBox("The file '" + input +
                           "' has been processed. 2 records read:\n   added = 1\n   "
                           "empty = 0\n   already in the TM = 0\n   with error = 0\n"
                           "   without the TM's two languages = 1.",
                       kInformation));
  EXPECT_EQ("2 Entries", Label(IDC_ENTRY_COUNT));

  const std::string output = TempPath("out.tmx");
  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_TMX),
                ExpectDialog<wxFileDialog>([&](wxFileDialog* dialog) {
                  EXPECT_EQ(FileDialogWildcard(IDS_TMX_FILTER, IDS_TMX14_FILTER),
                            dialog->GetWildcard());
                  EXPECT_EQ(0, dialog->GetFilterIndex()) << "TMX 1.1 comes first";
                  dialog->SetPath(output);
                  dialog->SetFilterIndex(1);
                  PumpUntil([&] { return dialog->GetPath() == output; });
                  return wxID_OK;
                }));
  const Bytes written = ReadBytes(output);
  const std::string text(written.begin(), written.end());
  EXPECT_EQ(0u, text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0));
  EXPECT_NE(std::string::npos, text.find("<tu tuid=\"C\">"));
}

TEST_F(TmDocumentTest, ExportsEqualTheEnginesOwn) {
  const std::string tm = MakeTm("export.vrx", {{"Open the file", "Ouvrir le fichier"},
                                               {"Caf\xE9 \x80", "\x93Guillemets\x94"}});
  Start(tm);
  const std::string otf = TempPath("out.otf"), tmx = TempPath("out.tmx");
  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_OPENTAG),
                ExpectFileDialog(Text(IDS_OPENTAG_TITLE),
                                 FileDialogWildcard(IDS_OPENTAG_FILTER), wxFD_SAVE, otf));
  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_TMX),
                ExpectFileDialog(Text(IDS_TMX_TITLE), FileDialogWildcard(IDS_TMX_FILTER, IDS_TMX14_FILTER),
                                 wxFD_SAVE, tmx));
  EXPECT_EQ(Text(IDS_IDLE_MESSAGE), Frame()->GetStatusBar()->GetStatusText(0));

  TranslationMemory& open = *Doc()->GetTm();
  const std::string otf2 = TempPath("engine.otf"), tmx2 = TempPath("engine.tmx");
  ASSERT_TRUE(ExportOpenTag(open, otf2, "Tarvenna", true).ok());
  ASSERT_TRUE(ExportTmx(open, tmx2, "Tarvenna", "1.00", true).ok());
  EXPECT_FALSE(ReadBytes(otf).empty());
  EXPECT_EQ(ReadBytes(otf2), ReadBytes(otf));
  EXPECT_EQ(ReadBytes(tmx2), ReadBytes(tmx));
}

TEST_F(TmDocumentTest, ExportOverTheOpenTmIsRefused) {
  const std::string tm = MakeTm("keep.vrx", {{"Open", "Ouvrir"}});
  Start(tm);
  const Bytes before = ReadBytes(tm);
  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_TMX),
                ExpectFileDialog(Text(IDS_TMX_TITLE), FileDialogWildcard(IDS_TMX_FILTER, IDS_TMX14_FILTER),
                                 wxFD_SAVE, tm),
                ExpectMessageBox(Text(IDS_EXPORT_OVER_TM, tm), kWarning));
  EXPECT_EQ(before, ReadBytes(tm));
  EXPECT_EQ("1 Entry", Label(IDC_ENTRY_COUNT));
}

// A full disk, as /dev/full gives one (through a name with the extension,
// which the dialog would otherwise add).
TEST_F(TmDocumentTest, ExportThatCannotBeWrittenIsReported) {
  Start(MakeTm("out.vrx", {{"Open", "Ouvrir"}}));
  const std::string nowhere = TempPath("full.otf");
  ASSERT_EQ(0, symlink("/dev/full", nowhere.c_str()));
  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_OPENTAG),
                ExpectFileDialog(Text(IDS_OPENTAG_TITLE),
                                 FileDialogWildcard(IDS_OPENTAG_FILTER), wxFD_SAVE,
                                 nowhere),
                ExpectMessageBox(Text(IDS_FILE_EXISTS, nowhere), kWarning, wxID_YES),
                ExpectMessageBox(
                    Text(IDS_EXPORT_FAILED, nowhere, "No space left on device"),
                    kWarning));
}

// An export replaces a file only when the user says so, and never a TM.
TEST_F(TmDocumentTest, ExportAsksBeforeReplacingAndNeverReplacesATm) {
  const std::string tm = MakeTm("out.vrx", {{"Open", "Ouvrir"}});
  const std::string other = MakeTm("other.vrx", {{"Save", "Enregistrer"}});
  Start(tm);
  const std::string notes = TempPath("notes.tmx");
  WriteFile(notes, "my notes");
  const wxString wildcard = FileDialogWildcard(IDS_TMX_FILTER, IDS_TMX14_FILTER);
  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_TMX),
                ExpectFileDialog(Text(IDS_TMX_TITLE), wildcard, wxFD_SAVE, notes),
                ExpectMessageBox(Text(IDS_FILE_EXISTS, notes), kWarning, wxID_NO));
  EXPECT_EQ(ToBytes("my notes"), ReadBytes(notes));

  const Bytes otherBefore = ReadBytes(other);
  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_TMX),
                ExpectFileDialog(Text(IDS_TMX_TITLE), wildcard, wxFD_SAVE, other),
                ExpectMessageBox(Text(IDS_EXPORT_OVER_ANOTHER_TM, other), kWarning));
  EXPECT_EQ(otherBefore, ReadBytes(other));

  wxTEST_DIALOG(ChooseCommand(ID_FILE_EXPORT_TMX),
                ExpectFileDialog(Text(IDS_TMX_TITLE), wildcard, wxFD_SAVE, notes),
                ExpectMessageBox(Text(IDS_FILE_EXISTS, notes), kWarning, wxID_YES));
  const Bytes written = ReadBytes(notes);
  EXPECT_NE(std::string::npos,
            std::string(written.begin(), written.end()).find(std::string("O\0u\0v\0r\0i\0r\0", 12)));
}

// A file that is not a TM closes the TM open before; the window shows none.
TEST_F(TmDocumentTest, OpeningAFileThatIsNotATm) {
  Start(MakeTm("good.vrx", {{"Open", "Ouvrir"}}));
  RunQuery("Open");
  ASSERT_EQ(1u, Lines().size());
  const std::string text = TempPath("notes.txt");
  WriteFile(text, "Open\tOuvrir\n");
  wxTEST_DIALOG(ChooseCommand(ID_FILE_OPEN),
                ExpectFileDialog(Text(IDS_OPEN_TITLE), OpenWildcard(), wxFD_OPEN, text),
                ExpectMessageBox(Text(IDS_OPEN_NOT_A_TM, text), kWarning));
  EXPECT_FALSE(TmCommandsEnabled());
  EXPECT_EQ("0 Entry", Label(IDC_ENTRY_COUNT));
  EXPECT_EQ("0 Match", Label(IDC_MATCH_COUNT));
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ("", Edit(IDC_SOURCE)->GetValue());
  EXPECT_EQ("Tarvenna - <No Active TM>", Title());
  EXPECT_EQ(ToBytes("Open\tOuvrir\n"), ReadBytes(text));
}

// The program ends when the TM it was started on does not open.
TEST_F(TmDocumentTest, ATmOnTheCommandLineThatDoesNotOpenEndsTheProgram) {
  const std::string text = TempPath("notes.txt");
  WriteFile(text, "Open\tOuvrir\n");
  bool started = true;
  wxTEST_DIALOG(started = StartProgram(text),
                ExpectMessageBox(Text(IDS_OPEN_NOT_A_TM, text), kWarning));
  EXPECT_FALSE(started);
}

// A TM another program (`other`) holds for writing, opened from the menu
// and the offer to read it answered with `answer`.
class TmInUseTest : public TmDocumentTest {
 protected:
  void OpenWhileInUse(int answer) {
    tm_ = MakeTm("busy.vrx", {{"Open the file", "Ouvrir le fichier"}});
    ASSERT_EQ(other_.Open(tm_.c_str(), false, nullptr, nullptr, nullptr), OpenResult::kOpened);
    Start();
    wxTEST_DIALOG(ChooseCommand(ID_FILE_OPEN),
                  ExpectFileDialog(Text(IDS_OPEN_TITLE), OpenWildcard(), wxFD_OPEN, tm_),
                  ExpectMessageBox(Text(IDS_TM_IN_USE_OPEN_READ_ONLY, tm_), wxICON_QUESTION,
                                   answer));
  }

  std::string tm_;
  TmStore other_;
};

TEST_F(TmInUseTest, ATmAnotherProgramWritesToIsInUse) {
  // Declined, the read-only open leaves the program without a TM.
  OpenWhileInUse(wxID_NO);
  EXPECT_FALSE(TmCommandsEnabled());
  // Nor may New delete it.
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), NewTmAnswer(tm_),
                ExpectMessageBox(Text(IDS_FILE_EXISTS, tm_), kWarning, wxID_YES),
                ExpectMessageBox(Text(IDS_TM_IN_USE), kWarning));
  EXPECT_EQ(1, other_.EntryCount());
  EXPECT_TRUE(wxFileName::FileExists(tm_));
}

// The second program names the TM and can still read it: queries and
// exports work, changes are disabled, and the title and status bar say
// why; what the other program adds shows at the next query.
TEST_F(TmInUseTest, ATmAnotherProgramWritesToOpensReadOnlyIfWanted) {
  OpenWhileInUse(wxID_YES);
  EXPECT_EQ("Tarvenna - busy.vrx (read-only)", Frame()->GetTitle());
  EXPECT_EQ(wxString::FromUTF8("EN-US \u2192 FR-FR, windows-1252, read-only"),
            Frame()->GetStatusBar()->GetStatusText(4));
  for (int command : {ID_FILE_ADD_ENTRY, ID_FILE_IMPORT_ENTRIES, ID_CLEANUP_DUPLICATES}) {
    EXPECT_FALSE(IsMenuItemEnabled(command)) << command;
  }
  for (int command : {ID_FILE_EXPORT_TMX, ID_FILE_EXPORT_OPENTAG, ID_EDIT_FIND}) {
    EXPECT_TRUE(IsMenuItemEnabled(command)) << command;
  }
  RunQuery("Open the file");
  EXPECT_EQ(std::vector<wxString>{"100%\tOpen the file"}, Lines());

  ASSERT_EQ(other_.AddEntry("Open the file again", "Rouvrir le fichier", "", "", 0, 0, 0, 0),
            AddOutcome::kAdded);
  ASSERT_TRUE(other_.SaveIndex());
  RunQuery("Open the file");
  EXPECT_EQ(2u, Lines().size());
  EXPECT_EQ("2 Entries", Label(IDC_ENTRY_COUNT));
  EXPECT_EQ("Tarvenna - busy.vrx (read-only)", Frame()->GetTitle());
}

}  // namespace
