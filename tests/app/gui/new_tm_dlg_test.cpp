// The New TM dialog, driven as the user drives it.

#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/new_tm_dlg.h"
#include "res/resource_ids.h"
#include "tests/app/gui/gui_test_support.h"
#include "tests/app/gui/program_fixture.h"

namespace {

// Runs CNewTmDlg modally through RunModalDriven, whose callback acts on the live dialog as a user
// would (typing, selecting, clicking OK, Cancel or Browse) before it closes. The outcome is read
// both from the controls while the dialog is open and from its m_ members after it returns. Each
// case is meant to be run in a fresh dialog. The cases cover the proposed values, upper-casing of
// locales, refusal of input that is not a language tag, Browse handling of the path, the path
// length limit, and Cancel.
class NewTmDlgTest : public StartedProgramTest {
 protected:
  // Finds a child by its resource id and casts it to wxTextCtrl so its text can be read or set.
  static wxTextCtrl* Edit(wxDialog& dialog, int id) {
    return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
  }
};

TEST_F(NewTmDlgTest, ProposesEnUsToFrFrAndAnUntitledTmInTheHomeFolder) {
  CNewTmDlg dialog;
  wxString source, target, path;
  // The fields are read while the dialog is open, before OK closes it and copies them into the
  // members.
  const int result = RunModalDriven(dialog, [&] {
    source = Edit(dialog, IDC_SOURCE_LOCALE)->GetValue();
    target = Edit(dialog, IDC_TARGET_LOCALE)->GetValue();
    path = Edit(dialog, IDC_TM_PATH)->GetValue();
    ClickButton(&dialog, wxID_OK);
  });
  EXPECT_EQ(wxID_OK, result);
  EXPECT_EQ("New TM", dialog.GetTitle());
  EXPECT_EQ("EN-US", source);
  EXPECT_EQ("FR-FR", target);
  EXPECT_EQ(wxFileName(wxGetHomeDir(), "Untitled.vrx").GetFullPath(), path);
  EXPECT_EQ("EN-US", dialog.m_sourceLocale);
  EXPECT_EQ("FR-FR", dialog.m_targetLocale);
  EXPECT_EQ(path, dialog.m_tmPath);
}

// The dialog opens with the first field's text selected: typing replaces
// the proposed locale rather than adding to it.
TEST_F(NewTmDlgTest, TypingAtOnceReplacesTheFirstField) {
  CNewTmDlg dialog;
  RunModalDriven(dialog, [&] {
    // The keys go to whatever has focus at once, so lower-case "de-de" must replace the first
    // field's text and show as "DE-DE".
    TypeKeys(&dialog, "de-de");
    EXPECT_EQ("DE-DE", Edit(dialog, IDC_SOURCE_LOCALE)->GetValue());
    EXPECT_EQ(IDC_SOURCE_LOCALE, FocusedId());
  });
}

TEST_F(NewTmDlgTest, LocalesAreLanguageTagsTypedInUpperCase) {
  CNewTmDlg dialog;
  const int result = RunModalDriven(dialog, [&] {
    wxTextCtrl* source = Edit(dialog, IDC_SOURCE_LOCALE);
    // Selecting all first makes the typed tag replace the proposed one instead of being inserted
    // into it.
    source->SetFocus();
    source->SelectAll();
    TypeKeys(&dialog, "en-gb");
    EXPECT_EQ("EN-GB", source->GetValue());

    wxTextCtrl* target = Edit(dialog, IDC_TARGET_LOCALE);
    target->SetFocus();
    target->SelectAll();
    TypeKeys(&dialog, "zh-hant-tw");
    EXPECT_EQ("ZH-HANT-TW", target->GetValue());
    ClickButton(&dialog, wxID_OK);
  });
  EXPECT_EQ(wxID_OK, result);
  EXPECT_EQ("EN-GB", dialog.m_sourceLocale);
  EXPECT_EQ("ZH-HANT-TW", dialog.m_targetLocale);
}

// A locale that is no language tag, an empty one included, would make TMX
// documents no tool reads: the dialog says so and stays open on it.
TEST_F(NewTmDlgTest, WhatIsNoLanguageTagIsRefused) {
  // Each case uses a new dialog. The expected warning is the case's message followed by a fixed
  // hint. OK never closes the dialog here, so RunModalDriven reports wxID_CANCEL.
  const struct {
    int field;
    wxString typed;
    const char* message;
  } cases[] = {
      {IDC_SOURCE_LOCALE, "", "'' is not a language tag."},
      {IDC_TARGET_LOCALE, "FR CA", "'FR CA' is not a language tag."},
      {IDC_TARGET_LOCALE, wxString::FromUTF8("\xC3\x89S-\xC3\x85X"),
       "'\xC3\x89S-\xC3\x85X' is not a language tag."},
  };
  for (const auto& c : cases) {
    CNewTmDlg dialog;
    const int result = RunModalDriven(dialog, [&] {
      // ChangeValue sets the text without sending a text event.
      Edit(dialog, c.field)->ChangeValue(c.typed);
      wxTEST_DIALOG(ClickButton(&dialog, wxID_OK),
                    ExpectMessageBox(wxString::FromUTF8(c.message) +
                                         "\nPlease enter a locale such as EN-US, FR, "
                                         "PT-BR, ES-419, ZH-HANS or SR-LATN-RS.",
                                     wxICON_WARNING, wxID_OK, &dialog));
      EXPECT_TRUE(dialog.IsShown()) << "the dialog stays open";
      EXPECT_EQ(c.field, FocusedId());
    });
    EXPECT_EQ(wxID_CANCEL, result);
  }
}

TEST_F(NewTmDlgTest, BrowsingReplacesThePathAddsTheExtensionAndFocusesIt) {
  // The file dialog is answered without being shown, and GTK's then only
  // reports files that exist.
  const wxString chosen = wxFileName(temp_dir_, "software").GetFullPath();
  WriteFile(chosen.ToStdString(), "");
  CNewTmDlg dialog;
  RunModalDriven(dialog, [&] {
    Edit(dialog, IDC_SOURCE_LOCALE)->SetFocus();
    wxTEST_DIALOG(ClickButton(&dialog, IDC_BROWSE),
                  ExpectFileDialog("Create/Open TM",
                                   "Tarvenna TM Files (*.vrx)|*.vrx|"
                                   "All Files (*.*)|*",
                                   wxFD_SAVE, chosen));
    wxTextCtrl* path = Edit(dialog, IDC_TM_PATH);
    // A chosen name with no extension gets ".vrx" added. The whole path is then selected, from 0
    // to the last position, with the focus moved to the path field.
    EXPECT_EQ(chosen + ".vrx", path->GetValue());
    EXPECT_EQ(IDC_TM_PATH, FocusedId());
    long from = 0, to = 0;
    path->GetSelection(&from, &to);
    EXPECT_EQ(0, from);
    EXPECT_EQ(path->GetLastPosition(), to);
  });
}

TEST_F(NewTmDlgTest, BrowsingKeepsAnExtensionTheUserTyped) {
  const wxString chosen = wxFileName(temp_dir_, "ui.tm").GetFullPath();
  WriteFile(chosen.ToStdString(), "");
  CNewTmDlg dialog;
  RunModalDriven(dialog, [&] {
    wxTEST_DIALOG(ClickButton(&dialog, IDC_BROWSE),
                  ExpectFileDialog("Create/Open TM",
                                   "Tarvenna TM Files (*.vrx)|*.vrx|"
                                   "All Files (*.*)|*",
                                   wxFD_SAVE, chosen));
    // "ui.tm" already has an extension, so the path is kept exactly as chosen.
    EXPECT_EQ(chosen, Edit(dialog, IDC_TM_PATH)->GetValue());
  });
}

TEST_F(NewTmDlgTest, CancellingTheFileDialogLeavesThePathAsItWas) {
  CNewTmDlg dialog;
  RunModalDriven(dialog, [&] {
    Edit(dialog, IDC_TM_PATH)->ChangeValue("/srv/tms/kept.vrx");
    // Answering the file dialog with an empty path stands for Cancel, which must leave the typed
    // path untouched.
    wxTEST_DIALOG(ClickButton(&dialog, IDC_BROWSE),
                  ExpectFileDialog("Create/Open TM",
                                   "Tarvenna TM Files (*.vrx)|*.vrx|"
                                   "All Files (*.*)|*",
                                   wxFD_SAVE, wxString()));
    EXPECT_EQ("/srv/tms/kept.vrx", Edit(dialog, IDC_TM_PATH)->GetValue());
  });
}

TEST_F(NewTmDlgTest, ThePathTakesAtMost255Characters) {
  CNewTmDlg dialog;
  RunModalDriven(dialog, [&] {
    wxTextCtrl* path = Edit(dialog, IDC_TM_PATH);
    // The field starts at 254 characters, so of the three typed keys only "x" fits, giving 255.
    path->ChangeValue("/" + wxString('a', 253));
    path->SetFocus();
    path->SetInsertionPointEnd();
    TypeKeys(&dialog, "xyz");
    EXPECT_EQ("/" + wxString('a', 253) + "x", path->GetValue());
    ClickButton(&dialog, wxID_OK);
  });
  EXPECT_EQ(255u, dialog.m_tmPath.length());
}

TEST_F(NewTmDlgTest, CancelKeepsTheProposals) {
  CNewTmDlg dialog;
  const int result = RunModalDriven(dialog, [&] {
    Edit(dialog, IDC_SOURCE_LOCALE)->ChangeValue("DE-DE");
    ClickButton(&dialog, wxID_CANCEL);
  });
  // Cancel must not copy the edited field, so m_sourceLocale keeps the proposed "EN-US".
  EXPECT_EQ(wxID_CANCEL, result);
  EXPECT_EQ("EN-US", dialog.m_sourceLocale);
}

}  // namespace
