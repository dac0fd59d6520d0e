// The TM file (.vrx): layout, limits and the 82-byte header.
//
// A TM file holds, in this order:
//
//   offset 0              TmHeader, 82 bytes
//   offset 82             entry records, back to back, no gaps
//   header.index_offset   the KeyIndex, header.index_size bytes, to the end
//
// TmHeader (all integers little-endian):
//   0   8  magic "zqVRX100", no terminator
//   8   6  source locale  } text copied from the start of a zero-filled
//   14  6  target locale  } field; a text as long as the field has no
//   20 50  encoding name  } terminator, a longer one loses its tail
//   70  4  entry count, signed
//   74  4  index offset, unsigned; 82 in an empty TM
//   78  4  index size, unsigned; 0 in an empty TM
//
// The room the encoding field has behind the encoding name and its
// terminator, which every version of the program reads past, holds parts
// of this version's, one after the other, each 0x01, two letters and what
// it carries:
// - "TG": a locale longer than its field (a language tag such as
//   "ZH-HANT-TW") kept whole: the source tag, NUL, the target tag, NUL, a
//   tag that fits its field being empty there. Its field then holds the
//   tag's leading subtags that fit in 5 characters ("ZH"), so that an older
//   version still shows the language.
// - "DB": u32, the bytes of entry records that no KeyRecord names any more
//   (entries deleted or edited), which decide when to compact the file;
//   u32, how many times the file was compacted, which tells an entry ID
//   given out before a compaction from one given after.
// A header with neither has the bytes it always had.
//
// Entry record (one TmEntry), 24 + L1 + L2 + L3 + L4 bytes:
//   u16 L1, source bytes; u16 L2, target bytes; u16 L3, type bytes;
//   u16 L4, id bytes; then x, y, cx, cy as signed 32-bit (-1: no position).
//   Texts carry no terminator. A text longer than kMaxTextLength can be
//   written but is refused when read.
//
// KeyIndex: one KeyRecord per entry in the order the entries were added:
//   u32 entry offset, then each key word followed by one NUL, then one more
//   NUL. Words are never empty, so the only NUL pair ends the record.
//
// A TM file may grow to 4 GiB - 1 bytes, so that every byte of it has an
// unsigned 32-bit position. Entry offsets travel through the engine as
// int32_t, -1 meaning "none": an offset of 2^31 or more travels as its 32
// bits (EntryOffset, EntryPosition), and none can be 0xFFFFFFFF, which no
// record of at least 24 bytes can begin at. The file only ever grows; a new entry record is
// written where the old KeyIndex began, and SaveIndex then writes the header
// and the whole KeyIndex behind the last record.

#ifndef TARVENNA_ENGINE_TM_FORMAT_H_
#define TARVENNA_ENGINE_TM_FORMAT_H_

#include <cstdint>
#include <string>

constexpr char kTmMagic[8] = {'z', 'q', 'V', 'R', 'X', '1', '0', '0'};
constexpr uint32_t kTmHeaderSize = 82;
constexpr uint32_t kLocaleFieldSize = 6;
constexpr uint32_t kEncodingFieldSize = 50;

// The longest text an entry record may hold and still be read back.
constexpr uint32_t kMaxTextLength = 5120;

// The longest a TM file may be: every position in it fits 32 bits.
constexpr uint32_t kMaxFileOffset = 0xFFFFFFFF;

// An entry offset as it travels (int32_t, -1 for none) and as the file's
// position it is.
constexpr int32_t kNoEntryOffset = -1;
inline uint32_t EntryPosition(int32_t offset) { return static_cast<uint32_t>(offset); }
inline int32_t EntryOffset(uint32_t position) { return static_cast<int32_t>(position); }

// The header's values. The strings have no length limit in memory; the field
// widths apply only when the header is encoded.
struct TmHeader {
  std::string sourceLocale;
  std::string targetLocale;
  std::string encodingName;
  int32_t entryCount = 0;
  uint32_t indexOffset = kTmHeaderSize;
  uint32_t indexSize = 0;
  uint32_t deadBytes = 0;    // entry records no KeyRecord names
  uint32_t compactions = 0;  // times the file was compacted
};

// Writes the 82 header bytes, magic included. Locales that neither fit
// their fields nor the room beside the encoding name lose their tails.
void EncodeTmHeader(const TmHeader& header, uint8_t out[kTmHeaderSize]);

// Whether a header with these strings keeps them whole.
bool HeaderHoldsWhole(const std::string& sourceLocale, const std::string& targetLocale,
                      const std::string& encodingName);

// Reads the 82 header bytes; false when the magic is not "zqVRX100".
bool DecodeTmHeader(const uint8_t in[kTmHeaderSize], TmHeader* header);

// Whether two headers are of one TM: the same locales and encoding.
bool SameTm(const TmHeader& a, const TmHeader& b);

// The encoding name of a TM whose texts are UTF-8.
constexpr char kUtf8EncodingName[] = "UTF-8";

// Whether a header's encoding name names UTF-8 ("UTF-8", "utf8", letter
// case aside). Every other name is an 8-bit encoding.
bool IsUtf8EncodingName(const std::string& encodingName);

#endif  // TARVENNA_ENGINE_TM_FORMAT_H_
