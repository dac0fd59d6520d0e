/*
 * Plans and makes a text replacement across the entries a search finds. ExactCodec turns a TM's
 * texts into Unicode and back. Replacer compiles the rule once with ICU and applies it to each
 * text under a step limit. ReplaceText checks the rule, walks the search to plan one edit for each
 * entry whose source or target changes, and hands the edits to ApplyCleanup. The first text that
 * cannot be replaced fails the whole request as kInvalid.
 */
#include "maintenance/replace_text.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

#include "engine/source_key.h"
#include "engine/utf8.h"
#include "engine/windows1252.h"

namespace {

Status Invalid(const std::string& why) {
  return Status::Error(Status::Code::kInvalidArgument, why);
}

// The replacement of a plain text, taken as it is: no group references.
icu::UnicodeString Literally(const icu::UnicodeString& text) {
  // A backslash goes in front of each backslash and dollar, so replaceAll reads them as
  // themselves: "$1" becomes "\$1".
  icu::UnicodeString escaped;
  for (int32_t i = 0; i < text.length(); ++i) {
    if (text[i] == u'\\' || text[i] == u'$') escaped.append(u'\\');
    escaped.append(text[i]);
  }
  return escaped;
}

// A TM's texts as Unicode and back, byte for byte: an 8-bit TM's bytes
// that windows-1252 leaves undefined stand for the C1 controls of their
// values, as in ISO-8859-1, so that a replacement elsewhere in a text
// keeps them.
class ExactCodec {
 public:
  // Unicode key rules mean UTF-8 texts; any other encoding is read one byte per character.
  explicit ExactCodec(const std::string& encodingName)
      : utf8_(KeyRulesFor(encodingName) == KeyRules::kUnicode),
        windows1252_(IsWindows1252Name(encodingName)) {}

  icu::UnicodeString Decode(const std::string& bytes) const {
    if (utf8_) return icu::UnicodeString::fromUTF8(bytes);
    icu::UnicodeString text;
    for (unsigned char byte : bytes) {
      const int32_t c = windows1252_ ? Windows1252ToUnicode(byte) : byte;
      // A negative result means windows-1252 defines no character for the byte, so the byte's own
      // value is taken as the code point.
      text.append(static_cast<UChar32>(c < 0 ? byte : c));
    }
    return text;
  }

  // False when the encoding lacks a character of `text`.
  bool Encode(const icu::UnicodeString& text, std::string* bytes) const {
    bytes->clear();
    if (utf8_) {
      text.toUTF8String(*bytes);
      return true;
    }
    // moveIndex32 steps over a surrogate pair as one code point.
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
      const UChar32 c = text.char32At(i);
      int32_t byte = windows1252_ ? UnicodeToWindows1252(static_cast<uint32_t>(c)) : -1;
      // A code point up to 0xFF becomes its own byte only when windows-1252 gives that byte no
      // other character. This mirrors Decode's fallback, so an undefined byte decodes and encodes
      // back to itself.
      if (byte < 0 && c <= 0xFF && (!windows1252_ || Windows1252ToUnicode(static_cast<uint8_t>(c)) < 0)) {
        byte = c;
      }
      // A code point above 0xFF with no mapping fails the whole text.
      if (byte < 0) return false;
      bytes->push_back(static_cast<char>(byte));
    }
    return true;
  }

 private:
  bool utf8_;
  bool windows1252_;
};

