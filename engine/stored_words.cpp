// TmEngine's word index and the copy of it stored beside the TM
// (word_index_file.h): loaded rather than built where it is the index of
// the TM as it is, stored whenever the index in memory is that of the TM
// as saved.

#include "engine/tm_engine_rep.h"
#include "engine/word_index_file.h"

bool TmEngine::Rep::KeysAsSaved() const {
  // A save drops the records of deleted and edited entries from the disk,
  // but not from memory, where every record keeps its number.
  return !unsaved && keys.size() == savedKeysSize &&
         !(recordsBuilt && records.deadCount() > 0);
}

const std::string& TmEngine::Rep::WordsPath() {
  if (wordsPath.empty()) {
    std::string canonical;
    if (env->CanonicalPath(path, &canonical).ok()) wordsPath = WordIndexPathFor(canonical);
  }
  return wordsPath;
}

void TmEngine::PrepareQueries() {
  if (rep_->file && !rep_->keys.empty()) rep_->Words();
}

WordIndex& TmEngine::Rep::Words() {
  if (words.built()) return words;
  if (KeysAsSaved() && !WordsPath().empty() &&
      LoadWordIndex(env, wordsPath, WordIndexStamp(savedHeader, keys),
                    static_cast<uint32_t>(header.entryCount), keys.size(), &words)) {
    return words;
  }
  words.Build(keys);
  StoreWords();
  return words;
}

void TmEngine::Rep::StoreWords() {
  if (!words.built() || !KeysAsSaved() || WordsPath().empty()) return;
  StoreWordIndex(env, wordsPath, WordIndexStamp(savedHeader, keys), words);
}
