#include "app/new_tm_dlg.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/platform/resource_strings.h"
#include "app/platform/tm_text.h"
#include "engine/tm_format.h"
#include "interchange/language_tag.h"
#include "res/failure_texts.h"
#include "res/resource_ids.h"

namespace {

// Longer than any locale a TM keeps (the header's room for two tags).
constexpr int kMaxLocaleChars = 35;
const char kHeaderEncoding[] = "windows-1252";
// The items of the encoding list.
constexpr int kWindows1252Choice = 0;
constexpr int kUtf8Choice = 1;
constexpr int kMaxPathChars = 255;
const char kTmExtension[] = "vrx";

}  // namespace

CNewTmDlg::CNewTmDlg(wxWindow* parent)
    : CTemplateDialog(parent, IDD_NEW_TM), m_tmPath(DefaultTmPath()) {
  for (int id : {IDC_SOURCE_LOCALE, IDC_TARGET_LOCALE}) {
    Bind(wxEVT_TEXT, &CNewTmDlg::OnLocaleChanged, this, id);
  }
  Bind(wxEVT_BUTTON, &CNewTmDlg::OnBrowse, this, IDC_BROWSE);
  Bind(wxEVT_INIT_DIALOG, &CNewTmDlg::OnInitDialog, this);
}

// The first field opens selected, as a dialog's first field does: what the
// user types replaces the locale proposed.
void CNewTmDlg::OnInitDialog(wxInitDialogEvent& event) {
  wxDialog::OnInitDialog(event);  // the fields get their values first
  if (auto* first = dynamic_cast<wxTextCtrl*>(FindWindow(IDC_SOURCE_LOCALE))) {
    first->SetFocus();
    first->SelectAll();
  }
}

wxString CNewTmDlg::DefaultTmPath() {
  // The root folder is not the user's to write in (on Windows neither, since
  // Vista): the user's documents are, or on POSIX the home folder.
#ifdef _WIN32
  return wxFileName(wxStandardPaths::Get().GetDocumentsDir(), "Untitled.vrx").GetFullPath();
#else
  return wxFileName(wxGetHomeDir(), "Untitled.vrx").GetFullPath();
#endif
}

void CNewTmDlg::DoDataExchange(CDataExchange& dx) {
  // The header's fields are windows-1252 whatever the texts are in.
  const TmText header(kHeaderEncoding);
  // Each locale is a language tag (BCP 47), which every TMX reader takes;
  // an empty one or any other text would make TMX documents no tool reads.
  dx.Text(IDC_SOURCE_LOCALE, m_sourceLocale, header);
  dx.MaxChars(m_sourceLocale, kMaxLocaleChars);
  dx.Check(IsWellFormedLanguageTag(m_sourceLocale),
           wxString::FromUTF8(LocaleNotATagText(m_sourceLocale)));
  dx.Text(IDC_TARGET_LOCALE, m_targetLocale, header);
  dx.MaxChars(m_targetLocale, kMaxLocaleChars);
  dx.Check(IsWellFormedLanguageTag(m_targetLocale),
           wxString::FromUTF8(LocaleNotATagText(m_targetLocale)));
  int encoding = IsUtf8EncodingName(m_encoding) ? kUtf8Choice : kWindows1252Choice;
  dx.Choice(IDC_ENCODING, encoding);
  m_encoding = encoding == kUtf8Choice ? kUtf8EncodingName : kHeaderEncoding;
  dx.Check(HeaderHoldsWhole(m_sourceLocale, m_targetLocale, m_encoding),
           wxString::FromUTF8(LocalesTooLongText(m_sourceLocale, m_targetLocale, m_encoding)));
  dx.Text(IDC_TM_PATH, m_tmPath);
  dx.MaxChars(m_tmPath, kMaxPathChars);
}

// Locale codes are upper case, whatever the keyboard gives, typed or
// pasted. (wxTextEntry::ForceUpper would do this, but wxGTK 3.2.2 puts each
// typed letter before the previous ones: "en" comes out "NE".)
void CNewTmDlg::OnLocaleChanged(wxCommandEvent& event) {
  auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
  if (!edit) return;
  const wxString text = edit->GetValue();
  const wxString upper = text.Upper();
  if (upper == text) return;
  long from = 0;
  long to = 0;
  edit->GetSelection(&from, &to);
  edit->ChangeValue(upper);  // sends no event, so no loop
  edit->SetSelection(from, to);
}

void CNewTmDlg::OnBrowse(wxCommandEvent&) {
  // The file may be new or may exist: the user names the TM to create. GTK's
  // open dialog only takes existing files, so there the save dialog, which
  // takes both, asks for it.
#ifdef __WXGTK__
  const long style = wxFD_SAVE;
#else
  const long style = wxFD_OPEN;
#endif
  wxFileDialog browse(this, LoadResourceString(IDS_BROWSE_TM_TITLE),
                      wxEmptyString, wxEmptyString,
                      FileDialogWildcard(IDS_TM_FILTER), style);
  if (browse.ShowModal() != wxID_OK || browse.GetPath().empty()) return;

  wxFileName chosen(browse.GetPath());
  if (!chosen.HasExt()) chosen.SetExt(kTmExtension);
  auto* path = dynamic_cast<wxTextCtrl*>(FindWindow(IDC_TM_PATH));
  if (!path) return;
  path->ChangeValue(chosen.GetFullPath());
  path->SetFocus();
  path->SelectAll();
}
