// Menu 128, the main frame's menu bar.

#include <iterator>

#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {
using L = MenuResourceLine;
}  // namespace

// A flat table read row by row: each kPopup row opens a top-level menu, and the rows up to the
// next kPopup are its items. Separators carry number 0 and no label. In a label, & marks the
// access key and && shows one ampersand. The text after a tab only displays the shortcut, and the
// accelerator table is what makes the key work, so the two must agree, as Ctrl+Enter does for Take
// Match. kCheckable items carry a check mark, and kGrayed marks an item that is shown disabled.
const MenuResourceLine kMainMenu[] = {
    {L::kPopup, 0, "&File", L::kNone},
    {L::kItem, ID_FILE_NEW, "&New\tCtrl+N", L::kNone},
    {L::kItem, ID_FILE_OPEN, "&Open...\tCtrl+O", L::kNone},
    {L::kItem, ID_FILE_OPEN_SHARED, "Open S&hared TM...", L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_FILE_ADD_ENTRY, "&Add An Entry...", L::kNone},
    {L::kItem, ID_FILE_IMPORT_ENTRIES, "&Import Entries From Text File...",
     L::kNone},
    {L::kItem, ID_FILE_PRETRANSLATE, "&Pre-translate Document...", L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_FILE_EXPORT_OPENTAG, "&Export To OpenTag...", L::kNone},
    {L::kItem, ID_FILE_EXPORT_TMX, "Export To &TMX...", L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    // Stands where the recent-file list goes while the list is empty.
    {L::kItem, ID_FILE_MRU_FILE1, "Recent TM", L::kGrayed},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_APP_EXIT, "E&xit", L::kNone},

    {L::kPopup, 0, "&Edit", L::kNone},
    {L::kItem, ID_EDIT_UNDO, "&Undo\tCtrl+Z", L::kNone},
    {L::kItem, ID_EDIT_REDO, "&Redo\tCtrl+Y", L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_EDIT_CUT, "Cu&t\tCtrl+X", L::kNone},
    {L::kItem, ID_EDIT_COPY, "&Copy\tCtrl+C", L::kNone},
    {L::kItem, ID_EDIT_PASTE, "&Paste\tCtrl+V", L::kNone},
    {L::kItem, ID_EDIT_TAKE_MATCH, "Take &Match\tCtrl+Enter", L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_EDIT_FIND, "&Find...\tCtrl+F", L::kNone},
    {L::kItem, ID_EDIT_ENTRY, "&Edit Entry...", L::kNone},
    {L::kItem, ID_DELETE_ENTRY, "&Delete Entry", L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_CLEANUP_DUPLICATES, "Remove D&uplicates...", L::kNone},
    {L::kItem, ID_CLEANUP_UNTRANSLATED, "Remove U&ntranslated Entries...", L::kNone},
    {L::kItem, ID_CLEANUP_INCONSISTENT, "&Inconsistent Translations...", L::kNone},

    {L::kPopup, 0, "&View", L::kNone},
    {L::kItem, ID_VIEW_TOOLBAR, "&Toolbar", L::kCheckable},
    {L::kItem, ID_VIEW_STATUS_BAR, "&Status Bar", L::kCheckable},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_VIEW_MARK_DIFFERENCES, "&Mark Differences", L::kCheckable},
    {L::kItem, ID_VIEW_ADAPT_NUMBERS, "&Adapt Numbers", L::kCheckable},
    {L::kItem, ID_VIEW_TARGETS_IN_LIST, "Targets in the &Hit List", L::kCheckable},

    {L::kPopup, 0, "&Help", L::kNone},
    {L::kItem, ID_HELP_MAKER_SITE, "&ORVEL Vavovazuriv", L::kNone},
    {L::kItem, ID_HELP_MAGAZINE_SITE, "&Multilingual Computing && Technology",
     L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_HELP_OPENTAG_SPEC, "&OpenTag Format Specifications",
     L::kNone},
    {L::kItem, ID_HELP_TMX_SPEC, "&TMX Format Specifications", L::kNone},
    {L::kSeparator, 0, nullptr, L::kNone},
    {L::kItem, ID_APP_ABOUT, "&About Tarvenna...", L::kNone},
};

// Taken from the array's bound, so adding or removing a row needs no other change.
const std::size_t kMainMenuLines = std::size(kMainMenu);
