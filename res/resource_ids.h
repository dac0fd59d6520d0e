// The numbers of the program's resources: the resource script's own
// vocabulary, shared by the resource tables, the XRC file and the code.
//
// One number can name several kinds of resource (menu, accelerators, icon,
// toolbar and document string 128 belong together) and a control number is
// only unique inside its dialog, so several names may share one value.

#ifndef TARVENNA_RES_RESOURCE_IDS_H_
#define TARVENNA_RES_RESOURCE_IDS_H_

// Resources of the main frame: menu, accelerator table, icon, toolbar (with
// its bitmap) and the document string.
constexpr int IDR_MAINFRAME = 128;

// Dialog templates. 101 is the query form that fills the main frame.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_QUERY_FORM = 101;
// 130 and 131 are also the numbers of other kinds of resource, such as string 131 and bitmap 131;
// this is allowed because each kind has its own numbering.
constexpr int IDD_ADD_ENTRY = 130;
constexpr int IDD_NEW_TM = 131;

// The size of the query form (template 101) in dialog units: the main
// window's client area starts at this size.
constexpr int kQueryFormWidthDlu = 280;
// Dialog units follow the dialog's font, so the starting size in pixels differs from system to
// system.
constexpr int kQueryFormHeightDlu = 160;

// Bitmaps besides the toolbar's.
constexpr int IDB_LOGO = 131;

// Controls. Dialogs 130 and 131 and the query form reuse some numbers.
constexpr int IDC_QUERY_TEXT = 1000;
constexpr int IDC_QUERY = 1001;
constexpr int IDC_RESULTS = 1002;
constexpr int IDC_SOURCE = 1003;
// IDC_SOURCE and IDC_SOURCE_LOCALE share 1003, as do the pairs on 1004, 1006 (IDC_TYPE,
// IDC_THRESHOLD) and 1017 (IDC_Y, IDC_CONCORDANCE). Each pair must stay in different dialogs,
// since inside one dialog a number has to pick out a single control.
constexpr int IDC_SOURCE_LOCALE = 1003;
constexpr int IDC_TARGET = 1004;
constexpr int IDC_TARGET_LOCALE = 1004;
constexpr int IDC_ID = 1005;
constexpr int IDC_TYPE = 1006;
constexpr int IDC_THRESHOLD = 1006;
constexpr int IDC_THRESHOLD_SPIN = 1007;
constexpr int IDC_SOURCE_KEY = 1008;
constexpr int IDC_LOGO = 1009;
constexpr int IDC_MATCH_COUNT = 1010;
// Control numbers need not be consecutive; 1011, 1012 and 1014 are taken by no name here.
constexpr int IDC_TM_PATH = 1013;
constexpr int IDC_ENTRY_COUNT = 1015;
constexpr int IDC_X = 1016;
constexpr int IDC_Y = 1017;
constexpr int IDC_CONCORDANCE = 1017;
constexpr int IDC_CX = 1018;
constexpr int IDC_CY = 1019;
constexpr int IDC_ENCODING = 1030;
// 1129 lies outside the run of its neighbours. A control number needs only to be unique within its
// own dialog.
constexpr int IDC_BROWSE = 1129;
constexpr int IDC_IN_TARGETS = 1031;
// The Find window's controls and the Replace dialog's.
constexpr int IDC_FIND_SOURCE = 1040;
constexpr int IDC_FIND_TARGET = 1041;
constexpr int IDC_FIND_WORDS = 1042;
constexpr int IDC_FIND_PHRASE = 1043;
constexpr int IDC_FIND_REGEX = 1044;
constexpr int IDC_FIND_MATCH_CASE = 1045;
constexpr int IDC_FIND_TYPE = 1046;
constexpr int IDC_FIND_ID = 1047;
constexpr int IDC_FIND_GO = 1048;
constexpr int IDC_FIND_RESULTS = 1049;
constexpr int IDC_FIND_PAGE = 1050;
constexpr int IDC_FIND_PREVIOUS = 1051;
constexpr int IDC_FIND_NEXT = 1052;
constexpr int IDC_FIND_EDIT = 1053;
constexpr int IDC_FIND_DELETE = 1054;
constexpr int IDC_FIND_DELETE_ALL = 1055;
constexpr int IDC_FIND_REPLACE = 1056;
// The Replace dialog starts at 1060, which leaves 1057 to 1059 free after the Find window's
// controls.
constexpr int IDC_REPLACE_FIND = 1060;
constexpr int IDC_REPLACE_WITH = 1061;
constexpr int IDC_REPLACE_IN = 1062;
constexpr int IDC_REPLACE_REGEX = 1063;
constexpr int IDC_REPLACE_MATCH_CASE = 1064;
// The IDS_ strings with matching names (313–333, 349–352, 368–377) are separate numbers in the
// string table, not these control numbers.
constexpr int IDC_PRETRANSLATE_THRESHOLD = 1070;
constexpr int IDC_PRETRANSLATE_EXACT = 1071;
constexpr int IDC_PRETRANSLATE_OVERWRITE = 1072;
constexpr int IDC_PRETRANSLATE_REVIEW = 1073;
constexpr int IDC_SHARED_SERVER = 1074;
constexpr int IDC_SHARED_PORT = 1075;
constexpr int IDC_SHARED_DATABASE = 1076;
constexpr int IDC_SHARED_USER = 1077;
constexpr int IDC_SHARED_TM_NAME = 1078;
constexpr int IDC_SHARED_OPTIONS = 1079;
constexpr int IDC_SHARED_ADDRESS = 1080;

