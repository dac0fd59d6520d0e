// ImportTmx: fills the open TM from a TMX document, as other translation
// tools write them (TMX 1.1 to 1.4b; see tmx_reader.h for what is read).
//
// Of each translation unit, the variant in the TM's source locale and the
// one in its target locale are taken (letter case and "-" or "_" aside);
// where no variant is in that very locale, one in the same language with
// no region ("en" for EN-US) is. A unit without both is skipped and
// counted. The unit's tuid becomes the entry's ID, and the type and
// coordinates this program writes as properties come back, so that an
// export followed by an import gives every entry back. Each unit goes
// through AddEntry, with the counts of the tab-delimited import; a text the
// TM's encoding cannot hold is never stored altered: its unit counts "with
// error", and is counted among the unrepresentable ones.
//
// All or nothing: a document that is not well-formed, or not TMX, or that
// cannot be read to its end, adds nothing, and the report says where the
// fault is.

#ifndef TARVENNA_INTERCHANGE_IMPORT_TMX_H_
#define TARVENNA_INTERCHANGE_IMPORT_TMX_H_

#include <string>

#include "engine/tm_engine.h"
#include "interchange/interchange_result.h"

ImportReport ImportTmx(TmEngine& store, const std::string& fileName,
                       const ProgressCallback& progress = {});

// Whether the file holds a TMX document, by its first bytes.
bool IsTmxFile(Env* env, const std::string& fileName);

// Imports the file as TMX when it holds a TMX document, else as a
// tab-delimited file.
ImportReport ImportEntries(TmEngine& store, const std::string& fileName,
                           const ProgressCallback& progress = {});

#endif  // TARVENNA_INTERCHANGE_IMPORT_TMX_H_
