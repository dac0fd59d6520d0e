/*
 * Runs the pre-translation command as a chain of steps, and each step can end it: choose the
 * input, read it, take the options, choose the output, pre-translate under a progress dialog,
 * write, and report. A cancel in a file dialog or in the options dialog returns with no message. A
 * document that cannot be read or written gets a warning that names the path and the reason. Paths
 * go to the document layer as byte strings.
 */
#include "app/pretranslate_command.h"

#include <memory>
#include <string>

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "app/platform/cancellable_progress.h"
#include "app/platform/message_box.h"
#include "app/platform/resource_strings.h"
#include "app/pretranslate_dlg.h"
#include "documents/document_file.h"
#include "documents/pretranslation.h"
#include "documents/pretranslation_report.h"
#include "engine/translation_memory.h"
#include "res/resource_ids.h"

namespace {

// On Windows the path is passed as UTF-8; elsewhere it is passed in the encoding wx uses for file
// names.
std::string Bytes(const wxString& path) {
#ifdef __WINDOWS__
  return std::string(path.utf8_str());
#else
  return std::string(path.fn_str());
#endif
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Where the filled document goes by default: beside the one it comes
// from, "ui.fr.xlf" becoming "ui.fr-pretranslated.xlf".
wxString SuggestedName(const wxString& input) {
  wxFileName name(input);
  // GetName stops before the last dot only, so the suffix goes in front of the final extension and
  // the earlier dots stay part of the name.
  name.SetName(name.GetName() + "-pretranslated");
  return name.GetFullName();
}

wxString ChosenPath(wxWindow* owner, int title, const wxString& wildcard, long mode,
                    const wxString& folder = wxString(), const wxString& name = wxString()) {
  wxFileDialog dialog(owner, LoadResourceString(title), folder, name, wildcard, mode);
  // An empty path means the user cancelled, and the callers return on it.
  return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

}  // namespace

void PretranslateDocument(TranslationMemory& tm, wxWindow* owner) {
  const wxString wildcard = FileDialogWildcard(IDS_PRETRANSLATE_FILTER);
  const wxString input =
      ChosenPath(owner, IDS_PRETRANSLATE_OPEN_TITLE, wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (input.empty()) return;
  std::string why;
  const std::unique_ptr<TranslatableDocument> document =
      ReadTranslatableDocument(tm.env(), Bytes(input), &why);
  if (!document) {
    AppMessageBox(wxString::Format(LoadResourceString(IDS_PRETRANSLATE_FAILED), input,
                                   wxString::FromUTF8(why)),
                  wxICON_WARNING, owner);
    return;
  }
  // The options dialog starts with a threshold of 75 in its spin field; its fields are read only
  // after OK.
  CPretranslateDlg dialog(owner, 75);
  if (dialog.ShowModal() != wxID_OK) return;
  const wxString output =
      ChosenPath(owner, IDS_PRETRANSLATE_SAVE_TITLE, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                 wxFileName(input).GetPath(), SuggestedName(input));
  if (output.empty()) return;

  PretranslationOptions options;
  options.threshold = dialog.m_threshold;
  options.exactOnly = dialog.m_exactOnly;
  options.overwrite = dialog.m_overwrite;
  options.reviewExact = dialog.m_reviewExact;
  PretranslationReport report;
  {
    CCancellableProgress progress(owner, LoadResourceString(IDS_PRETRANSLATE_TITLE),
                                  LoadResourceString(IDS_PRETRANSLATING));
    // The callback holds a reference to progress, which lives only inside this block, so
    // Pretranslate must run inside the block too.
    options.progress = [&progress](size_t done, size_t all) {
      return progress.Update(static_cast<int64_t>(done), static_cast<int64_t>(all));
    };
    report = Pretranslate(tm, *document, options);
  }
  // A cancelled run returns before WriteTranslatedDocument, so no output file is written.
  if (report.cancelled) {
    AppMessageBox(IDS_PRETRANSLATE_CANCELLED, wxICON_INFORMATION, owner);
    return;
  }
  const Status written = WriteTranslatedDocument(tm.env(), *document, Bytes(input), Bytes(output));
  if (!written.ok()) {
    AppMessageBox(wxString::Format(LoadResourceString(IDS_PRETRANSLATE_NOT_WRITTEN), output,
                                   wxString::FromUTF8(written.message())),
                  wxICON_WARNING, owner);
    return;
  }
  // The report names the input path as UTF-8, together with the document's format.
  AppMessageBox(wxString::FromUTF8(
                    PretranslationReportText(report, Utf8(input), document->FormatName())),
                wxICON_INFORMATION, owner);
}
