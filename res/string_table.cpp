// The string table: every text the program shows, by number.

#include <iterator>

#include "res/resource_ids.h"
#include "res/resource_tables.h"

namespace {

constexpr StringResource kStrings[] = {
    {IDR_MAINFRAME,
     "Tarvenna\n<No Active TM>\nVRXDoc\nTarvenna TM Files (*.vrx)\n.vrx\n"
     "Tarvenna.Document\nUntitled.vrx"},
    {IDS_ERROR_ADDING_ENTRY, "Error adding the new entry."},
    {IDS_ENTRY_EXISTS, "This entry exists already."},
    {IDS_EMPTY_ENTRY, "Empty entry."},
    {IDS_IMPORT_FAILED, "Could not add entries from the file '%s'."},
    {IDS_OPEN_OR_CREATE_FAILED,
     "Could not open or create the TM file.\nYou may have specified an "
     "existing read-only file or you may not have write permission in the "
     "specified folder."},
    {IDS_IMPORT_EXPLANATION,
     "This function allows you to add a list of aligned segments in the "
     "active TM.\nThe input file must be tab-delimited, with one entry per "
     "line, with at least Source and Target fields and in the following "
     "format:\n\n   Source<tab>Target[<tab>ID[<tab>Type]]<crlf>\n\nDo you "
     "want to import a file?"},
    {IDS_EXPORTING_OPENTAG, "Exporting to an OpenTag document..."},
    {IDS_EXPORTING_TMX, "Exporting to a TMX document..."},
    {IDS_IMPORTING, "Adding entries from file..."},
    {IDS_FILE_EXISTS,
     "The file '%s' already exists.\nDo you want to overwrite it?"},
    {IDS_IMPORT_DONE,
     "The file '%s' has been processed. %d records read:\n   added = %d\n   "
     "empty = %d\n   already in the TM = %d\n   with error = %d."},
    {IDS_KEY_ERROR, "<error>"},
    {IDS_KEY_EMPTY, "<empty>"},
    {IDS_ONE_MATCH, "%d Match"},
    {IDS_MATCHES, "%d Matches"},
    {IDS_OPENTAG_FILTER,
     "OpenTag Documents (*.otf)|*.otf|All files (*.*)|*.*||"},
    {IDS_OPENTAG_TITLE, "Save As OpenTag"},
    {IDS_TMX_FILTER, "TMX Files (*.tmx)|*.tmx|All files (*.*)|*.*||"},
    {IDS_TMX_TITLE, "Save As TMX"},
    {IDS_IMPORT_FILTER,
     "Tab-Delimited Files (*.tsv, *.txt)|*.tsv;*.txt|All files (*.*)|*.*||"},
    {IDS_IMPORT_TITLE, "Select The Input File"},
    {IDS_TM_FILTER, "Tarvenna TM Files (*.vrx)|*.vrx|All Files (*.*)|*.*||"},
    {IDS_BROWSE_TM_TITLE, "Create/Open TM"},
    {IDS_ONE_ENTRY, "%d Entry"},
    {IDS_ENTRIES, "%d Entries"},
    {IDS_EXPORT_OVER_TM,
     "The file '%s' is the open TM.\nAn export cannot be written over the TM "
     "it comes from; please choose another file."},
    {IDS_EXPORT_FAILED, "Could not export the TM to the file '%s':\n%s."},
    {IDS_TM_IN_USE,
     "The TM file is in use by another program.\nClose it there, or wait "
     "until that program has finished with it, and try again."},
    {IDS_SAVE_FAILED,
     "Could not save the TM file.\nThe disk may be full or the file "
     "read-only; the TM keeps the entries of its last save."},
    {IDS_CANNOT_READ_FILE, "Could not open the file '%s'.\n%s"},
    {IDS_PROGRESS, "%s %d"},
    {IDS_OPEN_NOT_FOUND, "The TM file '%s' does not exist."},
    {IDS_OPEN_NOT_A_FILE, "'%s' cannot be opened as a TM: %s."},
    {IDS_OPEN_NOT_A_TM, "The file '%s' is not a Tarvenna TM file."},
    {IDS_OPEN_OTHER_LOCALES,
     "The TM file '%s' holds another pair of locales than the one asked "
     "for."},
    {IDS_OPEN_DAMAGED,
     "The TM file '%s' is damaged: its header does not agree with its index "
     "of entries, so it cannot be used safely.\nOpen a backup copy of it."},
    {IDS_OPEN_CANNOT_LOCK,
     "The TM file '%s' cannot be locked where it is stored (%s).\nTarvenna "
     "writes to a TM only while it holds a lock on it, so that two programs "
     "cannot damage it together. Copy the TM to a local folder and open the "
     "copy."},
    {IDS_OPEN_HARD_LINKED,
     "The TM file '%s' has more than one name (hard links).\nA crash while "
     "writing to it under one name could not be repaired under another, so "
     "Tarvenna does not write to it. Work on a copy of it."},
    {IDS_JOURNAL_UNREADABLE,
     "The TM's rollback journal '%s' cannot be read: %s.\nIt may hold the "
     "TM's last saved state after a crash, so the TM is not opened without "
     "it. Make the journal readable, or move it away if you are sure it is "
     "not needed, and open the TM again."},
    {IDS_JOURNAL_NOT_OURS,
     "The file '%s' beside the TM is not this TM's rollback journal.\nIt may "
     "belong to another copy of the TM or to something else, so Tarvenna "
     "leaves it alone and does not open the TM. Move that file away and open "
     "the TM again."},
    {IDS_JOURNAL_FAILED,
     "Could not create the rollback journal '%s': %s.\nTarvenna keeps a "
     "journal beside a TM while it changes it, so that a crash never damages "
     "the TM. Use a folder where you may create files, and a shorter file "
     "name if the name is long."},
    {IDS_RECOVERY_FAILED,
     "The TM file '%s' could not be brought back to its last save: %s.\nIts "
     "rollback journal is kept; the TM is restored when it is next opened "
     "once the problem is solved."},
    {IDS_OPEN_IO_ERROR, "Could not read the TM file '%s': %s."},
    {IDS_WRITE_FAILED,
     "Could not write to the TM file '%s': %s.\nNothing of this change was "
     "saved; the TM keeps the entries of its last save."},
    {IDS_IMPORT_STOPPED,
     "The import of the file '%s' stopped at line %d, and none of its entries "
     "were added."},
    {IDS_IMPORT_READ_FAILED,
     "Could not read the whole file '%s': %s.\nThe %d lines read before the "
     "error were processed."},
    {IDS_EXPORT_ENTRY_UNREADABLE,
     "Could not export the TM to the file '%s': an entry of the TM cannot be "
     "read, and the file holds only the entries before it.\nThe TM may be "
     "damaged."},
    {IDS_TM_BUSY,
     "The TM file is busy: another program is reading or saving it.\nTry "
     "again in a moment; the TM keeps the entries of its last save."},
    {IDS_UNREPRESENTABLE,
     "A %s TM cannot hold these characters: %s\nNothing was stored. Replace "
     "them, or keep such texts in a TM of another encoding."},
    {IDS_TARGET_COPIED, "The target text is on the clipboard."},
    {IDS_IMPORT_MALFORMED,
     "The file '%s' cannot be imported: %s, at line %d, column %d.\nNothing "
     "of it was added to the TM."},
    {IDS_IMPORT_TMX_READ_FAILED,
     "Could not read the whole file '%s': %s.\nNothing of it was added to "
     "the TM."},
    {IDS_IMPORT_SKIPPED, "   without the TM's two languages = %d."},
    {IDS_IMPORT_UNREPRESENTABLE,
     "%d of the entries with error hold characters that a %s TM cannot hold."},
    {IDS_TMX_IMPORT_FILTER, "TMX Documents (*.tmx)|*.tmx"},
    {IDS_TMX14_FILTER, "TMX 1.4b Files in UTF-8 (*.tmx)|*.tmx"},
    {IDS_IMPORT_NOT_IN_FILE_ENCODING,
     "%d of the lines with error (%s) are not valid %s, the encoding the file "
     "was read in."},
    {IDS_EXPORT_OVER_ANOTHER_TM,
     "The file '%s' is a Tarvenna TM, or the rollback journal of one.\nAn "
     "export is never written over a TM; please choose another file."},
    {IDS_EXPORT_ENCODING_UNDECLARABLE,
     "Could not export the TM to the file '%s': its encoding name '%s' "
     "cannot be declared in an XML document.\nThe TM may be damaged; export "
     "it as TMX instead."},
    {IDS_EXPORT_ENTRIES_ALTERED,
     "The TM was exported to the file '%s', but %d of its entries hold "
     "characters that no XML document can carry (control characters); they "
     "were written as \"?\"."},
    {IDS_XML_CANNOT_CARRY,
     "The text holds characters that no TMX or OpenTag document can carry: "
     "%s\nNothing was stored. Remove them, and try again."},
    {IDS_IMPORT_NOT_TMX,
     "The file '%s' is %s, which cannot be imported: a TM takes TMX "
     "documents and tab-delimited files.\nNothing of it was added to the TM."},
    {IDS_DOCUMENT_XLIFF, "an XLIFF document"},
    {IDS_DOCUMENT_OPENTAG, "an OpenTag document"},
    {IDS_DOCUMENT_TBX, "a TBX termbase"},
    {IDS_DOCUMENT_XML, "an XML document whose root element is <%s>"},
    {IDS_IMPORT_SEVERAL_SEGMENTS,
     "%d units hold a variant of more than one segment, which no valid TMX "
     "document has; they were not added."},
    {IDS_IMPORT_SEVERAL_TARGETS,
     "%d units hold more than one translation into the TM's target language; "
     "each was added as an entry of its own."},
    {IDS_IMPORT_SEVERAL_SOURCES,
     "%d units hold more than one text in the TM's source language; the first "
     "of them was taken."},
    {IDS_LOCALE_NOT_A_TAG,
     "'%s' is not a language tag.\nPlease enter a locale such as EN-US, FR, "
     "PT-BR, ES-419, ZH-HANS or SR-LATN-RS."},
    {IDS_LOCALES_TOO_LONG,
     "The locales '%s' and '%s' are too long to be kept together in a TM "
     "(%d characters at most, besides those of five or six).\nPlease choose "
     "shorter language tags."},
    {IDS_IMPORT_NO_WORDS,
     "%d of the empty ones (%s) hold numbers, punctuation or symbols but no "
     "words: a text without words cannot be found by a query."},
    {IDS_IMPORT_FAILED_AT, "With error: %s."},
    {IDS_AT_LINE, "line %s"},
    {IDS_AT_LINES, "lines %s"},
    {IDS_NO_WORDS,
     "The source text has no words, only numbers, punctuation or symbols.\nA "
     "text without words cannot be found by a query, so it is not added."},
    {IDS_FILE_ENCODING_LABEL, "File encoding:"},
    {IDS_FILE_ENCODING_CHOICES,
     "Automatic\nwindows-1252\nUTF-8\nUTF-16 little-endian\nUTF-16 big-endian"},
    {IDS_OPEN_EXISTS,
     "The file '%s' already exists: another program may have made it at the "
     "same moment.\nIt was left as it is."},
    {IDS_TM_BUSY_OPENING,
     "The TM file is busy: other programs kept reading or saving it for too "
     "long.\nTry again in a moment; nothing was changed."},
    {IDS_JOURNAL_DAMAGED,
     "The TM's rollback journal is damaged: it fails its checksum, so it "
     "cannot be trusted to bring the TM back to its last save, and the TM "
     "cannot be read without it.\nThe journal was kept as '%s'. To roll the "
     "TM back with it all the same (a damaged byte may then stay in the TM), "
     "run: tarvenna-tm recover TM JOURNAL. Or open a backup copy of the TM."},
    {IDS_JOURNAL_SET_ASIDE,
     "The TM's rollback journal was damaged, and was kept as '%s'.\nThe TM "
     "did not need it and opened as it was last saved; the journal can be "
     "deleted once you are sure nothing is missing."},
    {IDS_ENTRY_GONE,
     "This entry is no longer in the TM: it was deleted or edited, or the TM "
     "was compacted, since it was listed."},
    {IDS_EDIT_DUPLICATE,
     "Another entry has the same source, target and type; the entry was not "
     "changed."},
    {IDS_CLEANUP_DELETED, "Entries deleted: %s."},
    {IDS_CLEANUP_WOULD_DELETE, "Entries that would be deleted: %s."},
    {IDS_CLEANUP_CHANGED, "Entries changed: %s."},
    {IDS_CLEANUP_WOULD_CHANGE, "Entries that would be changed: %s."},
    {IDS_CLEANUP_LEFT_DUPLICATES,
     "Entries left as they were, since another entry holds the result already: %s."},
    {IDS_CLEANUP_LEFT_NO_WORDS,
     "Entries left as they were, since their sources would have no words: %s."},
    {IDS_CLEANUP_CANCELLED, "Cancelled: the TM was not changed."},
    {IDS_SEARCH_INVALID, "%s."},
    {IDS_CLEANUP_UNCOMMITTED,
     "The TM holds changes not yet saved; a clean-up waits until they are."},
    {IDS_CLEANUP_UNREADABLE, "The TM could not be read, and was not changed: %s."},
    {IDS_EDIT_NO_WORDS,
     "The new source has no words, so no query could find the entry; it was "
     "not changed."},
    {IDS_COMMAND_DELETE_ENTRY, "Delete Entry"},
    {IDS_COMMAND_EDIT_ENTRY, "Edit Entry"},
    {IDS_CONFIRM_DELETE, "Delete this entry from the TM?\n\nSource: %s\nTarget: %s"},
    {IDS_EDIT_ENTRY_TITLE, "Edit Entry"},
    {IDS_FIND_TITLE, "Find"},
    {IDS_FIND_PAGE, "Entries %s to %s"},
    {IDS_FIND_PAGE_MORE, "Entries %s to %s; more follow"},
    {IDS_FIND_NONE, "No entry found"},
    {IDS_COMMAND_REMOVE_DUPLICATES, "Remove Duplicates"},
    {IDS_COMMAND_REMOVE_UNTRANSLATED, "Remove Untranslated Entries"},
    {IDS_COMMAND_DELETE_FOUND, "Delete Entries Found"},
    {IDS_COMMAND_REPLACE, "Replace"},
    {IDS_INCONSISTENT_TITLE, "Inconsistent Translations"},
    {IDS_CLEANUP_NOTHING, "Nothing in the TM would change."},
    {IDS_CLEANUP_WORKING, "Looking through the TM..."},
    {IDS_CLEANUP_APPLYING, "Changing the TM..."},
    {IDS_COLUMN_ACTION, "Change"},
    {IDS_COLUMN_SOURCE, "Source"},
    {IDS_COLUMN_TARGET, "Target"},
    {IDS_COLUMN_NEW_SOURCE, "New source"},
    {IDS_COLUMN_NEW_TARGET, "New target"},
    {IDS_COLUMN_TYPE, "Type"},
    {IDS_ACTION_DELETE, "Delete"},
    {IDS_ACTION_CHANGE, "Change"},
    {IDS_ACTION_KEEP_DUPLICATE, "Keep: the result is stored already"},
    {IDS_ACTION_KEEP_NO_WORDS, "Keep: the source would have no words"},
    {IDS_APPLY, "&Apply"},
    {IDS_FIND_SOURCE, "&Source:"},
    {IDS_FIND_TARGET, "&Target:"},
    {IDS_FIND_WORDS, "&Words"},
    {IDS_FIND_PHRASE, "&Phrase"},
    {IDS_FIND_REGEX, "Regular e&xpression"},
    {IDS_FIND_MATCH_CASE, "Match &case"},
    {IDS_FIND_TYPE, "T&ype:"},
    {IDS_FIND_ID, "&ID:"},
    {IDS_FIND_BUTTON, "&Find"},
    {IDS_FIND_PREVIOUS, "< Pre&vious"},
    {IDS_FIND_NEXT, "&Next >"},
    {IDS_FIND_EDIT, "&Edit..."},
    {IDS_FIND_DELETE, "&Delete"},
    {IDS_FIND_DELETE_ALL, "Delete &All Found..."},
    {IDS_FIND_REPLACE, "&Replace..."},
    {IDS_REPLACE_FIND, "Fi&nd:"},
    {IDS_REPLACE_WITH, "Replace &with:"},
    {IDS_REPLACE_IN, "In:"},
    {IDS_REPLACE_IN_TARGETS, "&Targets"},
    {IDS_REPLACE_IN_SOURCES, "&Sources"},
    {IDS_REPLACE_IN_BOTH, "&Both"},
    {IDS_INCONSISTENT_NONE, "Every source in the TM has one translation."},
    {IDS_NEEDS_CONDITION, "Give a text, a type or an ID to look for first."},
    {IDS_CLEANUP_DONE_TITLE, "%s: the changes can be undone with Edit, Undo."},
    {IDS_INCONSISTENT_COUNT, "Sources with more than one translation: %s."},
    {IDS_UNDO_TYPING, "&Undo\tCtrl+Z"},
    {IDS_MARKS_LEGEND,
     "Struck through: words of this hit that your text lacks.\nUnderlined: words of your "
     "text that this hit lacks, where they would go.\nAt 99% and 98% the words are the "
     "same: the marks show where the texts differ otherwise."},
    {IDS_NUMBERS_ADAPTED,
     "Numbers adapted to your text (in bold). The stored translation: %s"},
    {IDS_NUMBER_NOT_ONCE,
     "Not adapted: %s of this hit is %d times in the translation, not once."},
    {IDS_NUMBER_TWO_WAYS,
     "Not adapted: %s of this hit stands for two different numbers of your text."},
    {IDS_IMPORT_UNTRANSLATED, "   without a translation to take = %d."},
    {IDS_IMPORT_MORE_FILTERS,
     "TMX Documents (*.tmx)|*.tmx|Translated XLIFF and PO Files (*.xlf, *.xliff, *.po)|"
     "*.xlf;*.xliff;*.po"},
    {IDS_PRETRANSLATE_TITLE, "Pre-translate Document"},
    {IDS_PRETRANSLATE_OPEN_TITLE, "Select The Document To Pre-translate"},
    {IDS_PRETRANSLATE_FILTER,
     "XLIFF and PO Files (*.xlf, *.xliff, *.po, *.pot)|*.xlf;*.xliff;*.po;*.pot|All files "
     "(*.*)|*.*||"},
    {IDS_PRETRANSLATE_SAVE_TITLE, "Save The Pre-translated Document As"},
    {IDS_PRETRANSLATE_THRESHOLD, "&Fill units matched at (%):"},
    {IDS_PRETRANSLATE_EXACT, "&Exact matches only"},
    {IDS_PRETRANSLATE_OVERWRITE, "&Overwrite existing translations"},
    {IDS_PRETRANSLATE_REVIEW, "&Mark 100% matches for review too"},
    {IDS_PRETRANSLATING, "Pre-translating the document..."},
    {IDS_PRETRANSLATE_FAILED, "The document '%s' cannot be pre-translated: %s."},
    {IDS_PRETRANSLATE_NOT_WRITTEN, "The pre-translated document cannot be written to '%s': %s."},
    {IDS_PRETRANSLATE_CANCELLED, "Pre-translation cancelled: nothing was written."},
    {IDS_SHARED_TM_OPEN_FAILED, "Could not open the shared TM '%s': %s."},
    {IDS_SHARED_TM_CHANGE_FAILED,
     "The shared TM '%s' did not take the change, and nothing of it since the last "
     "save was kept: %s."},
    {IDS_OPEN_SHARED_TITLE, "Open Shared TM"},
    {IDS_OPEN_SHARED_PROMPT,
     "The program keeps no password: PostgreSQL's password file (.pgpass) or\n"
     "service file gives one, or the server knows you by your login."},
    {IDS_SHARED_TM_NOT_FOUND,
     "The database of '%s' holds no TM of that name: tarvenna-tm new makes one."},
    {IDS_ENTRY_HISTORY, "Added %s by %s; last changed %s by %s."},
    {IDS_SHARED_TM_READ_ONLY,
     "The database lets this role read the shared TM '%s' but not change it (%s). "
     "Nothing of the change was kept."},
    {IDS_SOURCE_COPIED, "The source text is on the clipboard."},
    {IDS_COMMAND_COPY_TARGET, "Copy &Target"},
    {IDS_COMMAND_COPY_SOURCE, "Copy &Source"},
    {IDS_TM_LANGUAGES, "%s \u2192 %s, %s"},
    {IDS_SHARED_SERVER, "&Server:"},
    {IDS_SHARED_PORT, "&Port:"},
    {IDS_SHARED_DATABASE, "&Database:"},
    {IDS_SHARED_USER, "&User name:"},
    {IDS_SHARED_TM_NAME, "&TM name:"},
    {IDS_SHARED_OPTIONS, "&Other settings:"},
    {IDS_SHARED_ADDRESS, "Address:"},
    {IDS_SHARED_SERVER_HINT, "this computer"},
    {IDS_SHARED_PORT_HINT, "5432"},
    {IDS_SHARED_OPTIONS_HINT, "sslmode=require"},
    {IDS_SHARED_NO_TM_NAME, "Enter the name of the TM in the database."},
    {IDS_TM_IN_USE_OPEN_READ_ONLY,
     "The TM file '%s' is in use by another program.\n\nOpen it read-only? Queries and "
     "exports work; adding and changing entries wait until the other program has "
     "closed it and the TM is opened again."},
    {IDS_READ_ONLY_TITLE, "%s (read-only)"},
    {IDS_TM_LANGUAGES_READ_ONLY, "%s \u2192 %s, %s, read-only"},
    {IDS_PROGRESS_PERCENT, "%s %d%%"},
    {IDS_TM_FULL,
     "The TM file '%s' has reached 4 GB, the most a TM file can hold: nothing more "
     "can be added to it. A memory this large belongs in a shared TM on a database "
     "server."},
    {IDS_IMPORT_CANCELLED,
     "The import of the file '%s' was cancelled: none of its entries were added, and "
     "the TM is as it was."},
    {IDS_EXPORT_CANCELLED, "The export to '%s' was cancelled; no file was written."},
    {IDS_COMMAND_IMPORT, "Import Entries"},
    {IDS_OPENING_TM, "Opening the TM..."},
    {IDS_OPEN_CANCELLED, "The TM '%s' was not opened: opening it was cancelled."},
    {IDS_COMMAND_OPEN, "Open TM"},
    {IDS_SAVING_TM, "Saving the TM..."},
    {IDS_SAVE_CANCELLED,
     "The change was not saved: saving it was cancelled, and the TM '%s' is as it was "
     "last saved."},
    {IDS_COMMAND_SAVE, "Save Changes"},
    {ID_FILE_ADD_ENTRY, "Adds an entry to the TM\nAdd"},
    {ID_FILE_EXPORT_TMX, "Exports the TM to TMX\nExport To TMX"},
    {ID_FILE_IMPORT_ENTRIES,
     "Adds entries from a tab-delimited file\nAdd Entries"},
    {ID_HELP_MAKER_SITE, "Goes to the Orvel Web Site"},
    {ID_HELP_MAGAZINE_SITE,
     "Goes to the Multilingual Computing & Technology Web site"},
    {ID_HELP_OPENTAG_SPEC, "Goes to the OpenTag Web site"},
    {ID_HELP_TMX_SPEC, "Goes to the TMX Web site"},
    {ID_EDIT_ENTRY, "Changes the selected entry\nEdit Entry"},
    {ID_DELETE_ENTRY, "Deletes the selected entry from the TM\nDelete Entry"},
    {ID_CLEANUP_DUPLICATES,
     "Deletes the older of entries with the same source and target\nRemove Duplicates"},
    {ID_CLEANUP_UNTRANSLATED,
     "Deletes the entries whose target is empty or repeats the source\nRemove Untranslated"},
    {ID_CLEANUP_INCONSISTENT,
     "Lists the sources stored with more than one translation\nInconsistent Translations"},
    {ID_VIEW_MARK_DIFFERENCES,
     "Marks where the selected hit differs from your text\nMark Differences"},
    {ID_VIEW_ADAPT_NUMBERS,
     "Shows a hit that differs only in numbers with your text's numbers\nAdapt Numbers"},
    {ID_FILE_PRETRANSLATE,
     "Fills an XLIFF or PO document's units from the TM\nPre-translate Document"},
    {ID_FILE_OPEN_SHARED,
     "Opens a team's TM in a PostgreSQL database\nOpen Shared TM"},
    {ID_EDIT_TAKE_MATCH,
     "Puts the selected hit's target on the clipboard, as a double-click does\n"
     "Take Match (Ctrl+Enter)"},
    {ID_EDIT_COPY_SOURCE, "Puts the selected hit's source on the clipboard\nCopy Source"},
    {ID_VIEW_TARGETS_IN_LIST,
     "Shows each hit's target beside its source in the list\nTargets in the Hit List"},
    {IDS_APP_TITLE, "Tarvenna"},
    {IDS_IDLE_MESSAGE, "Ready"},
    {ID_FILE_NEW, "Creates a new TM\nNew (Ctrl+N)"},
    {ID_FILE_OPEN, "Opens an existing TM\nOpen (Ctrl+O)"},
    {ID_FILE_EXPORT_OPENTAG, "Exports the TM to OpenTag\nExport To OpenTag"},
    {ID_FILE_MRU_FILE1 + 0, "Opens this TM"},
    {ID_FILE_MRU_FILE1 + 1, "Opens this TM"},
    {ID_FILE_MRU_FILE1 + 2, "Opens this TM"},
    {ID_FILE_MRU_FILE1 + 3, "Opens this TM"},
    {ID_FILE_MRU_FILE1 + 4, "Opens this TM"},
    {ID_FILE_MRU_FILE1 + 5, "Opens this TM"},
    {ID_FILE_MRU_FILE1 + 6, "Opens this TM"},
    {ID_FILE_MRU_FILE1 + 7, "Opens this TM"},
    {ID_EDIT_COPY, "Copies the selection to the Clipboard\nCopy (Ctrl+C)"},
    {ID_EDIT_CUT,
     "Cuts the selection and moves to the Clipboard\nCut (Ctrl+X)"},
    {ID_EDIT_FIND,
     "Finds entries by their source, target, type or ID, to correct them\nFind (Ctrl+F)"},
    {ID_EDIT_PASTE,
     "Inserts Clipboard contents at the insertion point\nPaste (Ctrl+V)"},
    {ID_EDIT_UNDO, "Undoes the last editing action\nUndo (Ctrl+Z)"},
    {ID_EDIT_REDO, "Does again what was undone\nRedo (Ctrl+Y)"},
    {ID_APP_ABOUT, "Displays application information\nAbout"},
    {ID_APP_EXIT, "Quits the application\nExit"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
    {ID_INDICATOR_EXT, "EXT"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_INDICATOR_OVR, "OVR"},
    {ID_VIEW_TOOLBAR, "Shows or hides the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Shows or hides the status bar\nToggle StatusBar"},
    {IDS_SC_SIZE, "Changes the window size"},
    {IDS_SC_MOVE, "Changes the window position"},
    {IDS_SC_MINIMIZE, "Reduces the window to an icon"},
    {IDS_SC_MAXIMIZE, "Enlarges the window to full size"},
    {IDS_SC_NEXT_WINDOW, "Switches to the next document window"},
    {IDS_SC_PREV_WINDOW, "Switches to the previous document window"},
    {IDS_SC_CLOSE, "Closes the application"},
    {IDS_SC_RESTORE, "Restores the window to normal size"},
    {IDS_SC_TASK_LIST, "Activates Task List"},
    {IDS_OPEN_TITLE, "Open"},
    {IDS_ALL_FILES_FILTER, "All Files (*.*)"},
    {IDP_PARSE_INT, "Please enter an integer."},
    {IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
};

// Lookups search the table by halves, so it must stay in ascending order
// without repeats; the compiler checks that.
constexpr bool IdsAscend() {
  for (std::size_t i = 1; i < std::size(kStrings); ++i) {
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  }
  return true;
}
static_assert(IdsAscend(), "string table ids must ascend without repeats");

}  // namespace

const char* FindStringResource(int id) {
  std::size_t low = 0;
  std::size_t high = std::size(kStrings);
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (kStrings[mid].id < id) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low < std::size(kStrings) && kStrings[low].id == id) {
    return kStrings[low].text;
  }
  return nullptr;
}

const StringResource* StringTableBegin() { return std::begin(kStrings); }
const StringResource* StringTableEnd() { return std::end(kStrings); }
