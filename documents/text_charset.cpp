/*
 * Wraps an ICU converter behind TextCharset. Open accepts a named charset only if a PO parser can
 * read its bytes one by one, and then keeps its converter. ToUtf8 and FromUtf8 convert whole
 * strings through a UTF-16 buffer. Both callbacks are set to stop, so any unmappable or invalid
 * sequence makes a conversion fail instead of substituting. Every call resets the one converter
 * first, so nothing from an earlier conversion carries over; all calls on one TextCharset share
 * that converter's state, const ones included.
 */
#include "documents/text_charset.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <vector>

namespace {

// The converter is kept as void* so that the header needs no ICU include.
UConverter* ConverterOf(void* converter) { return static_cast<UConverter*>(converter); }

// Whether every ASCII character is its own byte in the charset.
bool KeepsAscii(UConverter* converter) {
  std::string ascii;
  // Printable ASCII from 0x20 to 0x7E plus tab, CR and LF gives 98 characters.
  for (char c = 0x20; c < 0x7F; ++c) ascii.push_back(c);
  ascii += "\t\r\n";
  UErrorCode status = U_ZERO_ERROR;
  std::vector<char> out(ascii.size() * 4 + 8);
  ucnv_reset(converter);
  const int32_t length = ucnv_fromUChars(
      converter, out.data(), static_cast<int32_t>(out.size()),
      icu::UnicodeString::fromUTF8(ascii).getBuffer(), static_cast<int32_t>(ascii.size()), &status);
  // The charset keeps ASCII only if the output is byte for byte the input. A charset writing ASCII
  // in two bytes, or with a lead mark, fails here.
  return U_SUCCESS(status) && std::string(out.data(), static_cast<size_t>(length)) == ascii;
}

// Whether no character beyond ASCII is written with a byte below 0x80 (as
// Shift_JIS, Big5 and GBK write backslashes in their characters), so that
// a parser of quotes and backslashes may read the bytes one by one.
bool ByteSafe(UConverter* converter) {
  // A single-byte charset passes without the scan below.
  if (ucnv_getMaxCharSize(converter) == 1) return true;
  char out[32];
  // Tries every BMP code unit from 0x80, skipping surrogates because they cannot convert alone.
  // Characters the charset lacks fail and are passed over; any byte below 0x80 in an output
  // refuses the charset.
  for (UChar c = 0x80; c < 0xFFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter);
    const int32_t length = ucnv_fromUChars(converter, out, sizeof out, &c, 1, &status);
    if (U_FAILURE(status)) continue;
    for (int32_t i = 0; i < length; ++i) {
      if (static_cast<unsigned char>(out[i]) < 0x80) return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<TextCharset> TextCharset::Open(const std::string& name, std::string* why) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name.c_str(), &status);
  if (U_FAILURE(status) || converter == nullptr) {
    *why = "the catalog's charset " + name + " is not known here";
    return nullptr;
  }
  // Nothing is ever replaced: a text that does not convert is refused.
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
  // On refusal the converter is closed here, since no TextCharset takes ownership of it.
  if (!KeepsAscii(converter) || !ByteSafe(converter)) {
    ucnv_close(converter);
    *why = "the catalog is in " + name +
           ", whose characters can hold the bytes of quotes and backslashes; only UTF-8, "
           "single-byte and EUC catalogs can be read";
    return nullptr;
  }
  return std::unique_ptr<TextCharset>(new TextCharset(name, converter));
}

TextCharset::~TextCharset() { ucnv_close(ConverterOf(converter_)); }

bool TextCharset::ToUtf8(const std::string& bytes, std::string* utf8) const {
  UConverter* converter = ConverterOf(converter_);
  ucnv_reset(converter);
  std::vector<UChar> units(bytes.size() * 2 + 2);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length =
      ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()), bytes.data(),
                    static_cast<int32_t>(bytes.size()), &status);
  // Bytes that are not valid text of the charset land here, because of the stop callback.
  if (U_FAILURE(status)) return false;
  // toUTF8String appends, so the output is cleared first; on failure it is left untouched.
  utf8->clear();
  icu::UnicodeString(units.data(), length).toUTF8String(*utf8);
  return true;
}

bool TextCharset::FromUtf8(const std::string& utf8, std::string* bytes) const {
  UConverter* converter = ConverterOf(converter_);
  ucnv_reset(converter);
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
  // Sized at four bytes per UTF-16 unit plus slack.
  std::vector<char> out(static_cast<size_t>(text.length()) * 4 + 8);
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                         text.getBuffer(), text.length(), &status);
  // A character the charset lacks stops the conversion, and `bytes` is left as it was.
  if (U_FAILURE(status)) return false;
  bytes->assign(out.data(), static_cast<size_t>(length));
  return true;
}
