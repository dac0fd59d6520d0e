// make_fuzz_seeds: writes the seed corpus of the fuzz targets, one folder per
// target, into the folder given: real TMs made by the engine, import files
// with the line ends and bytes that real files bring, and texts for the
// source key and the XML escaping. Every file is the same on every run, so
// that the corpus in the repository can be made again after a change:
//
//   build/fuzz/make_fuzz_seeds fuzz/corpus

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_tm.h"
#include "engine/key_index.h"
#include "engine/source_key.h"
#include "engine/word_index.h"
#include "engine/tm_store.h"
#include "interchange/export_tmx.h"
#include "interchange/export_tmx14.h"

namespace {

// An entry to add to a seed TM. The four position fields default to -1 unless an entry gives them.
struct SeedEntry {
  std::string source, target, type, id;
  int32_t x = -1, y = -1, cx = -1, cy = -1;
};

using Batch = std::vector<SeedEntry>;

// A TM saved once after each batch, so that later batches overwrite the
// KeyIndex an earlier save left behind, as they do in use.
bool WriteTm(const std::string& path, const char* encoding,
             const std::vector<Batch>& batches) {
  // Any old file is removed first, so every run builds the TM from nothing and gives the same
  // bytes.
  std::remove(path.c_str());
  FileTm storeTm;
  TmStore& store = storeTm.store();
  if (store.Open(path.c_str(), false, "EN-US", "FR-FR", encoding) !=
      OpenResult::kOpened) {
    return false;
  }
  // The first entry that is not kAdded makes the whole write fail. An empty list of batches, as
  // for empty.vrx, opens the TM and never calls SaveIndex.
  for (const Batch& batch : batches) {
    for (const SeedEntry& e : batch) {
      if (store.AddEntry(e.source.c_str(), e.target.c_str(), e.type.c_str(),
                         e.id.c_str(), e.x, e.y, e.cx, e.cy) !=
          AddOutcome::kAdded) {
        return false;
      }
    }
    // One save per batch means a later batch's SaveIndex writes over the KeyIndex left by the
    // earlier one.
    if (!store.SaveIndex()) return false;
  }
  return true;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // fclose runs even after a short write, so the file is not left open. Success needs both a full
  // write and a clean close.
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

// std::string from a literal that may hold NUL bytes.
template <size_t N>
std::string Raw(const char (&literal)[N]) {
  // N - 1 drops the literal's closing NUL but keeps the embedded ones, so Raw("a\0b") is three
  // bytes where std::string("a\0b") would be one.
  return std::string(literal, N - 1);
}

// Entries of a UTF-8 TM in many scripts, with what normalization and case
// folding change.
Batch EveryScript() {
  return {
      {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 G\xC4\x98\xC5\x9AL\xC4\x84", "Feel", "", ""},
      {"\xD0\x9E\xD1\x82\xD0\xBA\xD1\x80\xD1\x8B\xD1\x82\xD1\x8C \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB",
       "Open the file", "menu", "ID_OPEN"},
      {"\xD8\xA7\xD9\x81\xD8\xAA\xD8\xAD \xD8\xA7\xD9\x84\xD9\x85\xD9\x84\xD9\x81", "Open", "",
       ""},
      {"\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x82\x92\xE9\x96\x8B\xE3\x81\x8F",
       "Open the file \xF0\x9F\x98\x80", "", ""},
      {"\xE0\xB9\x80\xE0\xB8\x9B\xE0\xB8\xB4\xE0\xB8\x94\xE0\xB9\x84\xE0\xB8\x9F\xE0\xB8\xA5\xE0"
       "\xB9\x8C", "Open the file", "", ""},
      {"Stra\xC3\x9F" "e cafe\xCC\x81 Da&tei", "Street", "", ""},
  };
}

bool WriteTmSeeds(const std::string& folder) {
  // The entries mix the cases the store must keep apart. The first has a position, the fourth has
  // all-zero positions and the rest keep the -1 defaults. Two sources differ only in case, and the
  // ids and types are sometimes empty.
  const Batch menu = {
      {"Open the file", "Ouvrir le fichier", "menu", "ID_FILE_OPEN", 10, 20,
       100, 14},
      {"Save &As...", "Enregistrer &sous...", "menu", "ID_FILE_SAVE_AS"},
      {"open the file", "ouvrir le fichier", "", ""},
      {"Close the window", "Fermer la fen\xEAtre", "dialog", "", 0, 0, 0, 0},
      {"The file", "Le fichier", "", "7"},
  };
  const Batch markup = {
      {"<b>Bold</b> & \"quoted\" 'it's'", "<b>Gras</b> & \xAB cit\xE9 \xBB",
       "", ""},
      {"a]]>b ]] > end", "fin", "x<y", "id&1"},
      {"\x80uro \x93quoted\x94 \x9F", "Tab\there\r\nline", "", ""},
  };
  // The chain stops at the first TM that fails. saved_twice takes two entries per batch from
  // `menu`, so its file holds a KeyIndex saved over once.
  return WriteTm(folder + "/empty.vrx", "windows-1252", {}) &&
         WriteTm(folder + "/menu.vrx", "windows-1252", {menu}) &&
         WriteTm(folder + "/saved_twice.vrx", "windows-1252",
                 {{menu[0], menu[1]}, {menu[3], menu[4]}}) &&
         WriteTm(folder + "/markup_latin1.vrx", "iso-8859-1", {markup}) &&
         WriteTm(folder + "/every_script_utf8.vrx", "UTF-8", {EveryScript()});
}

// ASCII text as UTF-16 with a byte order mark.
std::string Utf16(const std::string& ascii, bool littleEndian) {
  // Each byte becomes one code unit with a zero high half, so only ASCII input gives correct
  // UTF-16; for example, "A" little-endian is FF FE 41 00.
  std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return bytes;
}

// ASCII text as UTF-32 with a byte order mark.
std::string Utf32(const std::string& ascii, bool littleEndian) {
  // The mark is built with an explicit length of 4, because its literal holds NUL bytes that would
  // otherwise end the string early.
  std::string bytes = littleEndian ? std::string("\xFF\xFE\0\0", 4)
                                   : std::string("\0\0\xFE\xFF", 4);
  for (char c : ascii) {
    // Brace initialization keeps the '\0' bytes; a C-string literal would stop at the first one.
    bytes += littleEndian ? std::string{c, '\0', '\0', '\0'}
                          : std::string{'\0', '\0', '\0', c};
  }
  return bytes;
}

bool WriteImportSeeds(const std::string& folder) {
  std::string longLine;
  while (longLine.size() <= 5120) longLine += "A long line of words ";
  return WriteBytes(folder + "/crlf.txt",
                    "Open the file\tOuvrir le fichier\r\n"
                    "Save &As...\tEnregistrer &sous...\tID_SAVE_AS\tmenu\r\n") &&
         WriteBytes(folder + "/tabs.txt",
                    "\t\tLeading tabs\tTabulations\n"
                    "Runs\t\t\tof tabs\t\tID\t\ttype\textra\tfields\n"
                    "no target\n"
                    "\n"
                    "Open the file\tOuvrir le fichier\n"
                    "Open the file\tOuvrir le fichier\n"
                    "123\t456\n") &&
         WriteBytes(folder + "/long_line.txt",
                    longLine + "\tToo long\nShort\tCourt\n") &&
         WriteBytes(folder + "/nul.txt",
                    Raw("Before\0the NUL\tAvant\nAfter\tApr\xE8s\n")) &&
         WriteBytes(folder + "/ctrl_z.txt",
                    "Open\tOuvrir\r\nClose\tFermer\r\n\x1A") &&
         WriteBytes(folder + "/controls_no_final_lf.txt",
                    "caf\xE9\t\x80uro\x01\x1F\nlone CR\rinside\tx") &&
         WriteBytes(folder + "/utf16_spreadsheet.txt",
                    Utf16("Open the file\tOuvrir le fichier\r\nSave\tEnregistrer\r\n",
                          true)) &&
         WriteBytes(folder + "/utf8_no_mark.txt",
                    "Caf\xC3\xA9 cr\xC3\xA8me\tx\n\xE6\x89\x93\xE5\xBC\x80\ty\r2009\t2009\n") &&
         // An odd number of bytes: imported into a UTF-8 TM.
         WriteBytes(folder + "/utf8_with_mark.txt",
                    "\xEF\xBB\xBF" "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\tFeel\r\n"
                    "\xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6\tOpen the file\r\n"
                    "caf\xE9\tnot UTF-8\n");
}


// The documents this program writes, in both versions, from a real TM.
bool WriteExportedTmx(const std::string& folder) {
  // A scratch TM is written into the corpus folder, reopened and exported in both TMX versions. It
  // is then closed and deleted, so only the exported documents stay in the corpus.
  const std::string tm = folder + "/scratch.vrx";
  if (!WriteTm(tm, "windows-1252",
               {{{"Open the file", "Ouvrir le fichier", "menu", "ID_FILE_OPEN",
                  10, 20, 100, 14},
                 {"Tom & <Jerry>", "Caf\xE9 \x80uro", "", "7"}}})) {
    return false;
  }
  FileTm storeTm;
  TmStore& store = storeTm.store();
  const bool written =
      store.Open(tm.c_str(), true, nullptr, nullptr, nullptr) ==
          OpenResult::kOpened &&
      ExportTmx(storeTm, folder + "/exported_1_1.tmx", "Tarvenna TM", "1.0", true).ok() &&
      ExportTmx14(storeTm, folder + "/exported_1_4b.tmx", "Tarvenna TM", "1.0", true).ok();
  // Close and remove run whether or not the exports worked, so the scratch TM never stays behind
  // once it was written.
  store.Close();
  std::remove(tm.c_str());
  // And a UTF-8 TM's, in both versions.
  FileTm utf8Tm;
  TmStore& utf8 = utf8Tm.store();
  // The UTF-8 pass reuses the same scratch path and runs even if the first pass failed, because
  // the two results are only joined at the end.
  const bool utf8Written =
      WriteTm(tm, "UTF-8", {EveryScript()}) &&
      utf8.Open(tm.c_str(), true, nullptr, nullptr, nullptr) == OpenResult::kOpened &&
      ExportTmx(utf8Tm, folder + "/exported_utf8_1_1.tmx", "Tarvenna TM", "1.0", true).ok() &&
      ExportTmx14(utf8Tm, folder + "/exported_utf8_1_4b.tmx", "Tarvenna TM", "1.0", true).ok();
  utf8.Close();
  std::remove(tm.c_str());
  return written && utf8Written;
}

bool WriteTmxSeeds(const std::string& folder) {
  // Two units: one with a property, inline codes, an entity and a sub-flow, and one with a single
  // variant in a third language. `body` follows each root element, so the same units go out in
  // every encoding and version below.
  const std::string unit =
      "<tu tuid='u1'><prop type='x-type'>menu</prop>"
      "<tuv lang='EN-US'><seg>Open <bpt i='1'>&lt;b&gt;</bpt>the"
      "<ept i='1'>&lt;/b&gt;</ept> file<ph>{0}</ph></seg></tuv>"
      "<tuv lang='fr'><seg>Ouvrir <hi>le</hi> fichier&#233;"
      "<ut>x<sub>footnote</sub></ut></seg></tuv></tu>"
      "<tu><tuv xml:lang='de'><seg>Nur Deutsch</seg></tuv></tu>";
  const std::string body = "<header srclang='EN-US' o-tmf='x' segtype='sentence' "
                           "datatype='plaintext' adminlang='en' "
                           "creationtool='t' creationtoolversion='1'/><body>" +
                           unit + "</body></tmx>";
  return WriteExportedTmx(folder) &&
         WriteBytes(folder + "/inline_codes.tmx",
                    "<?xml version='1.0' encoding='UTF-8'?>\n<tmx version='1.4'>" +
                        body) &&
         WriteBytes(folder + "/utf16le.tmx",
                    Utf16("<?xml version='1.0' encoding='UTF-16'?><tmx "
                          "version='1.3'>" + body, true)) &&
         WriteBytes(folder + "/utf16be.tmx",
                    Utf16("<tmx version='1.2'>" + body, false)) &&
         WriteBytes(folder + "/latin1.tmx",
                    "<?xml version='1.0' encoding='ISO-8859-1'?><tmx version='1.1'>"
                    "<header/><body><tu><tuv lang='en'><seg>caf\xE9</seg></tuv>"
                    "<tuv lang='fr-fr'><seg>\xE9t\xE9</seg></tuv></tu></body></tmx>") &&
         WriteBytes(folder + "/entity_declarations.tmx",
                    "<?xml version='1.0'?><!DOCTYPE tmx [<!ENTITY a 'aaaa'>"
                    "<!ENTITY b '&a;&a;&a;&a;'><!ENTITY c SYSTEM '/etc/passwd'>]>"
                    "<tmx version='1.4'><header/><body><tu><tuv xml:lang='en'><seg>&b;"
                    "</seg></tuv><tuv xml:lang='fr'><seg>&c;</seg></tuv></tu></body>"
                    "</tmx>") &&
         WriteBytes(folder + "/cut_short.tmx",
                    "<tmx version='1.4'><header/><body><tu><tuv xml:lang='en'>"
                    "<seg>Open</seg></tuv><tuv xml:lang='fr'><seg>Ouv") &&
         WriteBytes(folder + "/not_tmx.xml", "<html><body>x</body></html>") &&
         WriteBytes(folder + "/xliff.xlf",
                    "<?xml version='1.0'?>\n<xliff version='1.2'><file><body>"
                    "<trans-unit id='1'><source>Open</source></trans-unit></body>"
                    "</file></xliff>") &&
         WriteBytes(folder + "/utf32le.tmx", Utf32("<tmx version='1.4'>" + body, true)) &&
         WriteBytes(folder + "/several.tmx",
                    "<!-- a licence, long before the root -->\n<tmx version='1.4'><header/>"
                    "<body><tu><tuv xml:lang='en-US'><seg>One</seg><seg>two</seg></tuv>"
                    "<tuv xml:lang='fr'><seg>Un</seg></tuv></tu><tu><tuv xml:lang='en'>"
                    "<seg>Hello<ph>\t</ph>World</seg></tuv><tuv xml:lang='fr-FR'><seg>"
                    "Bonjour</seg></tuv><tuv xml:lang='fr-CA'><seg>Salut</seg></tuv>"
                    "<tuv xml:lang='zh-Hant-TW'><seg>x</seg></tuv></tu></body></tmx>");
}

bool WriteSourceKeySeeds(const std::string& folder) {
  return WriteBytes(folder + "/sentence.txt", "Open the file") &&
         WriteBytes(folder + "/ampersands.txt", "AT&T Save &As... a & b") &&
         WriteBytes(folder + "/brackets.txt", "x[1] {a} `b` ]c}") &&
         WriteBytes(folder + "/high_bytes.txt", "caf\xE9 \x80uro \xFF") &&
         WriteBytes(folder + "/no_words.txt", "  123 !!! &&& ") &&
         WriteBytes(folder + "/every_script.txt",
                    "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB "
                    "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3 \xD8\xA7\xD9\x84\xD9\x85\xD9\x84"
                    "\xD9\x81 \xE6\x89\x93\xE5\xBC\x80\xE6\x96\x87\xE4\xBB\xB6 \xE0\xB9\x80\xE0"
                    "\xB8\x9B\xE0\xB8\xB4\xE0\xB8\x94 \xF0\x9F\x98\x80") &&
         WriteBytes(folder + "/marks_and_format.txt",
                    "\xCC\x81" "a e\xCC\x81 Stra\xC3\x9F" "e \xEF\xAC\x81 Silben\xC2\xAD"
                    "trennung \xE2\x80\x8F" "x Da&tei") &&
         WriteBytes(folder + "/ill_formed_utf8.txt", "ok \xC3 \xED\xA0\x80 \xF4\x90\x80\x80");
}

bool WriteEscapeXmlSeeds(const std::string& folder) {
  return WriteBytes(folder + "/markup.txt", "Tom & Jerry <b>bold</b>") &&
         WriteBytes(folder + "/cdata_end.txt", "a]]>b ]]]> ]] >") &&
         WriteBytes(folder + "/quotes.txt", "\"it's\"") &&
         WriteBytes(folder + "/controls.txt",
                    Raw("\x01\x08\t\n\r\x0B\x1F\x7F\0end")) &&
         WriteBytes(folder + "/c1.txt", "\x80\x9F\xA0\xFF\x81") &&
         WriteBytes(folder + "/entities.txt", "&amp;&lt;&#38;");
}

}  // namespace

// The image of the word index of `sources`, as a stored index holds it.
std::string WordIndexImage(const std::vector<std::string>& sources) {
  // Each record is built by hand in the key layout: a 4-byte little-endian entry offset, each word
  // with its NUL, then a closing NUL. The keys use the windows-1252 rules.
  KeyIndex keys;
  // Offsets start at 82 and grow by 40 per source, giving 82, 122, 162 and so on. The first one is
  // stored as the bytes 52 00 00 00.
  int32_t offset = 82;
  for (const std::string& source : sources) {
    const SourceKey key(source.c_str(), KeyRulesFor("windows-1252"));
    std::string record(4, '\0');
    for (int i = 0; i < 4; ++i) record[i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    for (const KeyWord& word : key.Words()) {
      record.append(reinterpret_cast<const char*>(word.bytes), word.length);
      record += '\0';
    }
    record += '\0';
    keys.Append(reinterpret_cast<const uint8_t*>(record.data()),
                static_cast<uint32_t>(record.size()));
    offset += 40;
  }
  WordIndex index;
  // The index is built from the whole KeyIndex at once, and its image is appended to an empty
  // string. The returned bytes are exactly that image.
  index.Build(keys);
  std::string image;
  index.AppendImage(&image);
  return image;
}

bool WriteStoredWordIndexSeeds(const std::string& folder) {
  std::vector<std::string> many;
  // Numbers repeat every 17 and "menu" every third source, so the sources repeat every 51. For
  // example, i = 0 and i = 51 both give "Open file 0 of the menu", which puts duplicate word lists
  // into one index.
  for (int i = 0; i < 300; ++i) {
    many.push_back("Open file " + std::to_string(i % 17) + " of the " +
                   (i % 3 == 0 ? "menu" : "window"));
  }
  return WriteBytes(folder + "/one_word.bin", WordIndexImage({"Open"})) &&
         WriteBytes(folder + "/menu.bin",
                    WordIndexImage({"Open the file", "Save the file", "Close", "Open file"})) &&
         WriteBytes(folder + "/many.bin", WordIndexImage(many));
}

int main(int argc, char** argv) {
  // Exactly one argument is accepted. Exit code 2 means a usage error, 1 means the first folder
  // that could not be written, and 0 means every target's seeds were written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds CORPUS_FOLDER\n");
    return 2;
  }
  const std::string root = argv[1];
  struct {
    const char* target;
    bool (*write)(const std::string&);
  } const seeds[] = {
      {"tm_file", WriteTmSeeds},
      {"tab_import", WriteImportSeeds},
      {"tmx_import", WriteTmxSeeds},
      {"source_key", WriteSourceKeySeeds},
      {"escape_xml", WriteEscapeXmlSeeds},
      {"stored_word_index", WriteStoredWordIndexSeeds},
  };
  for (const auto& seed : seeds) {
    const std::string folder = root + "/" + seed.target;
    std::error_code error;
    // The error_code overload reports failure instead of throwing; a folder that already exists is
    // not an error.
    std::filesystem::create_directories(folder, error);
    if (error || !seed.write(folder)) {
      std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n",
                   folder.c_str());
      return 1;
    }
  }
  return 0;
}
