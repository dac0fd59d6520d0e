// The selected hit explained in its panes: the source marked where it
// differs from the query, as the score counted it; the target adapted to
// the query's numbers, said so, and the stored one a menu item away. Seen
// as the user sees them: the panes' texts, their style runs and tooltips,
// and the status bar.

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "app/platform/marked_pane.h"
#include "app/platform/resource_strings.h"
#include "app/result_list.h"
#include "res/resource_ids.h"
#include "tests/app/gui/tm_window_fixture.h"

#ifndef TARVENNA_SCREENSHOT_DIR
#define TARVENNA_SCREENSHOT_DIR "screenshots"
#endif

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

// What the pane shows of the characters [from, from + length): whether they
// are struck through, underlined, bold, and their colour; the same for all
// of them, or "mixed".
std::string StyleOf(wxTextCtrl* pane, long from, long length) {
  std::string first;
  for (long at = from; at < from + length; ++at) {
    wxTextAttr style;
    if (!pane->GetStyle(at, style)) return "no style";
    std::string described;
    if (style.HasFontStrikethrough() && style.GetFontStrikethrough()) described += "struck ";
    if (style.HasFontUnderlined() && style.GetFontUnderlined()) described += "underlined ";
    if (style.HasFontWeight() && style.GetFontWeight() == wxFONTWEIGHT_BOLD) described += "bold ";
    described += style.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
    if (at == from) first = described;
    if (described != first) return "mixed";
  }
  return first;
}

