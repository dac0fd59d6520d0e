/*
 * Converts between TMX's compact UTC stamp and the dashed ISO 8601 form by fixed character
 * positions, checking every field for a real calendar moment. IsoToTmxDate builds the compact form
 * and then runs it back through TmxDateToIso, so both directions accept the same dates.
 */
#include "interchange/tmx_date.h"

namespace {

// Fails on a non-digit or when the text ends before count digits, so short input is refused rather
// than read past; at most four digits are read, so value cannot overflow.
bool Digits(const std::string& text, size_t at, size_t count, int* value) {
  *value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    *value = *value * 10 + (text[i] - '0');
  }
  return true;
}

int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is leap and 1900 is not, so DaysIn(2000, 2) is 29 and DaysIn(1900, 2) is
  // 28.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool TmxDateToIso(const std::string& tmx, std::string* iso) {
  int year, month, day, hour, minute, second;
  if (tmx.size() != 16 || tmx[8] != 'T' || tmx[15] != 'Z' || !Digits(tmx, 0, 4, &year) ||
      !Digits(tmx, 4, 2, &month) || !Digits(tmx, 6, 2, &day) || !Digits(tmx, 9, 2, &hour) ||
      !Digits(tmx, 11, 2, &minute) || !Digits(tmx, 13, 2, &second)) {
    return false;
  }
  // The month is range-checked before DaysIn runs (|| stops early), which keeps its table index
  // within 0..11; year 0000 is refused.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month) ||
      hour > 23 || minute > 59 || second > 59) {
    return false;
  }
  *iso = tmx.substr(0, 4) + "-" + tmx.substr(4, 2) + "-" + tmx.substr(6, 2) + "T" +
         tmx.substr(9, 2) + ":" + tmx.substr(11, 2) + ":" + tmx.substr(13, 2) + "Z";
  return true;
}

std::string IsoToTmxDate(const std::string& iso) {
  // 2026-12-13T11:44:26Z
  if (iso.size() != 20 || iso[4] != '-' || iso[7] != '-' || iso[10] != 'T' ||
      iso[13] != ':' || iso[16] != ':' || iso[19] != 'Z') {
    return std::string();
  }
  std::string tmx = iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "T" +
                    iso.substr(11, 2) + iso.substr(14, 2) + iso.substr(17, 2) + "Z";
  // Positions alone are checked above; the round trip refuses non-digits and impossible moments,
  // such as "2026-02-30T10:00:00Z".
  std::string back;
  return TmxDateToIso(tmx, &back) ? tmx : std::string();
}
