/*
 * Works out how a text file is encoded and gives it back as bytes without its byte-order mark.
 * TellTextFileForm looks for a mark in the first 64 KiB chunk and lets a named encoding override
 * it; otherwise it reads on through Utf8Check until the file proves not to be UTF-8, falling back
 * to windows-1252. DecodedTextFile then wraps the opened file: WithoutMark drops markLength bytes
 * before the first read, and for UTF-16 a Utf16File above it turns code units into UTF-8.
 */
#include "interchange/text_file_encoding.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/utf8.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
  }
  return text;
}

// Whether a stream of bytes is UTF-8, fed in pieces that may cut a
// character: each piece is checked whole up to its last character begun,
// which waits for the next piece.
class Utf8Check {
 public:
  void Add(const uint8_t* bytes, size_t length) {
    if (!valid_) return;
    pending_.append(reinterpret_cast<const char*>(bytes), length);
    // E.g. pending "A\xE2\x82": the lead 0xE2 announces 3 bytes but only 2 are there, so whole is
    // 1; "A" is checked and the two bytes wait for the next piece.
    const size_t whole = WholeCharactersLength(pending_);
    valid_ = IsValidUtf8(pending_.data(), whole);
    pending_.erase(0, whole);
  }
  // Whether nothing seen so far is invalid.
  bool SoFar() const { return valid_; }
  // Whether the whole stream, now ended, is UTF-8.
  bool Valid() const { return valid_ && pending_.empty(); }

 private:
  // The length of `bytes` without a last character cut short: a lead byte
  // among the last three with fewer bytes behind it than it announces.
  static size_t WholeCharactersLength(const std::string& bytes) {
    const size_t size = bytes.size();
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
      const uint8_t b = static_cast<uint8_t>(bytes[size - back]);
      if ((b & 0xC0) == 0x80) continue;  // a continuation: look further back
      const size_t announced = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      return announced > back ? size - back : size;
    }
    // No lead byte among the last three: the text is passed on whole, as it stands.
    return size;
  }

  std::string pending_;
  bool valid_ = true;
};

class Utf16File : public SequentialFile {
 public:
  Utf16File(std::unique_ptr<SequentialFile> file, bool littleEndian)
      : file_(std::move(file)), little_(littleEndian) {}

  Status Read(size_t length, uint8_t* out, size_t* read) override {
    *read = 0;
    // Raw chunks are read and decoded until some decoded bytes are ready, since a chunk can decode
    // to nothing (one odd byte, or a high surrogate held in high_).
    while (used_ == decoded_.size()) {
      decoded_.clear();
      used_ = 0;
      const size_t kept = raw_.size();
      raw_.resize(kept + kChunk);
      size_t got = 0;
      const Status status = file_->Read(kChunk, raw_.data() + kept, &got);
      raw_.resize(kept + got);
      if (!status.ok()) return status;
      if (got == 0) {
        // A last odd byte, or a high surrogate alone at the end.
        if (!raw_.empty() || high_ != 0) decoded_ += '\xFF';
        raw_.clear();
        high_ = 0;
        if (decoded_.empty()) return Status::Ok();
        break;
      }
      Decode();
    }
    *read = std::min(length, decoded_.size() - used_);
    std::memcpy(out, decoded_.data() + used_, *read);
    used_ += *read;
    return Status::Ok();
  }

