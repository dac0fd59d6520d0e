// EntrySearch: a walk over the live entries of an open TM in KeyIndex
// order (the order they were added), all of them or those a SearchFilter
// finds (TmEngine::Search). FileTm hands it out as its TmIterator.
//
// A search whose conditions name key words (TextMatcher::RequiredKeyWords)
// reads only the entries the word indexes list for them: the sources'
// WordIndex, and the targets' TargetWordIndex, which the first such search
// of the targets builds by reading every entry once. Any other search
// reads every entry, through a window over the file.

#ifndef TARVENNA_ENGINE_ENTRY_SEARCH_H_
#define TARVENNA_ENGINE_ENTRY_SEARCH_H_

#include <cstdint>
#include <string>

#include "engine/status.h"
#include "engine/tm_entry.h"

class EntrySearch {
 public:
  virtual ~EntrySearch() = default;

  virtual bool Valid() const = 0;
  virtual void Next() = 0;
  // While Valid(): where the entry lies, the entry, its source key's words.
  virtual int32_t entryOffset() const = 0;
  virtual const TmEntry& entry() const = 0;
  virtual std::string keyWords() const = 0;
  // Once not Valid(): ok at the end, otherwise why the walk stopped early
  // (an entry that cannot be read, the TM changed, a filter that cannot be
  // searched for).
  virtual Status status() const = 0;
};

#endif  // TARVENNA_ENGINE_ENTRY_SEARCH_H_
