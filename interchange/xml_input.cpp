/*
 * Wraps a SequentialFile so the parser gets bytes it can read. Start reads up to 64 KB, tells the
 * form from a mark or the code units of the opening "<", and keeps those bytes in first_ to hand
 * out before the file is read again. Read then passes 8-bit and UTF-16 bytes through, checking
 * UTF-16 surrogate pairing on the way, and turns UTF-32 into UTF-8 in batches. Pass counts lines
 * and columns of each checked or decoded character so that Fail records where a fault lies; 8-bit
 * bytes are not counted.
 */
#include "interchange/xml_input.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/utf8.h"

namespace {

// Both the size of the first read and of each raw UTF-32 batch.
constexpr size_t kStartSize = 64 * 1024;

// False when bytes is shorter than the prefix.
bool Starts(const std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> with) {
  return bytes.size() >= with.size() && std::equal(with.begin(), with.end(), bytes.begin());
}

}  // namespace

Status XmlInput::Start() {
  first_.resize(kStartSize);
  size_t read = 0;
  const Status status = file_->Read(first_.size(), first_.data(), &read);
  // On a failed read nothing is kept, so nothing stale is handed out later.
  first_.resize(status.ok() ? read : 0);
  if (!status.ok()) return status;
  // UTF-32 first: its little-endian mark begins with UTF-16's.
  if (Starts(first_, {0xFF, 0xFE, 0, 0}) || Starts(first_, {'<', 0, 0, 0})) {
    form_ = Form::kUtf32Le;
  } else if (Starts(first_, {0, 0, 0xFE, 0xFF}) || Starts(first_, {0, 0, 0, '<'})) {
    form_ = Form::kUtf32Be;
  } else if (Starts(first_, {0xFF, 0xFE}) || Starts(first_, {'<', 0})) {
    form_ = Form::kUtf16Le;
  } else if (Starts(first_, {0xFE, 0xFF}) || Starts(first_, {0, '<'})) {
    form_ = Form::kUtf16Be;
  } else {
    // Only an 8-bit document's declaration is looked at.
    misdeclaredWide_ = DeclaresWideEncoding(AsciiStart());
  }
  return Status::Ok();
}

// A document of 8-bit bytes whose declaration names UTF-16 or UCS-2, as
// some tools write them: its bytes cannot be UTF-16 (its "<?xml" is one
// byte a character), and are read as UTF-8, which the parser checks.
bool XmlInput::DeclaresWideEncoding(const std::string& ascii) {
  // Example: "<?xml version='1.0' encoding='UTF-16'?>" lowercased yields the name "utf-16", so
  // true.
  if (ascii.compare(0, 5, "<?xml") != 0) return false;
  const size_t end = ascii.find("?>");
  std::string declaration = ascii.substr(0, end);
  for (char& c : declaration) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const size_t encoding = declaration.find("encoding");
  if (encoding == std::string::npos) return false;
  const size_t quote = declaration.find_first_of("'\"", encoding);
  if (quote == std::string::npos) return false;
  const std::string name = declaration.substr(quote + 1, declaration.find_first_of("'\"", quote + 1) - quote - 1);
  // The prefix takes "utf-16le" and "utf-16be" too; "ucs-2" anywhere takes "iso-10646-ucs-2".
  return name.compare(0, 6, "utf-16") == 0 || name.find("ucs-2") != std::string::npos;
}

const char* XmlInput::ParserEncoding() const {
  switch (form_) {
    // Told outright: a declaration naming "iso-10646-ucs-2", as TMX 1.1
    // files do, or "UTF-32", is one expat does not take.
    case Form::kUtf16Le: return "UTF-16LE";
    case Form::kUtf16Be: return "UTF-16BE";
    // UTF-32 reaches the parser already turned into UTF-8 by DecodeUtf32.
    case Form::kUtf32Le:
    case Form::kUtf32Be: return "UTF-8";
    case Form::kBytes: break;
  }
  // Null lets the parser follow the declaration, or its default when there is none.
  return misdeclaredWide_ ? "UTF-8" : nullptr;
}

std::string XmlInput::AsciiStart() const {
  // start skips a mark; low picks the byte of each unit that holds the ASCII value in that byte
  // order.
  size_t start = 0, step = 1, low = 0;
  switch (form_) {
    case Form::kUtf16Le: step = 2; break;
    case Form::kUtf16Be: step = 2; low = 1; break;
    case Form::kUtf32Le: step = 4; break;
    case Form::kUtf32Be: step = 4; low = 3; break;
    case Form::kBytes:
      if (Starts(first_, {0xEF, 0xBB, 0xBF})) start = 3;
      break;
  }
  // Marks begin FF or FE, or for UTF-32BE have FE third; a document opening with '<' has '<' or 0
  // first and is not skipped. Example: UTF-16BE FE FF 00 3C gives start 2, low 1, so byte 3, '<'.
  if (step > 1 && first_.size() >= step &&
      (first_[0] == 0xFF || first_[0] == 0xFE || (step == 4 && first_[2] == 0xFE))) {
    start = step;  // the mark
  }
  std::string text;
  for (size_t i = start + low; i < first_.size(); i += step) {
    text += static_cast<char>(first_[i]);
  }
  return text;
}

