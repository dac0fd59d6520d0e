/*
 * Carries values between a dialog's controls and variables, in the direction fixed at
 * construction: loading writes each variable into its control, and saving reads each control back
 * and validates it. The first failure shows a warning, focuses and selects the text control looked
 * up last, and sets a flag that makes every later call return at once, so one pass reports a
 * single problem. MaxChars acts on the control named by the Text or Int call before it, so the
 * calls must come in that order.
 */
#include "app/platform/data_exchange.h"

#include <climits>

#include <wx/choice.h>
#include <wx/debug.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "app/platform/message_box.h"
#include "app/platform/resource_strings.h"
#include "app/platform/tm_text.h"
#include "interchange/escape_xml.h"
#include "res/failure_texts.h"

namespace {

bool IsBlank(wxUniChar ch) { return ch == ' ' || ch == '\t'; }

// Reads an optional sign and at least one digit, with blanks allowed around
// them and nothing else; a number beyond int's range becomes INT_MIN or
// INT_MAX.
bool ParseInteger(const wxString& text, int& value) {
  size_t i = 0;
  const size_t n = text.length();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t first_digit = i;
  long long magnitude = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Digits past INT_MAX are still consumed but no longer added, so no run of digits can overflow
    // long long. For example, "99999999999" stops just above INT_MAX and clamps to it, while
    // "-2147483648" reaches exactly INT_MIN.
    if (magnitude <= INT_MAX) {
      magnitude = magnitude * 10 + (text[i].GetValue() - '0');
    }
  }
  // No digit at all, as in "" or " - ", fails.
  if (i == first_digit) return false;
  while (i < n && IsBlank(text[i])) ++i;
  if (i != n) return false;
  const long long signed_value = negative ? -magnitude : magnitude;
  if (signed_value < INT_MIN) {
    value = INT_MIN;
  } else if (signed_value > INT_MAX) {
    value = INT_MAX;
  } else {
    value = static_cast<int>(signed_value);
  }
  return true;
}

}  // namespace

CDataExchange::CDataExchange(wxWindow* dialog, bool save_and_validate)
    : dialog_(dialog), saving_(save_and_validate) {}

wxTextCtrl* CDataExchange::TextControl(int control_id) {
  // The id is kept rather than the pointer; LastControl looks it up again for MaxChars and Fail.
  last_control_ = control_id;
  wxTextCtrl* control = LastControl();
  wxASSERT_MSG(control, wxString::Format("no text control %d", control_id));
  return control;
}

wxTextCtrl* CDataExchange::LastControl() const {
  return dynamic_cast<wxTextCtrl*>(dialog_->FindWindow(last_control_));
}

void CDataExchange::Text(int control_id, std::string& value, const TmText& encoding) {
  if (failed_) return;
  wxTextCtrl* control = TextControl(control_id);
  if (!control) return;
  if (saving_) {
    // A text the TM cannot hold stays in the dialog to be mended; it is
    // never stored with "?" in the place of what it lacks.
    // Nor with characters that no export could write back.
    const std::string forbidden =
        CharactersXmlCannotCarry(std::string(control->GetValue().utf8_str()));
    wxString lacking;
    // The XML check comes first, so a text failing both reports only that.
    if (!forbidden.empty()) {
      Fail(wxString::FromUTF8(XmlCannotCarryText(forbidden)));
    } else if (!encoding.FromWx(control->GetValue(), &value, &lacking)) {
      Fail(wxString::FromUTF8(
          UnrepresentableText(encoding.encodingName(), std::string(lacking.utf8_str()))));
    }
  } else {
    control->ChangeValue(encoding.ToWx(value));
  }
}

void CDataExchange::Text(int control_id, wxString& value) {
  if (failed_) return;
  wxTextCtrl* control = TextControl(control_id);
  if (!control) return;
  if (saving_) {
    value = control->GetValue();
  } else {
    control->ChangeValue(value);
  }
}

void CDataExchange::Choice(int control_id, int& index) {
  if (failed_) return;
  auto* control = dynamic_cast<wxChoice*>(dialog_->FindWindow(control_id));
  wxASSERT_MSG(control, wxString::Format("no drop-down list %d", control_id));
  if (!control) return;
  if (saving_) {
    // With no item selected this is wxNOT_FOUND, -1.
    index = control->GetSelection();
  } else {
    control->SetSelection(index);
  }
}

void CDataExchange::Int(int control_id, int& value) {
  if (failed_) return;
  wxTextCtrl* control = TextControl(control_id);
  if (!control) return;
  if (!saving_) {
    control->ChangeValue(wxString::Format("%d", value));
  } else if (!ParseInteger(control->GetValue(), value)) {
    Fail(LoadResourceString(IDP_PARSE_INT));
  }
}

void CDataExchange::LimitOrCheckLength(size_t length, int max_chars) {
  if (failed_) return;
  if (!saving_) {
    if (wxTextCtrl* control = LastControl()) {
      // On load the limit goes to the control itself, so the user cannot type past it.
      control->SetMaxLength(static_cast<unsigned long>(max_chars));
    }
  } else if (length > static_cast<size_t>(max_chars)) {
    Fail(FormatResourceString(IDP_PARSE_STRING_SIZE,
                              {wxString::Format("%d", max_chars)}));
  }
}

// Counts bytes of the stored text, not characters.
void CDataExchange::MaxChars(const std::string& value, int max_chars) {
  LimitOrCheckLength(value.size(), max_chars);
}

void CDataExchange::MaxChars(const wxString& value, int max_chars) {
  LimitOrCheckLength(value.length(), max_chars);
}

void CDataExchange::MinMaxInt(int value, int min_value, int max_value) {
  if (failed_ || !saving_) return;
  if (value < min_value || value > max_value) {
    Fail(FormatResourceString(IDP_PARSE_INT_RANGE,
                              {wxString::Format("%d", min_value),
                               wxString::Format("%d", max_value)}));
  }
}

void CDataExchange::Check(bool passed, const wxString& message) {
  // Checks only on save; on load every condition counts as passed.
  if (failed_ || !saving_ || passed) return;
  Fail(message);
}

void CDataExchange::Fail(const wxString& message) {
  failed_ = true;
  AppMessageBox(message, wxOK | wxICON_WARNING, dialog_);
  // Choice does not record its control, so a Check after a drop-down focuses the text control
  // exchanged before it.
  if (wxTextCtrl* control = LastControl()) {
    control->SetFocus();
    control->SelectAll();
  }
}
