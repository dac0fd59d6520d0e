// Correcting the TM from the program: Delete and Edit on a hit, with their
// question and dialog; Undo and Redo; the Find window's pages, its edits
// and deletions; Replace with its preview; the clean-ups, their preview,
// and a cancelled one.

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>

#include "app/add_entry_dlg.h"
#include "app/change_preview_dlg.h"
#include "app/entry_table.h"
#include "app/find_window.h"
#include "app/platform/cancellable_progress.h"
#include "app/platform/resource_strings.h"
#include "app/replace_dlg.h"
#include "app/result_list.h"
#include "engine/file_tm.h"
#include "maintenance/untranslated.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"
#include "tests/app/gui/tm_window_fixture.h"

#ifndef TARVENNA_SCREENSHOT_DIR
#define TARVENNA_SCREENSHOT_DIR "screenshots"
#endif

namespace {

wxString Text(int id) { return LoadResourceString(id); }

wxString DeleteQuestion(const wxString& source, const wxString& target) {
  return wxString::Format(Text(IDS_CONFIRM_DELETE), source, target);
}

class CorrectingTest : public TmWindowTest {
 protected:
  void SetUp() override {
    TmWindowTest::SetUp();
    path_ = MakeTm("correct.vrx", {{"Open the file", "Ouvrir le fichier"},
                                   {"Save the file", "Enregistrer le fichier"},
                                   {"Close the window", "Fermer la fen\xEAtre"},
                                   {"Print", ""},
                                   {"Copy", "Copy"}});
    Start(path_);
  }

  // The TM's entries as the next program to open it reads them.
  Entries Saved() const {
    FileTm tm;
    TmOpenOptions options;
    EXPECT_EQ(tm.Open(path_, options), OpenResult::kOpened);
    Entries entries;
    for (auto it = tm.NewIterator(); it->Valid(); it->Next()) {
      entries.emplace_back(it->entry().source, it->entry().target);
    }
    return entries;
  }

  CFindWindow* OpenFind() {
    ChooseCommand(ID_EDIT_FIND);
    auto* window = dynamic_cast<CFindWindow*>(Doc()->ShowFindWindow());
    EXPECT_NE(window, nullptr);
    return window;
  }

  static wxTextCtrl* Field(CFindWindow* window, int id) {
    return dynamic_cast<wxTextCtrl*>(window->FindWindow(id));
  }

  static wxString PageText(CFindWindow* window) {
    return dynamic_cast<wxStaticText*>(window->FindWindow(IDC_FIND_PAGE))->GetLabel();
  }

  static std::vector<wxString> Column(CEntryTable* table, size_t column) {
    std::vector<wxString> texts;
    for (const auto& row : table->rows()) texts.push_back(row[column]);
    return texts;
  }

  // The target of the entry with `source`, as saved.
  std::string TargetOf(const std::string& source) const {
    for (const auto& [s, target] : Saved()) {
      if (s == source) return target;
    }
    return "(none)";
  }

  std::string path_;
};

TEST_F(CorrectingTest, DeleteAsksFirstAndUndoBringsTheEntryBack) {
  RunQuery("Save the file");
  ASSERT_EQ(Lines().front(), "100%\tSave the file");
  CResultList* list = View()->GetResultList();
  // No: nothing happens.
  wxTEST_DIALOG(PressKey(list, WXK_DELETE),
                ExpectMessageBox(DeleteQuestion("Save the file", "Enregistrer le fichier"),
                                 wxICON_QUESTION, wxID_NO));
  EXPECT_EQ(Saved().size(), 5u);
  wxTEST_DIALOG(PressKey(list, WXK_DELETE),
                ExpectMessageBox(DeleteQuestion("Save the file", "Enregistrer le fichier"),
                                 wxICON_QUESTION, wxID_YES));
  EXPECT_EQ("4 Entries", Label(IDC_ENTRY_COUNT));
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Saved().size(), 4u) << "deleted and saved at once";

  EXPECT_TRUE(IsMenuItemEnabled(ID_EDIT_UNDO));
  ChooseCommand(ID_EDIT_UNDO);
  EXPECT_EQ("5 Entries", Label(IDC_ENTRY_COUNT));
  EXPECT_EQ(Saved().back(), std::make_pair(std::string("Save the file"),
                                           std::string("Enregistrer le fichier")));
  ChooseCommand(ID_EDIT_REDO);
  EXPECT_EQ(Saved().size(), 4u);
}