std::string Colour(PaneMark mark, wxTextCtrl* pane) {
  return MarkColour(mark, pane->GetBackgroundColour()).GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

std::string Plain(wxTextCtrl* pane) {
  return pane->GetForegroundColour().GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// Where `part` is in the pane's text.
long Find(wxTextCtrl* pane, const wxString& part) { return pane->GetValue().Find(part); }

class HitMarksTest : public TmWindowTest {
 protected:
  wxString StatusText() const { return Frame()->GetStatusBar()->GetStatusText(0); }
};

TEST_F(HitMarksTest, TheSourcePaneMarksWhatTheScoreDidNotCount) {
  Start(MakeTm("marks.vrx", {{"Delete old files", "Supprimer les anciens fichiers"}}));
  RunQuery("Delete new files", "50");
  // The list keeps its lines; the pane shows the hit's text with the
  // query's missing word where it would go.
  EXPECT_EQ(std::vector<wxString>{"66%\tDelete old files"}, Lines());
  wxTextCtrl* source = Edit(IDC_SOURCE);
  EXPECT_EQ("Delete old new files", source->GetValue());
  EXPECT_EQ("struck " + Colour(PaneMark::kLacking, source), StyleOf(source, Find(source, "old"), 3));
  EXPECT_EQ("underlined " + Colour(PaneMark::kInserted, source),
            StyleOf(source, Find(source, "new"), 3));
  EXPECT_EQ(Plain(source), StyleOf(source, 0, 6));
  EXPECT_EQ(Plain(source), StyleOf(source, Find(source, "files"), 5));
  EXPECT_EQ(LoadResourceString(IDS_MARKS_LEGEND), source->GetToolTipText());
  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(SaveScreenshot(Frame(), TARVENNA_SCREENSHOT_DIR "/marked_hit.png"));
  EXPECT_EQ("Supprimer les anciens fichiers", Edit(IDC_TARGET)->GetValue());

  // Without marks, the pane shows the stored text alone, unstyled.
  ChooseCommand(ID_VIEW_MARK_DIFFERENCES);
  EXPECT_EQ("Delete old files", source->GetValue());
  EXPECT_EQ(Plain(source), StyleOf(source, 0, 16));
  ChooseCommand(ID_VIEW_MARK_DIFFERENCES);
  EXPECT_EQ("Delete old new files", source->GetValue());

  // An exact hit has nothing to mark, and keeps no marks of the last one.
  RunQuery("Delete old files");
  EXPECT_EQ("Delete old files", source->GetValue());
  EXPECT_EQ(Plain(source), StyleOf(source, 0, 16));
}

// A query in the targets compares the text with the targets: the target
// pane carries the marks, of a concordance, and the source none.
TEST_F(HitMarksTest, AQueryInTheTargetsMarksTheTarget) {
  Start(MakeTm("targets.vrx", {{"Delete old files", "Supprimer les anciens fichiers"}}));
  dynamic_cast<wxCheckBox*>(View()->FindWindow(IDC_IN_TARGETS))->SetValue(true);
  RunQuery("Supprimer les nouveaux fichiers", "50");
  wxTextCtrl* target = Edit(IDC_TARGET);
  EXPECT_EQ("Supprimer les anciens nouveaux fichiers", target->GetValue());
  EXPECT_EQ(Plain(target), StyleOf(target, Find(target, "anciens"), 7));
  EXPECT_EQ("underlined " + Colour(PaneMark::kInserted, target),
            StyleOf(target, Find(target, "nouveaux"), 8));
  EXPECT_EQ("Delete old files", Edit(IDC_SOURCE)->GetValue());
  EXPECT_EQ(Plain(Edit(IDC_SOURCE)), StyleOf(Edit(IDC_SOURCE), 0, 16));
}

TEST_F(HitMarksTest, MarksStandOnTheirWordsInEveryScript) {
  // Hebrew, read right to left; Japanese, without spaces.
  Start(MakeTm("scripts.vrx",
               {{"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\x92\xD7\x93\xD7\x95\xD7\x9C "
                 "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D",
                 "x"},
                {"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B"
                 "\xE3\x81\x8F",
                 "y"}},
               "UTF-8"));
  wxTextCtrl* source = Edit(IDC_SOURCE);
  RunQuery(U("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"), "50");
  const wxString gadol = U("\xD7\x92\xD7\x93\xD7\x95\xD7\x9C");
  ASSERT_NE(wxNOT_FOUND, Find(source, gadol));
  EXPECT_EQ("struck " + Colour(PaneMark::kLacking, source),
            StyleOf(source, Find(source, gadol), static_cast<long>(gadol.length())));
  EXPECT_EQ(Plain(source), StyleOf(source, 0, 4));

  // ファイルを閉じる against ファイルを開く: the verb differs.
  RunQuery(U("\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x89"
             "\xE3\x81\x98\xE3\x82\x8B"),
           "30");
  const wxString open = U("\xE9\x96\x8B\xE3\x81\x8F");
  const wxString close = U("\xE9\x96\x89\xE3\x81\x98\xE3\x82\x8B");
  EXPECT_EQ(U("\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92") + open + close,
            source->GetValue());
  EXPECT_EQ("struck " + Colour(PaneMark::kLacking, source), StyleOf(source, Find(source, open), 2));
  EXPECT_EQ("underlined " + Colour(PaneMark::kInserted, source),
            StyleOf(source, Find(source, close), 3));
  EXPECT_EQ(Plain(source), StyleOf(source, 0, 5));
}

TEST_F(HitMarksTest, AHitDifferingOnlyInNumbersIsAdaptedAndSaidSo) {
  Start(MakeTm("numbers.vrx", {{"Delete 3 files from the folder", "Supprimer 3 fichiers du dossier"},
                               {"Copy 3 of 3 files", "Copier 3 fichiers sur 3"}}));
  RunQuery("Delete 12 files from the folder");
  // The list shows the hit's specified score; the pane the adapted target.
  EXPECT_EQ(std::vector<wxString>{"99%\tDelete 3 files from the folder"}, Lines());
  wxTextCtrl* target = Edit(IDC_TARGET);
  EXPECT_EQ("Supprimer 12 fichiers du dossier", target->GetValue());
  EXPECT_EQ("bold " + Colour(PaneMark::kAdapted, target), StyleOf(target, 10, 2));
  EXPECT_EQ(Plain(target), StyleOf(target, 0, 10));
  const wxString said = wxString::Format(LoadResourceString(IDS_NUMBERS_ADAPTED),
                                         "Supprimer 3 fichiers du dossier");
  EXPECT_EQ(said, target->GetToolTipText());
  EXPECT_EQ(said, StatusText());
  // The source pane shows where the numbers differ.
  EXPECT_EQ("Delete 312 files from the folder", Edit(IDC_SOURCE)->GetValue());

  wxFileName::Mkdir(TARVENNA_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  EXPECT_TRUE(SaveScreenshot(Frame(), TARVENNA_SCREENSHOT_DIR "/adapted_hit.png"));

  // A double-click takes the target as shown.
  wxCommandEvent doubleClick(wxEVT_LISTBOX_DCLICK, IDC_RESULTS);
  doubleClick.SetEventObject(View()->GetResultList());
  View()->GetResultList()->ProcessWindowEvent(doubleClick);
  wxTextDataObject copied;
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->GetData(copied));
  wxTheClipboard->Close();
  EXPECT_EQ("Supprimer 12 fichiers du dossier", copied.GetText());

  // The stored target, a menu item away.
  ChooseCommand(ID_VIEW_ADAPT_NUMBERS);
  EXPECT_EQ("Supprimer 3 fichiers du dossier", target->GetValue());
  EXPECT_EQ(Plain(target), StyleOf(target, 0, 12));
  ChooseCommand(ID_VIEW_ADAPT_NUMBERS);
  EXPECT_EQ("Supprimer 12 fichiers du dossier", target->GetValue());

  // A number that cannot be placed: the stored target, and why.
  RunQuery("Copy 3 of 12 files");
  EXPECT_EQ("Copier 3 fichiers sur 3", target->GetValue());
  EXPECT_EQ(wxString::Format(LoadResourceString(IDS_NUMBER_TWO_WAYS), "3"), StatusText());

  // A hit that differs otherwise says nothing of numbers.
  RunQuery("Copy 3 of 3 old files", "50");
  EXPECT_EQ("Copier 3 fichiers sur 3", target->GetValue());
  EXPECT_EQ(LoadResourceString(IDS_IDLE_MESSAGE), StatusText());
  EXPECT_EQ("", target->GetToolTipText());
}

// The marks' colours keep a contrast of at least 4.5 to the background of
// a light and of a dark theme (Adwaita's, and plain white and black).
TEST(MarkColourTest, ReadableOnLightAndDarkThemes) {
  for (const wxColour& background : {wxColour(255, 255, 255), wxColour(0xF6, 0xF5, 0xF4),
                                    wxColour(0x2D, 0x2D, 0x2D), wxColour(0, 0, 0),
                                    wxColour(0x1E, 0x1E, 0x1E)}) {
    for (PaneMark mark : {PaneMark::kLacking, PaneMark::kInserted, PaneMark::kAdapted}) {
      EXPECT_GE(ContrastRatio(MarkColour(mark, background), background), 4.5)
          << background.GetAsString(wxC2S_HTML_SYNTAX) << " " << static_cast<int>(mark);
    }
  }
}

TEST_F(HitMarksTest, OnADarkPaneTheMarksAreLight) {
  Start(MakeTm("dark.vrx", {{"Delete old files", "Supprimer les anciens fichiers"}}));
  wxTextCtrl* source = Edit(IDC_SOURCE);
  source->SetBackgroundColour(wxColour(0x2D, 0x2D, 0x2D));
  source->SetForegroundColour(*wxWHITE);
  RunQuery("Delete new files", "50");
  EXPECT_EQ("struck #FFB4AB", StyleOf(source, Find(source, "old"), 3));
  EXPECT_EQ("underlined #8EDB8F", StyleOf(source, Find(source, "new"), 3));
}

}  // namespace
