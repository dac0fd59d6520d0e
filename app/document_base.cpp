/*
 * Keeps the open TM's path and title, and announces changes through the two document events. Each
 * view adds itself to the document's list when made and removes itself when destroyed. A document
 * destroyed first nulls every view's pointer. The three broadcast methods call every listed view
 * in the order the views joined.
 */
#include "app/document_base.h"

#include <algorithm>

#include <wx/filename.h>

#include "shared_tm/shared_tm_address.h"


wxDEFINE_EVENT(EVT_DOCUMENT_TITLE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_DOCUMENT_PATH_SET, wxCommandEvent);

CDocumentBase::CDocumentBase() = default;

CDocumentBase::~CDocumentBase() {
  // A view that outlives its document sees a null pointer, so its destructor skips the list it can
  // no longer reach.
  for (CViewBase* view : views_) view->document_ = nullptr;
}

CViewBase::CViewBase(CDocumentBase* document) : document_(document) {
  if (document_) document_->views_.push_back(this);
}

CViewBase::~CViewBase() {
  if (!document_) return;
  auto& views = document_->views_;
  views.erase(std::remove(views.begin(), views.end(), this), views.end());
}

void CDocumentBase::SetTitle(const wxString& title) {
  title_ = title;
  wxCommandEvent changed(EVT_DOCUMENT_TITLE_CHANGED);
  changed.SetString(title_);
  ProcessEvent(changed);
}

void CDocumentBase::SetPathName(const wxString& path, bool add_to_recent) {
  // A shared TM's address is no file name: kept as given, and shown and
  // listed without any password in it.
  const bool shared = IsSharedTmAddress(path.utf8_string());
  wxString shown;
  if (shared) {
    path_name_ = path;
    shown = wxString::FromUTF8(DisplayAddress(path.utf8_string()));
    SetTitle(shown);
  } else {
    wxFileName full(path);
    // A relative path is completed against the current folder, so "tm.db" becomes a full path; the
    // title takes the file's name alone.
    full.MakeAbsolute();
    path_name_ = shown = full.GetFullPath();
    SetTitle(full.GetFullName());
  }
  if (add_to_recent) {
    wxCommandEvent set(EVT_DOCUMENT_PATH_SET);
    // The recent-file entry gets the shown form, which is the full path or the shared address as
    // displayed.
    set.SetString(shown);
    ProcessEvent(set);
  }
}

void CDocumentBase::ClearPathName() { path_name_.clear(); }

void CDocumentBase::UpdateAllViews() {
  for (CViewBase* view : views_) view->OnUpdate();
}

void CDocumentBase::CountChangedInAllViews() {
  for (CViewBase* view : views_) view->OnCountChanged();
}

void CDocumentBase::InitialUpdateAllViews() {
  for (CViewBase* view : views_) view->OnInitialUpdate();
}