// Commands. The number of a command is also the number of its prompt in the
// string table.
constexpr int ID_FILE_ADD_ENTRY = 32772;
constexpr int ID_FILE_EXPORT_TMX = 32774;
constexpr int ID_FILE_IMPORT_ENTRIES = 32776;
constexpr int ID_HELP_MAKER_SITE = 32782;
constexpr int ID_HELP_MAGAZINE_SITE = 32783;
constexpr int ID_HELP_OPENTAG_SPEC = 32784;
constexpr int ID_HELP_TMX_SPEC = 32785;
constexpr int ID_EDIT_ENTRY = 32786;
constexpr int ID_DELETE_ENTRY = 32787;
constexpr int ID_CLEANUP_DUPLICATES = 32788;
constexpr int ID_CLEANUP_UNTRANSLATED = 32789;
constexpr int ID_CLEANUP_INCONSISTENT = 32790;
constexpr int ID_VIEW_MARK_DIFFERENCES = 32791;
constexpr int ID_VIEW_ADAPT_NUMBERS = 32792;
constexpr int ID_FILE_PRETRANSLATE = 32793;
constexpr int ID_FILE_OPEN_SHARED = 32794;
constexpr int ID_EDIT_TAKE_MATCH = 32795;
constexpr int ID_EDIT_COPY_SOURCE = 32796;
constexpr int ID_VIEW_TARGETS_IN_LIST = 32797;
// 57600 to 57681 hold the common file, edit, application and pane commands. The gaps, such as
// 57602, are free.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_EXPORT_OPENTAG = 57604;
// 57616 to 57631 inclusive form the recent-file range, 16 numbers in all, and no other command
// here is numbered inside it.
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_FILE_MRU_LAST = 57631;  // room for 16 recent files
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_FIND = 57636;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
// F6 and Shift+F6 in the accelerator table fire these two.
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
// The bars' window numbers double as the commands that show or hide them.
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Status bar panes: the message pane and the keyboard indicators.
constexpr int ID_SEPARATOR = 0;
constexpr int ID_INDICATOR_EXT = 59136;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int ID_INDICATOR_OVR = 59140;