 private:
  void Decode() {
    size_t i = 0;
    for (; i + 2 <= raw_.size(); i += 2) {
      // E.g. little-endian bytes 3D D8 then 00 DE give 0xD83D and 0xDE00, which join into U+1F600.
      const uint32_t unit = little_ ? (raw_[i] | raw_[i + 1] << 8)
                                    : (raw_[i] << 8 | raw_[i + 1]);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high surrogate not followed by a low one becomes 0xFF, and the new one waits in its
        // place.
        if (high_ != 0) decoded_ += '\xFF';
        high_ = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (high_ == 0) {
          decoded_ += '\xFF';
        } else {
          AppendUtf8(decoded_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
        }
        high_ = 0;
      } else {
        if (high_ != 0) decoded_ += '\xFF';
        high_ = 0;
        AppendUtf8(decoded_, unit);
      }
    }
    // An odd last byte stays for the next chunk.
    raw_.erase(raw_.begin(), raw_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  std::unique_ptr<SequentialFile> file_;
  bool little_;
  std::vector<uint8_t> raw_;
  uint32_t high_ = 0;
  std::string decoded_;
  size_t used_ = 0;
};

// Skips the mark, then reads the file as it is.
class WithoutMark : public SequentialFile {
 public:
  WithoutMark(std::unique_ptr<SequentialFile> file, size_t mark)
      : file_(std::move(file)), mark_(mark) {}

  Status Read(size_t length, uint8_t* out, size_t* read) override {
    // The mark is skipped once, before any bytes are passed on; short reads loop until it is gone,
    // and a file ending inside it reads as empty.
    while (mark_ > 0) {
      uint8_t skipped[4];
      size_t got = 0;
      const Status status = file_->Read(mark_, skipped, &got);
      if (!status.ok() || got == 0) {
        *read = 0;
        return status;
      }
      mark_ -= got;
    }
    return file_->Read(length, out, read);
  }

 private:
  std::unique_ptr<SequentialFile> file_;
  size_t mark_;
};

}  // namespace

// Names match without regard to ASCII case; a bare "utf-16" is taken as little-endian.
bool ParseTextFileEncoding(const std::string& name, TextFileEncoding* encoding) {
  const std::string lower = Lower(name);
  if (lower == "auto") {
    *encoding = TextFileEncoding::kDetect;
  } else if (lower == "windows-1252" || lower == "cp1252") {
    *encoding = TextFileEncoding::kWindows1252;
  } else if (lower == "utf-8" || lower == "utf8") {
    *encoding = TextFileEncoding::kUtf8;
  } else if (lower == "utf-16le" || lower == "utf-16") {
    *encoding = TextFileEncoding::kUtf16Le;
  } else if (lower == "utf-16be") {
    *encoding = TextFileEncoding::kUtf16Be;
  } else {
    return false;
  }
  return true;
}

std::string TextFileEncodingName(TextFileEncoding encoding) {
  switch (encoding) {
    case TextFileEncoding::kDetect: return "auto";
    case TextFileEncoding::kWindows1252: return "windows-1252";
    case TextFileEncoding::kUtf8: return "UTF-8";
    case TextFileEncoding::kUtf16Le: return "UTF-16LE";
    case TextFileEncoding::kUtf16Be: return "UTF-16BE";
  }
  return std::string();
}

Status TellTextFileForm(Env* env, const std::string& path, TextFileEncoding named,
                        TextFileForm* form) {
  std::unique_ptr<SequentialFile> file;
  Status status = env->OpenSequentialFile(path, &file);
  if (!status.ok()) return status;
  std::vector<uint8_t> buffer(kChunk);
  size_t read = 0;
  status = file->Read(buffer.size(), buffer.data(), &read);
  if (!status.ok()) return status;

  TextFileEncoding marked = TextFileEncoding::kDetect;
  size_t mark = 0;
  // Only the first chunk is searched for a mark; a file shorter than a mark counts as unmarked.
  if (read >= 3 && buffer[0] == 0xEF && buffer[1] == 0xBB && buffer[2] == 0xBF) {
    marked = TextFileEncoding::kUtf8;
    mark = 3;
  } else if (read >= 2 && buffer[0] == 0xFF && buffer[1] == 0xFE) {
    marked = TextFileEncoding::kUtf16Le;
    mark = 2;
  } else if (read >= 2 && buffer[0] == 0xFE && buffer[1] == 0xFF) {
    marked = TextFileEncoding::kUtf16Be;
    mark = 2;
  }
  if (named != TextFileEncoding::kDetect) {
    form->encoding = named;
    // A named encoding wins; the mark is skipped only when it is that very encoding's, so a UTF-8
    // mark in a file named windows-1252 stays as text.
    form->markLength = marked == named ? mark : 0;
    return Status::Ok();
  }
  if (marked != TextFileEncoding::kDetect) {
    form->encoding = marked;
    form->markLength = mark;
    return Status::Ok();
  }
  // Read through while it may still be UTF-8: one byte that is not makes
  // it windows-1252.
  Utf8Check check;
  // Stops at the first invalid byte without reading the rest; a file of 0 bytes never enters the
  // loop and counts as UTF-8.
  while (read > 0 && check.SoFar()) {
    check.Add(buffer.data(), read);
    status = file->Read(buffer.size(), buffer.data(), &read);
    if (!status.ok()) return status;
  }
  // A character cut short at the end of the file leaves pending bytes, which makes the file
  // windows-1252.
  form->encoding = check.Valid() ? TextFileEncoding::kUtf8 : TextFileEncoding::kWindows1252;
  form->markLength = 0;
  return Status::Ok();
}

std::unique_ptr<SequentialFile> DecodedTextFile(std::unique_ptr<SequentialFile> file,
                                                const TextFileForm& form) {
  auto plain = std::make_unique<WithoutMark>(std::move(file), form.markLength);
  // UTF-8 and windows-1252 pass through as bytes; only UTF-16 is decoded here.
  if (form.encoding == TextFileEncoding::kUtf16Le ||
      form.encoding == TextFileEncoding::kUtf16Be) {
    return std::make_unique<Utf16File>(std::move(plain),
                                       form.encoding == TextFileEncoding::kUtf16Le);
  }
  return plain;
}
