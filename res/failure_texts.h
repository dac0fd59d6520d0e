// The words for what went wrong with a TM, an import or an export, shared
// by the desktop program and the command-line tool so that both report a
// case alike. The texts come from the string table; the results are UTF-8.

#ifndef TARVENNA_RES_FAILURE_TEXTS_H_
#define TARVENNA_RES_FAILURE_TEXTS_H_

#include <initializer_list>
#include <string>

#include "engine/tm_failure.h"
#include "interchange/interchange_result.h"

// String `id` with its %s and %d filled in order by `arguments`.
std::string FormatString(int id, std::initializer_list<std::string> arguments);

// Why Open, Create or RollBackWithJournal failed.
std::string OpenFailureText(const TmFailure& failure);

// What a user should know of a TM that opened with its damaged journal set
// aside; empty when none was.
std::string SetAsideJournalText(const std::string& aside);

// Why AddEntry answered kError, or SaveIndex false.
std::string ChangeFailureText(const TmFailure& failure);

// What an import did: the counts when it read the whole file, and why not
// otherwise. `encoding` names the TM's encoding.
std::string ImportReportText(const ImportReport& report, const std::string& file,
                             const std::string& encoding);

// Why an export failed.
std::string ExportFailureText(const ExportReport& report,
                              const std::string& file);

// What a user should know of an export that succeeded; empty when nothing.
std::string ExportNoticeText(const ExportReport& report, const std::string& file);

// Why AddEntry answered kEmpty for `source`: "Empty entry.", and when the
// source is not blank, that a text without words cannot be found.
std::string EmptyEntryText(const std::string& source);

// A locale that is no well-formed language tag.
std::string LocaleNotATagText(const std::string& locale);
// Locales, well-formed each, that a TM of `encodingName` cannot keep whole.
std::string LocalesTooLongText(const std::string& sourceLocale,
                               const std::string& targetLocale,
                               const std::string& encodingName);

// A text the user gave with `characters` that no XML document can carry.
std::string XmlCannotCarryText(const std::string& characters);

// A text with `characters` that a TM of `encodingName` cannot hold.
std::string UnrepresentableText(const std::string& encodingName,
                                const std::string& characters);

#endif  // TARVENNA_RES_FAILURE_TEXTS_H_