// Strings that are not command prompts.
constexpr int IDS_ERROR_ADDING_ENTRY = 129;
constexpr int IDS_ENTRY_EXISTS = 130;
constexpr int IDS_EMPTY_ENTRY = 131;
constexpr int IDS_IMPORT_FAILED = 132;
constexpr int IDS_OPEN_OR_CREATE_FAILED = 133;
constexpr int IDS_IMPORT_EXPLANATION = 134;
constexpr int IDS_EXPORTING_OPENTAG = 135;
constexpr int IDS_EXPORTING_TMX = 136;
constexpr int IDS_IMPORTING = 137;
constexpr int IDS_FILE_EXISTS = 138;
// The numbers jump from 138 to 200; nothing here uses 139 to 199.
constexpr int IDS_IMPORT_DONE = 200;
constexpr int IDS_KEY_ERROR = 201;
constexpr int IDS_KEY_EMPTY = 202;
constexpr int IDS_ONE_MATCH = 203;
constexpr int IDS_MATCHES = 204;
constexpr int IDS_OPENTAG_FILTER = 205;
constexpr int IDS_OPENTAG_TITLE = 206;
constexpr int IDS_TMX_FILTER = 207;
constexpr int IDS_TMX_TITLE = 208;
constexpr int IDS_IMPORT_FILTER = 209;
constexpr int IDS_IMPORT_TITLE = 210;
constexpr int IDS_TM_FILTER = 211;
constexpr int IDS_BROWSE_TM_TITLE = 212;
constexpr int IDS_ONE_ENTRY = 213;
constexpr int IDS_ENTRIES = 214;
constexpr int IDS_EXPORT_OVER_TM = 215;
constexpr int IDS_EXPORT_FAILED = 216;
constexpr int IDS_TM_IN_USE = 217;
constexpr int IDS_SAVE_FAILED = 218;
constexpr int IDS_CANNOT_READ_FILE = 219;
constexpr int IDS_PROGRESS = 220;
// Why a TM could not be opened, changed, imported into or exported.
constexpr int IDS_OPEN_NOT_FOUND = 221;
constexpr int IDS_OPEN_NOT_A_FILE = 222;
constexpr int IDS_OPEN_NOT_A_TM = 223;
constexpr int IDS_OPEN_OTHER_LOCALES = 224;
constexpr int IDS_OPEN_DAMAGED = 225;
constexpr int IDS_OPEN_CANNOT_LOCK = 226;
constexpr int IDS_OPEN_HARD_LINKED = 227;
constexpr int IDS_JOURNAL_UNREADABLE = 228;
constexpr int IDS_JOURNAL_NOT_OURS = 229;
constexpr int IDS_JOURNAL_FAILED = 230;
constexpr int IDS_RECOVERY_FAILED = 231;
constexpr int IDS_OPEN_IO_ERROR = 232;
constexpr int IDS_WRITE_FAILED = 233;
constexpr int IDS_IMPORT_STOPPED = 234;
constexpr int IDS_IMPORT_READ_FAILED = 235;
constexpr int IDS_EXPORT_ENTRY_UNREADABLE = 236;
constexpr int IDS_TM_BUSY = 237;
constexpr int IDS_UNREPRESENTABLE = 238;
constexpr int IDS_TARGET_COPIED = 240;
constexpr int IDS_IMPORT_MALFORMED = 241;
constexpr int IDS_IMPORT_TMX_READ_FAILED = 242;
constexpr int IDS_IMPORT_SKIPPED = 243;
constexpr int IDS_IMPORT_UNREPRESENTABLE = 244;
constexpr int IDS_TMX_IMPORT_FILTER = 245;
constexpr int IDS_TMX14_FILTER = 246;
constexpr int IDS_IMPORT_NOT_IN_FILE_ENCODING = 247;
constexpr int IDS_EXPORT_OVER_ANOTHER_TM = 248;
constexpr int IDS_EXPORT_ENCODING_UNDECLARABLE = 249;
constexpr int IDS_EXPORT_ENTRIES_ALTERED = 250;
constexpr int IDS_XML_CANNOT_CARRY = 251;
constexpr int IDS_IMPORT_NOT_TMX = 252;
constexpr int IDS_DOCUMENT_XLIFF = 253;
constexpr int IDS_DOCUMENT_OPENTAG = 254;
constexpr int IDS_DOCUMENT_TBX = 255;
constexpr int IDS_DOCUMENT_XML = 256;
constexpr int IDS_IMPORT_SEVERAL_SEGMENTS = 257;
constexpr int IDS_IMPORT_SEVERAL_TARGETS = 258;
constexpr int IDS_IMPORT_SEVERAL_SOURCES = 259;
constexpr int IDS_LOCALE_NOT_A_TAG = 260;
constexpr int IDS_LOCALES_TOO_LONG = 261;
constexpr int IDS_IMPORT_NO_WORDS = 262;
constexpr int IDS_IMPORT_FAILED_AT = 263;
constexpr int IDS_AT_LINE = 264;
constexpr int IDS_AT_LINES = 265;
constexpr int IDS_NO_WORDS = 266;
constexpr int IDS_FILE_ENCODING_LABEL = 267;
constexpr int IDS_FILE_ENCODING_CHOICES = 268;
constexpr int IDS_OPEN_EXISTS = 269;
constexpr int IDS_TM_BUSY_OPENING = 270;
constexpr int IDS_JOURNAL_DAMAGED = 271;
constexpr int IDS_JOURNAL_SET_ASIDE = 272;
constexpr int IDS_ENTRY_GONE = 273;
constexpr int IDS_EDIT_DUPLICATE = 274;
// Clean-up counts come in pairs, one for a change made and one for a dry run. CleanupReportText
// picks DELETED or WOULD_DELETE, and CHANGED or WOULD_CHANGE, by its dryRun flag, and fills each
// with one argument, the count.
constexpr int IDS_CLEANUP_DELETED = 275;
constexpr int IDS_CLEANUP_WOULD_DELETE = 276;
constexpr int IDS_CLEANUP_CHANGED = 277;
constexpr int IDS_CLEANUP_WOULD_CHANGE = 278;
constexpr int IDS_CLEANUP_LEFT_DUPLICATES = 279;
constexpr int IDS_CLEANUP_LEFT_NO_WORDS = 280;
constexpr int IDS_CLEANUP_CANCELLED = 281;
// CleanupReportText also uses this for a clean-up whose search was invalid, filled with the status
// message.
constexpr int IDS_SEARCH_INVALID = 282;
constexpr int IDS_CLEANUP_UNCOMMITTED = 283;
constexpr int IDS_CLEANUP_UNREADABLE = 284;
constexpr int IDS_EDIT_NO_WORDS = 285;
constexpr int IDS_COMMAND_DELETE_ENTRY = 286;
constexpr int IDS_COMMAND_EDIT_ENTRY = 287;
constexpr int IDS_CONFIRM_DELETE = 288;
constexpr int IDS_EDIT_ENTRY_TITLE = 289;
constexpr int IDS_FIND_TITLE = 290;
constexpr int IDS_FIND_PAGE = 291;
constexpr int IDS_FIND_PAGE_MORE = 292;
constexpr int IDS_FIND_NONE = 293;
constexpr int IDS_COMMAND_REMOVE_DUPLICATES = 294;
constexpr int IDS_COMMAND_REMOVE_UNTRANSLATED = 295;
constexpr int IDS_COMMAND_DELETE_FOUND = 296;
constexpr int IDS_COMMAND_REPLACE = 297;
constexpr int IDS_INCONSISTENT_TITLE = 298;
constexpr int IDS_CLEANUP_NOTHING = 299;
constexpr int IDS_CLEANUP_WORKING = 300;
constexpr int IDS_CLEANUP_APPLYING = 301;
constexpr int IDS_COLUMN_ACTION = 302;
constexpr int IDS_COLUMN_SOURCE = 303;
constexpr int IDS_COLUMN_TARGET = 304;
constexpr int IDS_COLUMN_NEW_SOURCE = 305;
constexpr int IDS_COLUMN_NEW_TARGET = 306;
constexpr int IDS_COLUMN_TYPE = 307;
constexpr int IDS_ACTION_DELETE = 308;
constexpr int IDS_ACTION_CHANGE = 309;
constexpr int IDS_ACTION_KEEP_DUPLICATE = 310;
constexpr int IDS_ACTION_KEEP_NO_WORDS = 311;
constexpr int IDS_APPLY = 312;
constexpr int IDS_FIND_SOURCE = 313;
constexpr int IDS_FIND_TARGET = 314;
constexpr int IDS_FIND_WORDS = 315;
constexpr int IDS_FIND_PHRASE = 316;
constexpr int IDS_FIND_REGEX = 317;
constexpr int IDS_FIND_MATCH_CASE = 318;
constexpr int IDS_FIND_TYPE = 319;
constexpr int IDS_FIND_ID = 320;
constexpr int IDS_FIND_BUTTON = 321;
constexpr int IDS_FIND_PREVIOUS = 322;
constexpr int IDS_FIND_NEXT = 323;
constexpr int IDS_FIND_EDIT = 324;
constexpr int IDS_FIND_DELETE = 325;
constexpr int IDS_FIND_DELETE_ALL = 326;
constexpr int IDS_FIND_REPLACE = 327;
constexpr int IDS_REPLACE_FIND = 328;
constexpr int IDS_REPLACE_WITH = 329;
constexpr int IDS_REPLACE_IN = 330;
constexpr int IDS_REPLACE_IN_TARGETS = 331;
constexpr int IDS_REPLACE_IN_SOURCES = 332;
constexpr int IDS_REPLACE_IN_BOTH = 333;
constexpr int IDS_INCONSISTENT_NONE = 334;
constexpr int IDS_NEEDS_CONDITION = 335;
constexpr int IDS_CLEANUP_DONE_TITLE = 336;
constexpr int IDS_INCONSISTENT_COUNT = 337;
constexpr int IDS_UNDO_TYPING = 338;
constexpr int IDS_MARKS_LEGEND = 339;
constexpr int IDS_NUMBERS_ADAPTED = 340;
constexpr int IDS_NUMBER_NOT_ONCE = 341;
constexpr int IDS_NUMBER_TWO_WAYS = 342;
constexpr int IDS_IMPORT_UNTRANSLATED = 343;
constexpr int IDS_IMPORT_MORE_FILTERS = 344;
constexpr int IDS_PRETRANSLATE_TITLE = 345;
constexpr int IDS_PRETRANSLATE_OPEN_TITLE = 346;
constexpr int IDS_PRETRANSLATE_FILTER = 347;
constexpr int IDS_PRETRANSLATE_SAVE_TITLE = 348;
constexpr int IDS_PRETRANSLATE_THRESHOLD = 349;
constexpr int IDS_PRETRANSLATE_EXACT = 350;
constexpr int IDS_PRETRANSLATE_OVERWRITE = 351;
constexpr int IDS_PRETRANSLATE_REVIEW = 352;
constexpr int IDS_PRETRANSLATING = 353;
constexpr int IDS_PRETRANSLATE_FAILED = 354;
constexpr int IDS_PRETRANSLATE_NOT_WRITTEN = 355;
constexpr int IDS_PRETRANSLATE_CANCELLED = 356;
constexpr int IDS_SHARED_TM_OPEN_FAILED = 357;
constexpr int IDS_SHARED_TM_CHANGE_FAILED = 358;
constexpr int IDS_OPEN_SHARED_TITLE = 359;
constexpr int IDS_OPEN_SHARED_PROMPT = 360;
constexpr int IDS_SHARED_TM_NOT_FOUND = 361;
constexpr int IDS_ENTRY_HISTORY = 362;
constexpr int IDS_SHARED_TM_READ_ONLY = 363;
constexpr int IDS_SOURCE_COPIED = 364;
constexpr int IDS_COMMAND_COPY_TARGET = 365;
constexpr int IDS_COMMAND_COPY_SOURCE = 366;
constexpr int IDS_TM_LANGUAGES = 367;
constexpr int IDS_SHARED_SERVER = 368;
constexpr int IDS_SHARED_PORT = 369;
constexpr int IDS_SHARED_DATABASE = 370;
constexpr int IDS_SHARED_USER = 371;
constexpr int IDS_SHARED_TM_NAME = 372;
constexpr int IDS_SHARED_OPTIONS = 373;
constexpr int IDS_SHARED_ADDRESS = 374;
constexpr int IDS_SHARED_SERVER_HINT = 375;
constexpr int IDS_SHARED_PORT_HINT = 376;
constexpr int IDS_SHARED_OPTIONS_HINT = 377;
constexpr int IDS_SHARED_NO_TM_NAME = 378;
constexpr int IDS_TM_IN_USE_OPEN_READ_ONLY = 379;
constexpr int IDS_READ_ONLY_TITLE = 380;
constexpr int IDS_TM_LANGUAGES_READ_ONLY = 381;
constexpr int IDS_PROGRESS_PERCENT = 382;
constexpr int IDS_TM_FULL = 383;
constexpr int IDS_IMPORT_CANCELLED = 384;
constexpr int IDS_EXPORT_CANCELLED = 385;
constexpr int IDS_COMMAND_IMPORT = 386;
constexpr int IDS_OPENING_TM = 387;
constexpr int IDS_OPEN_CANCELLED = 388;
constexpr int IDS_COMMAND_OPEN = 389;
constexpr int IDS_SAVING_TM = 390;
constexpr int IDS_SAVE_CANCELLED = 391;
constexpr int IDS_COMMAND_SAVE = 392;
// 57344 and 57345 lie below the lowest standard command, 57600, so they share no number with a
// command prompt.
constexpr int IDS_APP_TITLE = 57344;
constexpr int IDS_IDLE_MESSAGE = 57345;
// These and the IDS_SC_ strings (61184–61203) lie above the highest command number, 59393, so no
// command prompt can overlap them.
constexpr int IDS_OPEN_TITLE = 61440;
constexpr int IDS_ALL_FILES_FILTER = 61442;
constexpr int IDS_SC_SIZE = 61184;
constexpr int IDS_SC_MOVE = 61185;
constexpr int IDS_SC_MINIMIZE = 61186;
constexpr int IDS_SC_MAXIMIZE = 61187;
constexpr int IDS_SC_NEXT_WINDOW = 61188;
constexpr int IDS_SC_PREV_WINDOW = 61189;
constexpr int IDS_SC_CLOSE = 61190;
constexpr int IDS_SC_RESTORE = 61202;
constexpr int IDS_SC_TASK_LIST = 61203;
// Texts of the dialogs' data validation; %1 and %2 stand for numbers.
constexpr int IDP_PARSE_INT = 61712;
constexpr int IDP_PARSE_INT_RANGE = 61714;
constexpr int IDP_PARSE_STRING_SIZE = 61716;