Status XmlInput::ReadRaw(size_t length, uint8_t* out, size_t* read) {
  // Each call returns at most what is left of first_, so a read never joins held bytes and file
  // bytes.
  if (firstUsed_ < first_.size()) {
    *read = std::min(length, first_.size() - firstUsed_);
    std::memcpy(out, first_.data() + firstUsed_, *read);
    firstUsed_ += *read;
    return Status::Ok();
  }
  return file_->Read(length, out, read);
}

Status XmlInput::Read(size_t length, uint8_t* out, size_t* read) {
  if (form_ == Form::kUtf32Le || form_ == Form::kUtf32Be) {
    return DecodeUtf32(length, out, read);
  }
  Status status = ReadRaw(length, out, read);
  if (status.ok() && (form_ == Form::kUtf16Le || form_ == Form::kUtf16Be)) {
    status = CheckUtf16(out, *read);
    // At the end, a leftover byte or a waiting high surrogate is a fault instead of a clean end.
    if (status.ok() && *read == 0 && (carry_ >= 0 || high_ != 0)) {
      status = Fail(carry_ >= 0 ? "the UTF-16 document ends inside a character"
                                : "an unpaired UTF-16 surrogate");
    }
  }
  return status;
}

void XmlInput::Pass(uint32_t c) {
  // A mark at the very start does not move the column.
  if (c == 0xFEFF && line_ == 1 && column_ == 1) return;  // the mark
  if (c == '\n') {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
}

// Returns a plain I/O error; the caller tells a decoding fault from a read failure by
// fault().detail being non-empty.
Status XmlInput::Fail(const std::string& detail) {
  fault_.detail = detail;
  fault_.line = line_;
  fault_.column = column_;
  return Status::Error(Status::Code::kIoError, detail);
}

Status XmlInput::CheckUtf16(const uint8_t* bytes, size_t length) {
  const bool little = form_ == Form::kUtf16Le;
  for (size_t i = 0; i < length; ++i) {
    // carry_ keeps a unit's first byte across reads; -1 means none. Little-endian 3C 00 makes the
    // unit 0x003C.
    if (carry_ < 0) {
      carry_ = bytes[i];
      continue;
    }
    const uint32_t unit = little ? (carry_ | bytes[i] << 8) : (carry_ << 8 | bytes[i]);
    carry_ = -1;
    const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
    const bool isLow = unit >= 0xDC00 && unit <= 0xDFFF;
    // A high surrogate not followed by a low one, or a low one with no high before it, is refused.
    if (high_ != 0 && !isLow) return Fail("an unpaired UTF-16 surrogate");
    if (high_ == 0 && isLow) return Fail("an unpaired UTF-16 surrogate");
    // The high half is not counted; the pair counts as one column when its low half passes.
    if (isHigh) {
      high_ = unit;
      continue;
    }
    high_ = 0;
    Pass(unit);
  }
  return Status::Ok();
}

Status XmlInput::DecodeUtf32(size_t length, uint8_t* out, size_t* read) {
  *read = 0;
  // Loops until something is decoded or the raw input has ended; a batch holding only part of a
  // unit decodes nothing and reads again.
  while (decodedUsed_ == decoded_.size() && !rawEnded_) {
    decoded_.clear();
    decodedUsed_ = 0;
    const size_t kept = units_.size();
    units_.resize(kept + kStartSize);
    size_t got = 0;
    const Status status = ReadRaw(kStartSize, units_.data() + kept, &got);
    units_.resize(kept + got);
    if (!status.ok()) return status;
    if (got == 0) {
      rawEnded_ = true;
      // One to three bytes left at the end are part of no whole unit.
      if (!units_.empty()) return Fail("the UTF-32 document ends inside a character");
    }
    size_t i = 0;
    for (; i + 4 <= units_.size(); i += 4) {
      const uint8_t* u = units_.data() + i;
      const uint32_t c = form_ == Form::kUtf32Le
                             ? u[0] | u[1] << 8 | u[2] << 16 | static_cast<uint32_t>(u[3]) << 24
                             : u[3] | u[2] << 8 | u[1] << 16 | static_cast<uint32_t>(u[0]) << 24;
      if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return Fail("a UTF-32 value that is no character");
      }
      AppendUtf8(decoded_, c);
      Pass(c);
    }
    // Keeps the 0 to 3 bytes of an unfinished unit for the next batch.
    units_.erase(units_.begin(), units_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  *read = std::min(length, decoded_.size() - decodedUsed_);
  std::memcpy(out, decoded_.data() + decodedUsed_, *read);
  decodedUsed_ += *read;
  return Status::Ok();
}
