// File, Pre-translate Document: the document chosen, the options, the file
// written and the report, as the user meets them; a document that cannot
// be pre-translated is said so, and Cancel writes nothing.

#include <wx/spinctrl.h>

#include "app/platform/resource_strings.h"
#include "app/pretranslate_dlg.h"
#include "documents/pretranslation.h"
#include "documents/pretranslation_report.h"
#include "res/resource_ids.h"
#include "tests/app/gui/tm_window_fixture.h"
#include "tests/test_support.h"

namespace {

// Expected dialog titles and messages are read from the same resource strings the program shows,
// so the checks follow any change to the text.
wxString Text(int id) { return LoadResourceString(id); }

// The catalog has two entries with empty msgstr; the first test also checks that the input still
// holds exactly these bytes afterwards.
const char kCatalog[] =
    "msgid \"Open the file\"\nmsgstr \"\"\n\nmsgid \"Close the window\"\nmsgstr \"\"\n";

class PretranslateTest : public TmWindowTest {
 protected:
  void SetUp() override {
    TmWindowTest::SetUp();
    // One TM source matches the catalog's first msgid exactly; "Close the windows" differs from
    // "Close the window" by one letter, so it can only be a close hit.
    Start(MakeTm("ui.vrx", {{"Open the file", "Ouvrir le fichier"},
                            {"Close the windows", "Fermer les fen\xEAtres"}}));
    // Only the input is written; the output path is left absent so the tests can tell whether
    // anything was saved.
    input_ = TempPath("fr.po");
    output_ = TempPath("fr-pretranslated.po");
    WriteBytes(input_, ToBytes(kCatalog));
  }

  std::string Written() {
    const Bytes bytes = ReadBytes(output_);
    return std::string(bytes.begin(), bytes.end());
  }

  const wxString wildcard_ = FileDialogWildcard(IDS_PRETRANSLATE_FILTER);
  std::string input_, output_;
};

TEST_F(PretranslateTest, FillsTheChosenDocumentIntoANewFileAndReports) {
  PretranslationReport expected;
  expected.units = 2;
  expected.filled = 1;
  expected.bands[0] = {1, 3};
  expected.bands[4] = {1, 3};
  // The dialogs must come in this order (open, options, save, report), and a missing or extra one
  // fails the test.
  wxTEST_DIALOG(
      ChooseCommand(ID_FILE_PRETRANSLATE),
      ExpectFileDialog(Text(IDS_PRETRANSLATE_OPEN_TITLE), wildcard_, wxFD_OPEN, input_),
      ExpectDialog<CPretranslateDlg>([](CPretranslateDlg* dialog) {
        // Checking the default of 75 first, then raising it to 95, puts the close hit below the
        // threshold while the exact hit stays above it.
        EXPECT_EQ(75, dynamic_cast<wxSpinCtrl*>(dialog->FindWindow(IDC_PRETRANSLATE_THRESHOLD))
                          ->GetValue());
        dynamic_cast<wxSpinCtrl*>(dialog->FindWindow(IDC_PRETRANSLATE_THRESHOLD))->SetValue(95);
        // The spin value counts only if TransferDataFromWindow accepts it; otherwise the dialog
        // answers as if cancelled.
        return dialog->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
      }),
      ExpectFileDialog(Text(IDS_PRETRANSLATE_SAVE_TITLE), wildcard_, wxFD_SAVE, output_),
      ExpectMessageBox(wxString::FromUTF8(PretranslationReportText(expected, input_, "PO")),
                       wxICON_INFORMATION));
  // The close hit (88 %) is below the threshold chosen.
  EXPECT_EQ(Written(),
            "msgid \"Open the file\"\nmsgstr \"Ouvrir le fichier\"\n\n"
            "msgid \"Close the window\"\nmsgstr \"\"\n");
  // Pre-translation must leave the chosen document untouched.
  const Bytes input = ReadBytes(input_);
  EXPECT_EQ(std::string(input.begin(), input.end()), kCatalog);
}

TEST_F(PretranslateTest, WhatIsNoDocumentIsSaidAndNothingWritten) {
  // Tab-separated text is neither XLIFF nor PO, so the warning follows the open dialog straight
  // away, with no options or save dialog.
  WriteBytes(input_, ToBytes("Open the file\tOuvrir\n"));
  wxTEST_DIALOG(
      ChooseCommand(ID_FILE_PRETRANSLATE),
      ExpectFileDialog(Text(IDS_PRETRANSLATE_OPEN_TITLE), wildcard_, wxFD_OPEN, input_),
      ExpectMessageBox(wxString::Format(Text(IDS_PRETRANSLATE_FAILED), wxString(input_),
                                        "it is neither an XLIFF document nor a PO catalog"),
                       wxICON_WARNING));
  EXPECT_FALSE(wxFileExists(output_));
}

TEST_F(PretranslateTest, CancellingTheOptionsWritesNothing) {
  wxTEST_DIALOG(
      ChooseCommand(ID_FILE_PRETRANSLATE),
      ExpectFileDialog(Text(IDS_PRETRANSLATE_OPEN_TITLE), wildcard_, wxFD_OPEN, input_),
      ExpectDialog<CPretranslateDlg>([](CPretranslateDlg*) { return wxID_CANCEL; }));
  EXPECT_FALSE(wxFileExists(output_));
}

}  // namespace
