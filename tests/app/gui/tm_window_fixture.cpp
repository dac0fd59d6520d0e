/*
 * Supplies the helpers for TM window tests: MakeTm writes a TM file through TmStore before the
 * program starts, and Start launches the program on it. The accessors reach the document, the view
 * and its controls by resource ID. RunQuery fills the query fields and clicks Query, and Lines
 * reads the result list back. NewTmAnswer builds an expectation that fills in a New TM dialog and
 * accepts it.
 */
#include "tests/app/gui/tm_window_fixture.h"

#include <wx/button.h>

#include "app/new_tm_dlg.h"
#include "app/result_list.h"
#include "engine/tm_store.h"
#include "res/resource_ids.h"

std::string TmWindowTest::MakeTm(const std::string& name, const Entries& entries,
                                 const char* encoding) {
  const std::string path = TempPath(name);
  TmStore store;
  // Failures are only recorded with EXPECT, so the path is still returned and the test goes on to
  // show the problem through the window.
  EXPECT_EQ(store.Open(path.c_str(), false, "EN-US", "FR-FR", encoding), OpenResult::kOpened);
  for (const auto& [source, target] : entries) {
    EXPECT_EQ(AddOutcome::kAdded, store.AddEntry(source.c_str(), target.c_str(), "",
                                                 "", -1, -1, -1, -1));
  }
  EXPECT_TRUE(store.SaveIndex());
  return path;
}

void TmWindowTest::Start(const std::string& tm) {
  ASSERT_TRUE(StartProgram(wxString::FromUTF8(tm)));
  ASSERT_NE(nullptr, View());
}

CTarvennaDoc* TmWindowTest::Doc() const {
  return dynamic_cast<CTarvennaDoc*>(App().GetDocument());
}

CTarvennaView* TmWindowTest::View() const {
  // The view is found as the parent of the query text control, so no ID of its own is needed.
  return dynamic_cast<CTarvennaView*>(
      Frame()->FindWindow(IDC_QUERY_TEXT)->GetParent());
}

wxTextCtrl* TmWindowTest::Edit(int id) const {
  return dynamic_cast<wxTextCtrl*>(View()->FindWindow(id));
}

wxString TmWindowTest::Label(int id) const {
  return dynamic_cast<wxStaticText*>(View()->FindWindow(id))->GetLabel();
}

void TmWindowTest::RunQuery(const wxString& text, const wxString& threshold,
                            bool concordance) {
  Edit(IDC_QUERY_TEXT)->ChangeValue(text);
  Edit(IDC_THRESHOLD)->ChangeValue(threshold);
  // ChangeValue sends no change event and clears the modified flag; MarkDirty sets that flag
  // again, as typing would.
  Edit(IDC_THRESHOLD)->MarkDirty();
  dynamic_cast<wxCheckBox*>(View()->FindWindow(IDC_CONCORDANCE))->SetValue(concordance);
  ClickButton(View(), IDC_QUERY);
}

std::vector<wxString> TmWindowTest::Lines() const {
  std::vector<wxString> lines;
  CResultList* list = View()->GetResultList();
  for (size_t i = 0; i < list->GetLineCount(); ++i) lines.push_back(list->GetLineText(i));
  return lines;
}

ExpectDialog<CNewTmDlg> TmWindowTest::NewTmAnswer(const wxString& path,
                                                  const wxString& source,
                                                  const wxString& target) {
  // The strings are captured by value because the lambda runs later, when the dialog is shown;
  // returning wxID_OK closes it as accepted.
  return ExpectDialog<CNewTmDlg>([=](CNewTmDlg* dialog) {
    dialog->m_tmPath = path;
    dialog->m_sourceLocale = source;
    dialog->m_targetLocale = target;
    return wxID_OK;
  });
}
