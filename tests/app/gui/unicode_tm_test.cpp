// UTF-8 TMs in the program: New offers the encoding and remembers the
// choice; in such a TM the Add dialog takes text of every script, and the
// query, the result list and the panes show it, right-to-left included,
// with a glyph for every character.

#include <wx/choice.h>
#include <wx/filename.h>

#include "app/add_entry_dlg.h"
#include "app/new_tm_dlg.h"
#include "res/resource_ids.h"
#include "tests/app/gui/tm_window_fixture.h"

#ifndef TARVENNA_SCREENSHOT_DIR
#define TARVENNA_SCREENSHOT_DIR "screenshots"
#endif

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

struct Sentence {
  const char* language;
  const char* source;
  const char* target;
};

const Sentence kSentences[] = {
    {"Polish", "Zażółć gęślą jaźń", "Feel the yellow goose"},
    {"Russian", "Открыть файл", "Open the file"},
    {"Greek", "Άνοιγμα αρχείου", "Open a file"},
    {"Arabic", "افتح الملف الآن", "Open the file now"},
    {"Hebrew", "פתח את הקובץ", "Open the file"},
    {"Japanese", "ファイルを開く", "Open the file"},
    {"Chinese", "打开文件", "Open the file"},
    {"Thai", "เปิดไฟล์", "Open the file"},
    {"Hindi", "फ़ाइल खोलें", "Open the file"},
};

class UnicodeTmTest : public TmWindowTest {
 protected:
  wxChoice* EncodingList(CNewTmDlg* dialog) {
    return dynamic_cast<wxChoice*>(dialog->FindWindow(IDC_ENCODING));
  }

  // New, as the user answers the dialog: the encoding picked from the list.
  void NewTm(const wxString& path, const wxString& encoding, wxString* shownFirst) {
    wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), ExpectDialog<CNewTmDlg>([=](CNewTmDlg* d) {
                    d->TransferDataToWindow();  // as opening the dialog does
                    *shownFirst = EncodingList(d)->GetStringSelection();
                    EncodingList(d)->SetStringSelection(encoding);
                    dynamic_cast<wxTextCtrl*>(d->FindWindow(IDC_TM_PATH))->ChangeValue(path);
                    return d->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
                  }));
  }

  // Add, with the texts typed into the dialog's fields.
  void AddTyped(const wxString& source, const wxString& target) {
    wxTEST_DIALOG(ChooseCommand(ID_FILE_ADD_ENTRY),
                  ExpectDialog<CAddEntryDlg>([=](CAddEntryDlg* d) {
                    d->TransferDataToWindow();
                    dynamic_cast<wxTextCtrl*>(d->FindWindow(IDC_SOURCE))->ChangeValue(source);
                    dynamic_cast<wxTextCtrl*>(d->FindWindow(IDC_TARGET))->ChangeValue(target);
                    return d->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
                  }));
  }
};

TEST_F(UnicodeTmTest, NewOffersUtf8AndRemembersTheChoice) {
  Start();
  wxString shown;
  NewTm(TempPath("first.vrx"), "UTF-8", &shown);
  EXPECT_EQ("windows-1252", shown) << "the encoding of every TM before";
  EXPECT_EQ("UTF-8", Doc()->GetTm()->Info().encoding);

  NewTm(TempPath("second.vrx"), "windows-1252", &shown);
  EXPECT_EQ("UTF-8", shown) << "the last choice comes back";
  EXPECT_EQ("windows-1252", Doc()->GetTm()->Info().encoding);
  NewTm(TempPath("third.vrx"), "windows-1252", &shown);
  EXPECT_EQ("windows-1252", shown);
}

