// The bodies of the fuzz targets, one per target.
//
// Each takes arbitrary bytes. Whatever they hold, a body must not crash,
// leak, or read or write out of bounds (the sanitizers watch for that), and
// it calls abort() when a result breaks a rule that the rest of the system
// relies on. The libFuzzer targets (*_fuzzer.cpp) call them, and the test
// suite replays the seed corpus and every kept finding through them.

#ifndef TARVENNA_FUZZ_FUZZ_BODIES_H_
#define TARVENNA_FUZZ_FUZZ_BODIES_H_

#include <cstddef>
#include <cstdint>

// The bytes as a TM file: opened read-only and read-write, walked, queried,
// exported, and given one more entry that must survive a reopening.
void FuzzTmFile(const uint8_t* data, size_t size);

// The bytes as a tab-delimited file imported into a new TM (windows-1252
// for an even number of bytes, UTF-8 for an odd one), which is then walked,
// queried and exported; every line must be counted once.
void FuzzTabImport(const uint8_t* data, size_t size);

// The bytes as a TMX document imported into a TM that holds one entry
// (windows-1252 or UTF-8, as for the tab-delimited import); a broken
// document must leave it as it was, a good one count every unit.
void FuzzTmxImport(const uint8_t* data, size_t size);

// The bytes, up to the first NUL, as a text whose source key is built by
// the byte rules and by the Unicode rules, and checked against the layout.
void FuzzSourceKey(const uint8_t* data, size_t size);

// The bytes as a text escaped for XML with each combination of switches,
// each result checked to be safe XML that unescapes to the text.
void FuzzEscapeXml(const uint8_t* data, size_t size);

// The first line of the bytes as a search's text condition, in every kind
// of match, case and encoding, tested against each further line: the key
// words it names must be held by every text it matches.
void FuzzSearch(const uint8_t* data, size_t size);

// The first three lines of the bytes as a query, a hit's source and its
// target: the key words' places, the hit's explanation in both encodings
// and modes, and the target's adaptation to the query's numbers.
void FuzzHitExplanation(const uint8_t* data, size_t size);

// The bytes as a document given to pre-translation (XLIFF 1, XLIFF 2, PO):
// read, written back unchanged, filled in every unit and read again.
void FuzzDocuments(const uint8_t* data, size_t size);

// The bytes as the image of a stored word index (its page checksums made
// for it), read in place and queried, then copied into memory and queried
// again: candidates are records it holds, ascending, the same both ways.
void FuzzStoredWordIndex(const uint8_t* data, size_t size);

#endif  // TARVENNA_FUZZ_FUZZ_BODIES_H_
