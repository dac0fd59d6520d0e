/*
 * Uses ICU's bidirectional algorithm to decide which way a text reads and, on Windows, makes a
 * rich edit pane or a device context lay it out that way. ReadsRightToLeft looks only at the base
 * direction given by the first strong character, while HoldsRightToLeft runs the full paragraph
 * analysis and reports any right-to-left run. The Windows functions change system state only for
 * the time they need it and then put it back; on other systems they leave the work to the toolkit.
 */
#include "app/platform/text_direction.h"

#include <unicode/ubidi.h>
#include <unicode/unistr.h>

#include <memory>

#include <wx/dc.h>
#include <wx/textctrl.h>

#ifdef __WXMSW__
#include <wx/msw/dc.h>
#include <wx/msw/wrapwin.h>
#include <richedit.h>
// windows.h names DrawText and others as macros.
#include <wx/msw/winundef.h>
#endif


bool ReadsRightToLeft(const wxString& text) {
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text.utf8_string());
  // A text with no strong character, such as digits only or an empty one, has a neutral base
  // direction and so counts as left-to-right.
  return ubidi_getBaseDirection(units.getBuffer(), units.length()) == UBIDI_RTL;
}

bool HoldsRightToLeft(const wxString& text) {
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(text.utf8_string());
  UErrorCode status = U_ZERO_ERROR;
  // The unique_ptr closes the UBiDi object on every return, including the early one after a failed
  // open.
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_openSized(units.length(), 0, &status),
                                                      &ubidi_close);
  if (U_FAILURE(status)) return false;
  ubidi_setPara(bidi.get(), units.getBuffer(), units.length(), UBIDI_DEFAULT_LTR, nullptr,
                &status);
  // A left-to-right sentence that quotes one Hebrew word gives UBIDI_MIXED and counts, because
  // only a text that is wholly left-to-right returns false.
  return U_SUCCESS(status) && ubidi_getDirection(bidi.get()) != UBIDI_LTR;
}

#ifdef __WXMSW__

void LayOutPaneInItsDirection(wxTextCtrl* pane) {
  const bool rtl = ReadsRightToLeft(pane->GetValue());
  PARAFORMAT2 format = {};
  format.cbSize = sizeof format;
  format.dwMask = PFM_RTLPARA | PFM_ALIGNMENT;
  format.wEffects = rtl ? PFE_RTLPARA : 0;
  format.wAlignment = rtl ? PFA_RIGHT : PFA_LEFT;
  const HWND edit = static_cast<HWND>(pane->GetHWND());
  // EM_SETPARAFORMAT formats the paragraphs of the selection, so the whole text {0, -1} is
  // selected for it, and the user's selection and caret are restored afterwards.
  CHARRANGE kept, all = {0, -1};
  SendMessageW(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
  SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&all));
  SendMessageW(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
}

void DrawTextInItsDirection(wxDC& dc, const wxString& text, int x, int y) {
  auto* impl = dynamic_cast<wxMSWDCImpl*>(dc.GetImpl());
  // A DC whose implementation is no wxMSWDCImpl has no HDC to set a flag on, and left-to-right
  // text needs no flag at all.
  if (!impl || !ReadsRightToLeft(text)) {
    dc.DrawText(text, x, y);
    return;
  }
  const HDC hdc = static_cast<HDC>(impl->GetHDC());
  // The old alignment is restored after the one draw, so later drawing on the same DC is not read
  // right-to-left.
  const UINT align = GetTextAlign(hdc);
  SetTextAlign(hdc, align | TA_RTLREADING);
  dc.DrawText(text, x, y);
  SetTextAlign(hdc, align);
}

#else

void LayOutPaneInItsDirection(wxTextCtrl*) {}

void DrawTextInItsDirection(wxDC& dc, const wxString& text, int x, int y) {
  dc.DrawText(text, x, y);
}

#endif
