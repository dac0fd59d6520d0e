// File, Pre-translate Document: the TM applied to an XLIFF or PO document
// the user chooses, with the options of CPretranslateDlg, written to a new
// file the user names. Long documents show their progress and can be
// cancelled, which writes nothing; the report ends it.

#ifndef TARVENNA_APP_PRETRANSLATE_COMMAND_H_
#define TARVENNA_APP_PRETRANSLATE_COMMAND_H_

class TranslationMemory;
class wxWindow;

void PretranslateDocument(TranslationMemory& tm, wxWindow* owner);

#endif  // TARVENNA_APP_PRETRANSLATE_COMMAND_H_
