#include "app/document_base.h"

#include <algorithm>

#include <wx/filename.h>


wxDEFINE_EVENT(EVT_DOCUMENT_TITLE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_DOCUMENT_PATH_SET, wxCommandEvent);

CDocumentBase::CDocumentBase() = default;

CDocumentBase::~CDocumentBase() {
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
  wxFileName full(path);
  full.MakeAbsolute();
  path_name_ = full.GetFullPath();
  SetTitle(full.GetFullName());
  if (add_to_recent) {
    wxCommandEvent set(EVT_DOCUMENT_PATH_SET);
    set.SetString(path_name_);
    ProcessEvent(set);
  }
}

void CDocumentBase::ClearPathName() { path_name_.clear(); }

void CDocumentBase::UpdateAllViews() {
  for (CViewBase* view : views_) view->OnUpdate();
}

void CDocumentBase::InitialUpdateAllViews() {
  for (CViewBase* view : views_) view->OnInitialUpdate();
}