TEST_F(CorrectingTest, EditShowsTheAddDialogFilledAndTitledForEditing) {
  RunQuery("Open the file");
  wxTEST_DIALOG(ChooseCommand(ID_EDIT_ENTRY), ExpectDialog<CAddEntryDlg>([](CAddEntryDlg* dialog) {
                  EXPECT_EQ(dialog->GetTitle(), Text(IDS_EDIT_ENTRY_TITLE));
                  EXPECT_EQ(dialog->m_source, "Open the file");
                  EXPECT_EQ(dialog->m_target, "Ouvrir le fichier");
                  dialog->m_target = "Ouvre le fichier";
                  return wxID_OK;
                }));
  EXPECT_EQ("Ouvre le fichier", Edit(IDC_TARGET)->GetValue());
  EXPECT_EQ(Saved().back().second, "Ouvre le fichier");

  // An edit that would duplicate another entry is refused and says so.
  wxTEST_DIALOG(ChooseCommand(ID_EDIT_ENTRY),
                ExpectDialog<CAddEntryDlg>([](CAddEntryDlg* dialog) {
                  dialog->m_source = "Save the file";
                  dialog->m_target = "Enregistrer le fichier";
                  return wxID_OK;
                }),
                ExpectMessageBox(Text(IDS_EDIT_DUPLICATE), wxICON_WARNING));

  ChooseCommand(ID_EDIT_UNDO);
  RunQuery("Open the file");
  EXPECT_EQ("Ouvrir le fichier", Edit(IDC_TARGET)->GetValue());
}

// Undo while typing in a field is the field's: it never takes back a
// change of the TM, which the hit list's Undo does.
TEST_F(CorrectingTest, UndoInATextFieldLeavesTheTmAlone) {
  RunQuery("Copy");
  wxTEST_DIALOG(PressKey(View()->GetResultList(), WXK_DELETE),
                ExpectMessageBox(DeleteQuestion("Copy", "Copy"), wxICON_QUESTION, wxID_YES));
  wxTextCtrl* query = Edit(IDC_QUERY_TEXT);
  query->SetFocus();
  PumpEvents();
  TypeKeys(query, "abc");
  ChooseCommand(ID_EDIT_UNDO);
  EXPECT_EQ("4 Entries", Label(IDC_ENTRY_COUNT)) << "the deletion stays";
  View()->GetResultList()->SetFocus();
  PumpEvents();
  ChooseCommand(ID_EDIT_UNDO);
  EXPECT_EQ("5 Entries", Label(IDC_ENTRY_COUNT));
}

TEST_F(CorrectingTest, AConcordanceOfTheTargets) {
  RunQuery("fichier", "50", true);
  EXPECT_TRUE(Lines().empty()) << "no source holds it";
  dynamic_cast<wxCheckBox*>(View()->FindWindow(IDC_IN_TARGETS))->SetValue(true);
  ClickButton(View(), IDC_QUERY);
  EXPECT_EQ(Lines(), (std::vector<wxString>{"98%\tSave the file", "98%\tOpen the file"}));
}

TEST_F(CorrectingTest, TheFindWindowListsPagesAndCorrectsWhatItFinds) {
  StopProgram();
  Entries many;
  for (int i = 0; i < 250; ++i) {
    many.emplace_back("Entry " + std::string(1, 'a' + i % 26) + std::string(1 + i / 26, 'z'),
                      i % 2 ? "Cible paire" : "Cible");
  }
  path_ = MakeTm("many.vrx", many);
  Start(path_);
  CFindWindow* find = OpenFind();
  Field(find, IDC_FIND_TARGET)->SetValue("CIBLE");
  ClickButton(find, IDC_FIND_GO);
  EXPECT_EQ(PageText(find), "Entries 1 to 100; more follow");
  EXPECT_EQ(find->table()->GetItemCount(), 100);
  ClickButton(find, IDC_FIND_NEXT);
  ClickButton(find, IDC_FIND_NEXT);
  EXPECT_EQ(PageText(find), "Entries 201 to 250");
  EXPECT_EQ(Column(find->table(), 0).front(), many[200].first);
  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(SaveScreenshot(find, TARVENNA_SCREENSHOT_DIR "/find_window.png"));

  // Delete from the window: asked, then the page lists the rest.
  wxTEST_DIALOG(ClickButton(find, IDC_FIND_DELETE),
                ExpectMessageBox(DeleteQuestion(many[200].first, many[200].second),
                                 wxICON_QUESTION, wxID_YES, find));
  EXPECT_EQ(PageText(find), "Entries 201 to 249");
  EXPECT_EQ(Column(find->table(), 0).front(), many[201].first);

  // Edit from the window.
  wxTEST_DIALOG(ClickButton(find, IDC_FIND_EDIT), ExpectDialog<CAddEntryDlg>([](CAddEntryDlg* d) {
                  d->m_target = "Autre";
                  return wxID_OK;
                }));
  Field(find, IDC_FIND_TARGET)->SetValue("autre");
  ClickButton(find, IDC_FIND_GO);
  EXPECT_EQ(Column(find->table(), 0), std::vector<wxString>{many[201].first});
  EXPECT_EQ(PageText(find), "Entries 1 to 1");
  find->Close();
}

