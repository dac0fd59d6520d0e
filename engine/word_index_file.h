// The word index kept beside a TM file ("<TM>-words", beside the TM's real
// file as its journal is), so that a process need not build the index from
// the KeyIndex before its first query.
//
// The file is a cache: the TM never depends on it. It holds a stamp of the
// TM's state it was made from (the saved header, the file's length and a
// sample of the KeyIndex's bytes), the index's image (mapped_word_index.h),
// and a checksum of each 4 KB page of both, read in place by a mapping
// that checks each page when first read. An index whose stamp is not that
// of the TM at hand (stale: the TM was changed, rolled back or compacted
// since; foreign: a copy of another TM put in its place) is not used; one
// whose pages fail their checksums (a crash while it was written, a damaged
// disk) is given up as soon as a query reads such a page. Either way the
// index is built again from the TM and the file written anew. A TM copied
// without it works as well, only its first query is slower.
//
// Written whole under a name of its own and renamed into place in one
// step, so that a reader never sees part of one; never synced, since a
// file lost or torn by a power cut fails its checksum and costs only its
// rebuilding. A file at its path that is not one of these is never
// replaced.

#ifndef TARVENNA_ENGINE_WORD_INDEX_FILE_H_
#define TARVENNA_ENGINE_WORD_INDEX_FILE_H_

#include <functional>
#include <string>

#include "engine/env.h"
#include "engine/key_index.h"
#include "engine/tm_format.h"
#include "engine/word_index.h"

// "<TM>-words" beside `canonicalTmPath`.
std::string WordIndexPathFor(const std::string& canonicalTmPath);

// What ties an index to one saved state of one TM: its header as saved,
// the file's length, and a checksum of the KeyIndex's first and last 4 KB
// and of 32 stretches spread over the rest. `keys` must be the KeyIndex as
// saved.
std::string WordIndexStamp(const TmHeader& savedHeader, const KeyIndex& keys);
// The same, reading the KeyIndex of `keysSize` bytes through `read` (false
// when it could not: the stamp is then that of no TM).
using KeyIndexReader = std::function<bool(uint32_t at, uint32_t length, uint8_t* out)>;
std::string WordIndexStamp(const TmHeader& savedHeader, uint32_t keysSize,
                           const KeyIndexReader& read);

// Maps the index stored at `path` into `index` if it carries `stamp` and
// its sizes are whole; false (the index cleared) otherwise, for whatever
// reason.
bool MapWordIndex(Env* env, const std::string& path, const std::string& stamp,
                   uint32_t records, uint32_t keysSize, WordIndex* index);

// Stores `index` at `path` with `stamp`, unless something that is no stored
// word index stands there.
Status StoreWordIndex(Env* env, const std::string& path, const std::string& stamp,
                      const WordIndex& index);

#endif  // TARVENNA_ENGINE_WORD_INDEX_FILE_H_
