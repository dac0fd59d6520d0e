/*
 * Rewrites generated windows-1252 text as UTF-8 in one of eight scripts picked by a hash of its
 * first word. Cased scripts replace each ASCII letter by position in a 26-letter table, while
 * Chinese, Japanese and Thai turn each word into one to three characters picked by hashing the
 * lowercased word. Since every choice depends only on the word, the same word always comes out the
 * same.
 */
#include "bench/mixed_script_text.h"

#include <cstdint>

#include "engine/hash.h"
#include "engine/utf8.h"
#include "engine/windows1252.h"

namespace {

enum class Script { kLatin, kPolish, kCyrillic, kGreek, kArabic, kChinese, kJapanese, kThai };
// Must equal the enumerator count of Script: ScriptOf casts a hash modulo this value back to a
// Script.
constexpr int kScripts = 8;

// Letters for a to z, lower case then upper case where the script has case.
const char32_t kPolish[2][26] = {
    {U'a', U'ą', U'c', U'ć', U'e', U'ę', U'g', U'h', U'i', U'j', U'k', U'ł', U'm',
     U'n', U'ń', U'ó', U'p', U'r', U's', U'ś', U't', U'u', U'w', U'y', U'ź', U'ż'},
    {U'A', U'Ą', U'C', U'Ć', U'E', U'Ę', U'G', U'H', U'I', U'J', U'K', U'Ł', U'M',
     U'N', U'Ń', U'Ó', U'P', U'R', U'S', U'Ś', U'T', U'U', U'W', U'Y', U'Ź', U'Ż'}};
const char32_t kCyrillic[2][26] = {
    {U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'й', U'к', U'л', U'м',
     U'н', U'о', U'п', U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'я'},
    {U'А', U'Б', U'В', U'Г', U'Д', U'Е', U'Ж', U'З', U'И', U'Й', U'К', U'Л', U'М',
     U'Н', U'О', U'П', U'Р', U'С', U'Т', U'У', U'Ф', U'Х', U'Ц', U'Ч', U'Ш', U'Я'}};
const char32_t kGreek[2][26] = {
    {U'α', U'β', U'γ', U'δ', U'ε', U'ζ', U'η', U'θ', U'ι', U'κ', U'λ', U'μ', U'ν',
     U'ξ', U'ο', U'π', U'ρ', U'σ', U'τ', U'υ', U'φ', U'χ', U'ψ', U'ω', U'ά', U'έ'},
    {U'Α', U'Β', U'Γ', U'Δ', U'Ε', U'Ζ', U'Η', U'Θ', U'Ι', U'Κ', U'Λ', U'Μ', U'Ν',
     U'Ξ', U'Ο', U'Π', U'Ρ', U'Σ', U'Τ', U'Υ', U'Φ', U'Χ', U'Ψ', U'Ω', U'Ά', U'Έ'}};
const char32_t kArabic[26] = {U'ا', U'ب', U'ت', U'ث', U'ج', U'ح', U'خ', U'د', U'ذ',
                              U'ر', U'ز', U'س', U'ش', U'ص', U'ض', U'ط', U'ظ', U'ع',
                              U'غ', U'ف', U'ق', U'ك', U'ل', U'م', U'ن', U'ه'};
// Characters that real words of these languages are made of.
const char32_t kChinese[] = U"的一是不了人我在有他这中大来上国个到说们为子和你地出道也时年得就那要下以生会自着去之过家学对可她里后小么心多天而能好都然没日于起还发成事只作当想看文无开手十用主行方又如前所本见经头面公同三已老从动两长知民样现分将外但身些与高意进把法此实回二理美点月明其种声全工己话儿者向情部正名定女问力机给等几很业最间新什打便位因重被走电四第门相次东政海口使教西再平真听世气信北少关并内加化由却代军产入先山五太水万市眼体别处总才场师书";
const char32_t kJapanese[] = U"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン日本語文書開保存";
const char32_t kThai[] = U"กขคงจฉชซญดตถทธนบปผพฟภมยรลวศษสหอฮ";

// The mapping is by position, not by sound: 'b' becomes kPolish[0][1] and 'B' becomes
// kPolish[1][1]. Callers pass only ASCII letters.
char32_t Letter(const char32_t (&cased)[2][26], char c) {
  return c >= 'A' && c <= 'Z' ? cased[1][c - 'A'] : cased[0][c - 'a'];
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A word of a script written without spaces: one to three characters,
// chosen by the word.
template <size_t N>
void AppendSyllables(std::string& out, const std::string& word, const char32_t (&chars)[N]) {
  std::string lower;
  // Lowercasing first means a capitalised word gives the same characters as its lowercase form.
  for (char c : word) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
  uint32_t h = Hash32(lower.data(), lower.size());
  // A hash that leaves 2 when divided by 3 gives a word of three characters.
  const int length = 1 + static_cast<int>(h % 3);
  for (int i = 0; i < length; ++i) {
    h = h * 2654435761u + 12345;
    // N counts the terminating null of the string literal, so N - 1 keeps the pick among the real
    // characters.
    AppendUtf8(out, chars[(h >> 8) % (N - 1)]);
  }
}

void AppendWord(std::string& out, const std::string& word, Script script) {
  for (char c : word) {
    switch (script) {
      case Script::kPolish: AppendUtf8(out, Letter(kPolish, c)); break;
      case Script::kCyrillic: AppendUtf8(out, Letter(kCyrillic, c)); break;
      case Script::kGreek: AppendUtf8(out, Letter(kGreek, c)); break;
      case Script::kArabic:
        // Arabic has no case, so an upper-case letter is lowercased before indexing.
        AppendUtf8(out, kArabic[(c >= 'A' && c <= 'Z' ? c + 0x20 : c) - 'a']);
        break;
      default: out += c; break;
    }
  }
}

bool WithoutSpaces(Script script) {
  return script == Script::kChinese || script == Script::kJapanese || script == Script::kThai;
}

Script ScriptOf(const std::string& text) {
  std::string first;
  for (char c : text) {
    if (IsLetter(c)) {
      first += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
    } else if (!first.empty()) {
      break;
    }
  }
  // Only the first run of letters is hashed, so sentences that begin with the same word always get
  // the same script.
  return static_cast<Script>(Hash32(first.data(), first.size()) % kScripts);
}

}  // namespace

std::string MixedScriptText(const std::string& text) {
  // Accented letters of the generated words lose their accents first.
  std::string ascii;
  for (char c : text) ascii += static_cast<unsigned char>(c) == 0xE9 ? 'e' : c;
  const Script script = ScriptOf(ascii);
  // Latin converts the original text, so its accents stay in the output.
  if (script == Script::kLatin) return Windows1252ToUtf8(text);
  std::string out;
  for (size_t i = 0; i < ascii.size();) {
    if (IsLetter(ascii[i])) {
      size_t end = i;
      while (end < ascii.size() && IsLetter(ascii[end])) ++end;
      const std::string word = ascii.substr(i, end - i);
      switch (script) {
        case Script::kChinese: AppendSyllables(out, word, kChinese); break;
        case Script::kJapanese: AppendSyllables(out, word, kJapanese); break;
        case Script::kThai: AppendSyllables(out, word, kThai); break;
        default: AppendWord(out, word, script); break;
      }
      i = end;
    } else if (ascii[i] == ' ' && WithoutSpaces(script)) {
      ++i;
    } else {
      // Each remaining byte is converted on its own. This works because windows-1252 is a
      // single-byte encoding, so a byte outside ASCII passes through as a UTF-8 character.
      out += Windows1252ToUtf8(std::string(1, ascii[i++]));
    }
  }
  return out;
}

std::vector<TsvLine> MixedScriptLines(const std::vector<TsvLine>& lines) {
  std::vector<TsvLine> mixed;
  mixed.reserve(lines.size());
  for (const TsvLine& line : lines) {
    // Only the source changes script; the target is only re-encoded, and id and type are copied as
    // they are.
    mixed.push_back(TsvLine{MixedScriptText(line.source), Windows1252ToUtf8(line.target),
                            line.id, line.type});
  }
  return mixed;
}