// The header holds the locales as windows-1252 bytes, as typed.
// A locale is stored as typed, as long as the language tag it is.
TEST_F(UnicodeTmTest, ALocaleIsStoredAsTyped) {
  Start();
  wxTEST_DIALOG(ChooseCommand(ID_FILE_NEW), ExpectDialog<CNewTmDlg>([=](CNewTmDlg* d) {
                  d->TransferDataToWindow();
                  dynamic_cast<wxTextCtrl*>(d->FindWindow(IDC_SOURCE_LOCALE))
                      ->ChangeValue("SR-LATN-RS");
                  dynamic_cast<wxTextCtrl*>(d->FindWindow(IDC_TM_PATH))
                      ->ChangeValue(TempPath("locale.vrx"));
                  return d->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
                }));
  EXPECT_EQ("SR-LATN-RS", Doc()->GetTm()->Info().sourceLocale);
}

TEST_F(UnicodeTmTest, EveryScriptIsTakenShownAndFound) {
  Start();
  wxString shown;
  NewTm(TempPath("every.vrx"), "UTF-8", &shown);
  for (const Sentence& s : kSentences) AddTyped(U(s.source), U(s.target));
  EXPECT_EQ(wxString::Format("%d Entries", static_cast<int>(std::size(kSentences))),
            Label(IDC_ENTRY_COUNT));

  for (const Sentence& s : kSentences) {
    SCOPED_TRACE(s.language);
    RunQuery(U(s.source));
    ASSERT_EQ(std::vector<wxString>{"100%\t" + U(s.source)}, Lines());
    EXPECT_EQ(U(s.source), Edit(IDC_SOURCE)->GetValue());
    EXPECT_EQ(U(s.target), Edit(IDC_TARGET)->GetValue());
    EXPECT_EQ(0, MissingGlyphs(Edit(IDC_SOURCE), U(s.source)));
  }
  // A character no font draws is counted as missing: the count above means
  // something.
  EXPECT_GT(MissingGlyphs(Edit(IDC_SOURCE), U("\xF4\x8F\xBF\xBD")), 0);

  // The first hit shows in the panes. The key pane shows the words as the
  // TM compares them: folded, and
  // divided by a dictionary where the script has no spaces.
  RunQuery(U("ファイルを開く"));
  EXPECT_EQ(U("ファイル を 開く "), Edit(IDC_SOURCE_KEY)->GetValue());

  // Letter case alone marks a match down by one point, in any script.
  RunQuery(U("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
  EXPECT_EQ(std::vector<wxString>{"99%\t" + U("Zażółć gęślą jaźń")}, Lines());
  RunQuery(U("ОТКРЫТЬ ФАЙЛ"));
  EXPECT_EQ(std::vector<wxString>{"99%\t" + U("Открыть файл")}, Lines());

  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  RunQuery(U("افتح الملف"), "50");
  EXPECT_TRUE(SaveScreenshot(Frame(), TARVENNA_SCREENSHOT_DIR "/main_window_utf8_tm.png"));
}

// A windows-1252 TM goes on refusing what it cannot hold, naming it.
TEST_F(UnicodeTmTest, AWindows1252TmStillRefusesOtherScripts) {
  Start(MakeTm("western.vrx", {}));
  wxTEST_DIALOG(ChooseCommand(ID_FILE_ADD_ENTRY),
                ExpectDialog<CAddEntryDlg>([](CAddEntryDlg* d) {
                  d->TransferDataToWindow();
                  dynamic_cast<wxTextCtrl*>(d->FindWindow(IDC_SOURCE))
                      ->ChangeValue(U("Открыть"));
                  wxTEST_DIALOG(EXPECT_FALSE(d->TransferDataFromWindow()),
                                ExpectMessageBox(U("A windows-1252 TM cannot hold these "
                                                   "characters: О т к р ы ь\nNothing was "
                                                   "stored. Replace them, or keep such texts "
                                                   "in a TM of another encoding."),
                                                 wxICON_WARNING));
                  return wxID_CANCEL;
                }));
  EXPECT_EQ("0 Entry", Label(IDC_ENTRY_COUNT));
}

}  // namespace
