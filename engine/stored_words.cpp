// TmEngine's word index and the copy of it stored beside the TM
// (word_index_file.h): loaded rather than built where it is the index of
// the TM as it is, stored whenever the index in memory is that of the TM
// as saved.

#include "engine/tm_engine_rep.h"
#include "engine/word_index_file.h"

bool TmEngine::Rep::KeysAsSaved() const {
  // A save drops the records of deleted and edited entries from the disk,
  // but not from memory, where every record keeps its number.
  return !unsaved && (keysDeferred || keys.size() == savedKeysSize) &&
         !(recordsBuilt && records.deadCount() > 0);
}

const std::string& TmEngine::Rep::WordsPath() {
  if (wordsPath.empty()) {
    std::string canonical;
    if (env->CanonicalPath(path, &canonical).ok()) wordsPath = WordIndexPathFor(canonical);
  }
  return wordsPath;
}

bool TmEngine::PrepareQueries(const LoadProgress& progress) {
  Rep& rep = *rep_;
  if (!rep.file || rep.header.entryCount == 0 || rep.words.built() || rep.MapStoredWords()) {
    return true;
  }
  if (!rep.words.Build(rep.Keys(), progress)) return false;
  rep.StoreWords();
  return true;
}

bool TmEngine::Rep::MapStoredWords() {
  return KeysAsSaved() && !WordsPath().empty() &&
         MapWordIndex(env, wordsPath, WordsStamp(), static_cast<uint32_t>(header.entryCount),
                      savedKeysSize, &words);
}

WordIndex& TmEngine::Rep::Words() {
  if (words.built() || MapStoredWords()) return words;
  return RebuildWords();
}

WordIndex& TmEngine::Rep::RebuildWords() {
  words.Build(Keys());
  StoreWords();
  return words;
}

WordIndex& TmEngine::Rep::WordsInMemory() {
  if (!Words().CopyIntoMemory()) RebuildWords();
  return words;
}

void TmEngine::Rep::StoreWords() {
  // A mapped index is the stored one.
  if (!words.built() || words.mapped() || !KeysAsSaved() || WordsPath().empty()) return;
  StoreWordIndex(env, wordsPath, WordsStamp(), words);
}
