/*
 * Builds and queries an in-memory map from each target word to the records that hold it. Every Add
 * takes the next record number and appends it to the posting list of each blank-separated word.
 * RecordsHoldingAll looks each asked word up in the dictionary and intersects the posting lists of
 * those words.
 */
#include "engine/target_word_index.h"

void TargetWordIndex::Add(const std::string& joined) {
  const uint32_t number = records_++;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(joined.data());
  // An empty string still takes a number but adds to no list, so a wordless or deleted record
  // keeps later numbers in step with the RecordTable.
  for (size_t start = 0; start < joined.size();) {
    size_t end = joined.find(' ', start);
    if (end == std::string::npos) end = joined.size();
    const uint32_t id = words_.FindOrAdd(KeyWord{bytes + start, static_cast<uint32_t>(end - start)});
    // Only an id one past the last list needs a new list; a word seen before appends to its own
    // list.
    if (id == postings_.size()) postings_.emplace_back();
    postings_[id].Append(number);
    start = end + 1;
  }
}

void TargetWordIndex::Clear() {
  words_.Clear();
  std::vector<PostingList>().swap(postings_);
  records_ = 0;
  built_ = false;
}

void RecordsHoldingAll(const WordDictionary& dictionary,
                       const std::vector<PostingList>& postings,
                       const std::vector<std::string>& words, std::vector<uint32_t>* records) {
  std::vector<const PostingList*> lists;
  for (const std::string& word : words) {
    const uint32_t id = dictionary.Find(
        KeyWord{reinterpret_cast<const uint8_t*>(word.data()), static_cast<uint32_t>(word.size())});
    // One unknown word means no record can hold them all, so the result is emptied without
    // intersecting.
    if (id == WordDictionary::kNone) {
      records->clear();
      return;
    }
    lists.push_back(&postings[id]);
  }
  PostingList::Intersect(std::move(lists), records);
}

size_t TargetWordIndex::MemoryUsage() const {
  size_t bytes = words_.MemoryUsage() + postings_.capacity() * sizeof(PostingList);
  for (const PostingList& list : postings_) bytes += list.MemoryUsage() - sizeof(list);
  return bytes;
}