// Parts of document string 128, split at its line feeds.
enum DocStringIndex {
  // Each value is the part's position, counting from 0, after the string is split at its line
  // feeds: kDocFilterExt is the fifth part.
  kDocWindowTitle = 0,
  kDocName = 1,
  kDocFileNewName = 2,
  kDocFilterName = 3,
  kDocFilterExt = 4,
  kDocRegFileTypeId = 5,
  kDocRegFileTypeName = 6,
};

// wx keeps menu and tool ids below 0x7FFF (Windows carries them as signed 16
// bits), and every command number here is 0x8000 or more. So a command
// travels through wx as its number less 0x8000; the two functions below are
// the only place that knows.
constexpr int kWxCommandOffset = 0x8000;
// ID_FILE_NEW, 57600, becomes 24832, and ID_FILE_ADD_ENTRY, 32772, becomes 4. The largest command
// here, 59393, becomes 26625, which is still below 0x7FFF. A new command must lie between 0x8000
// and 0xFFFE so that its wx id stays between 0 and 0x7FFE.
constexpr int WxCommandId(int command) { return command - kWxCommandOffset; }
// The inverse of WxCommandId: CommandFromWxId(WxCommandId(c)) is c for every command, and a wx id
// of 4 gives back 32772.
constexpr int CommandFromWxId(int wx_id) { return wx_id + kWxCommandOffset; }

#endif  // TARVENNA_RES_RESOURCE_IDS_H_