TEST_F(CorrectingTest, ReplaceShowsEveryChangeFirst) {
  CFindWindow* find = OpenFind();
  auto replace = ExpectDialog<CReplaceDlg>([](CReplaceDlg* dialog) {
    dialog->m_find = "fichier";
    dialog->m_replacement = "document";
    return wxID_OK;
  });
  // Cancelled at the preview: nothing changes.
  wxTEST_DIALOG(ClickButton(find, IDC_FIND_REPLACE), replace,
                ExpectDialog<CChangePreviewDlg>([](CChangePreviewDlg* preview) {
                  EXPECT_EQ(preview->table()->GetItemCount(), 2);
                  return wxID_CANCEL;
                }));
  EXPECT_EQ(TargetOf("Open the file"), "Ouvrir le fichier");

  wxTEST_DIALOG(ClickButton(find, IDC_FIND_REPLACE), replace,
                ExpectDialog<CChangePreviewDlg>([](CChangePreviewDlg* preview) {
                  const auto& rows = preview->table()->rows();
                  EXPECT_EQ(rows.at(0), (std::vector<wxString>{
                                            Text(IDS_ACTION_CHANGE), "Open the file",
                                            "Ouvrir le fichier", "Open the file",
                                            "Ouvrir le document"}));
                  return wxID_OK;
                }),
                ExpectMessageBox("Entries changed: 2.\n\n" +
                                     wxString::Format(Text(IDS_CLEANUP_DONE_TITLE),
                                                      Text(IDS_COMMAND_REPLACE)),
                                 wxICON_INFORMATION, wxID_OK, find));
  EXPECT_EQ(TargetOf("Open the file"), "Ouvrir le document");
  EXPECT_EQ(TargetOf("Save the file"), "Enregistrer le document");
  ChooseCommand(ID_EDIT_UNDO);
  EXPECT_EQ(TargetOf("Open the file"), "Ouvrir le fichier");
  EXPECT_EQ(TargetOf("Save the file"), "Enregistrer le fichier");
  find->Close();
}

TEST_F(CorrectingTest, CleanUpsShowTheirChangesAndCanBeUndone) {
  wxTEST_DIALOG(ChooseCommand(ID_CLEANUP_UNTRANSLATED),
                ExpectDialog<CChangePreviewDlg>([](CChangePreviewDlg* preview) {
                  EXPECT_EQ(preview->table()->GetItemCount(), 2);
                  return wxID_OK;
                }),
                ExpectMessageBox("Entries deleted: 2.\n\n" +
                                     wxString::Format(Text(IDS_CLEANUP_DONE_TITLE),
                                                      Text(IDS_COMMAND_REMOVE_UNTRANSLATED)),
                                 wxICON_INFORMATION));
  EXPECT_EQ(Saved().size(), 3u);
  EXPECT_EQ("3 Entries", Label(IDC_ENTRY_COUNT));
  ChooseCommand(ID_EDIT_UNDO);
  EXPECT_EQ(Saved().size(), 5u);
  wxTEST_DIALOG(ChooseCommand(ID_CLEANUP_DUPLICATES),
                ExpectMessageBox(Text(IDS_CLEANUP_NOTHING), wxICON_INFORMATION));
  wxTEST_DIALOG(ChooseCommand(ID_CLEANUP_INCONSISTENT),
                ExpectMessageBox(Text(IDS_INCONSISTENT_NONE), wxICON_INFORMATION));
}

// A long clean-up shows its progress; its Cancel button stops it, and the
// TM is as it was.
TEST_F(CorrectingTest, ALongCleanUpCanBeCancelled) {
  CCancellableProgress::SetDelay(0);
  bool cancelled = false;
  // The clean-up's own progress, with the user pressing Cancel in its
  // window as soon as it shows.
  auto cleanup = [&](TranslationMemory& tm, const CleanupOptions& options) {
    CleanupOptions pressing = options;
    pressing.progress = [&](int64_t done, int64_t total) {
      if (!options.progress(done, total)) return false;
      for (wxWindow* window : wxTopLevelWindows) {
        if (auto* progress = dynamic_cast<wxProgressDialog*>(window)) {
          ClickButton(progress, wxID_CANCEL);
          cancelled = true;
        }
      }
      return options.progress(done, total);
    };
    return RemoveUntranslated(tm, pressing);
  };
  StopProgram();
  Entries many;
  for (int i = 0; i < 3000; ++i) {
    many.emplace_back("Entry " + std::string(1, 'a' + i % 26) + std::string(1 + i / 26, 'z'),
                      i % 2 ? "" : "Cible");
  }
  path_ = MakeTm("long.vrx", many);
  Start(path_);
  wxTEST_DIALOG(Doc()->RunCleanup(cleanup, IDS_COMMAND_REMOVE_UNTRANSLATED, false, Frame()),
                ExpectMessageBox(wxString::FromUTF8(FormatString(IDS_CLEANUP_CANCELLED, {})),
                                 wxICON_INFORMATION));
  CCancellableProgress::SetDelay(CCancellableProgress::kDefaultDelayMs);
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Saved().size(), 3000u);
}

}  // namespace