// One replacement, compiled, over the texts of one TM.
class Replacer {
 public:
  Replacer(const ReplaceRule& rule, const std::string& encodingName)
      : codec_(encodingName), encodingName_(encodingName) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    // For example, a literal find with matchCase false gives UREGEX_CASE_INSENSITIVE |
    // UREGEX_LITERAL.
    const uint32_t flags = (rule.matchCase ? 0 : UREGEX_CASE_INSENSITIVE) |
                           (rule.regex ? 0 : UREGEX_LITERAL);
    // `codec_` is declared first and built in the initializer list, so decoding here can already
    // use it; `find` is read in the TM's encoding.
    pattern_.reset(icu::RegexPattern::compile(Decode(rule.find), flags, where, status));
    if (U_SUCCESS(status)) matcher_.reset(pattern_->matcher(status));
    // The limit counts match steps per text; exceeding it fails replaceAll with U_REGEX_TIME_OUT.
    if (U_SUCCESS(status)) matcher_->setTimeLimit(kStepLimit, status);
    if (U_FAILURE(status) || !matcher_) {
      status_ = Invalid("Not a valid regular expression: " + std::string(u_errorName(status)) +
                        " at character " + std::to_string(where.offset + 1));
    }
    replacement_ = rule.regex ? Decode(rule.replacement) : Literally(Decode(rule.replacement));
  }

  const Status& status() const { return status_; }

  // `text` with every match replaced; false, with status() saying why,
  // when it cannot be.
  bool Replace(const std::string& text, std::string* result) {
    const icu::UnicodeString decoded = codec_.Decode(text);
    // One matcher is reused, reset onto each text in turn.
    matcher_->reset(decoded);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString replaced = matcher_->replaceAll(replacement_, status);
    if (U_FAILURE(status)) {
      status_ = Invalid(status == U_REGEX_TIME_OUT
                            ? "The regular expression takes too long on a text"
                            : "The replacement cannot be made: " + std::string(u_errorName(status)));
      return false;
    }
    // A text with no match is returned with its exact bytes, never encoded again.
    if (replaced == decoded) {
      *result = text;
      return true;
    }
    if (!codec_.Encode(replaced, result)) {
      // In an 8-bit TM, this happens when the replacement brings in a character the encoding
      // lacks.
      status_ = Invalid("The replacement makes a text that " + encodingName_ + " cannot hold");
      return false;
    }
    return true;
  }

 private:
  // Roughly a second of the match engine's steps, per text.
  static constexpr int32_t kStepLimit = 1000;

  icu::UnicodeString Decode(const std::string& bytes) const { return codec_.Decode(bytes); }

  ExactCodec codec_;
  std::string encodingName_;
  std::unique_ptr<icu::RegexPattern> pattern_;
  std::unique_ptr<icu::RegexMatcher> matcher_;
  icu::UnicodeString replacement_;
  Status status_;
};

}  // namespace

CleanupReport ReplaceText(TranslationMemory& tm, const ReplaceRule& rule,
                          const CleanupOptions& options) {
  CleanupReport report;
  // The Replacer's own status is used only when the earlier checks pass, so the first reason found
  // is the one reported.
  Replacer replacer(rule, tm.Info().encoding);
  if (rule.find.empty()) report.status = Invalid("Nothing to look for");
  // Only a Unicode TM needs this check; the 8-bit decode accepts any byte.
  if (KeyRulesFor(tm.Info().encoding) == KeyRules::kUnicode &&
      !(IsValidUtf8(rule.find) && IsValidUtf8(rule.replacement))) {
    report.status = Invalid("The text to look for or its replacement is not UTF-8");
  }
  if (report.status.ok()) report.status = replacer.status();
  if (!report.status.ok()) {
    report.result = CleanupResult::kInvalid;
    return report;
  }
  auto it = tm.Search(rule.scope);
  // This stays true until a text fails. After that, `visit` returns at once, but the walk still
  // runs to its end, counting `examined` and calling progress.
  bool replaced = true;
  const bool walked = WalkForCleanup(tm, *it, options, &report, [&](EntryId id, const TmEntry& entry) {
    if (!replaced) return;
    CleanupChange change;
    change.id = id;
    change.before = entry;
    change.after = entry;
    // The target is not tried when the source failed; a side left out of the rule keeps the copy
    // taken from `entry`.
    replaced = (!rule.inSources || replacer.Replace(entry.source, &change.after.source)) &&
               (!rule.inTargets || replacer.Replace(entry.target, &change.after.target));
    // Only entries that actually change become edits.
    if (replaced && !(change.after == entry)) report.changes.push_back(std::move(change));
  });
  // The iterator is released before ApplyCleanup writes to the TM.
  it.reset();
  // This check comes before `walked`, so a failed text makes the result kInvalid even when the
  // walk also failed or was cancelled. The planned edits are cleared, so none are reported.
  if (!replaced) {
    report.result = CleanupResult::kInvalid;
    report.status = replacer.status();
    report.changes.clear();
    return report;
  }
  if (walked) ApplyCleanup(tm, options, &report);
  return report;
}
