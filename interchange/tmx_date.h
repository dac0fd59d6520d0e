// TMX dates ("20261213T114426Z", always UTC) and the ISO 8601 form TMs keep
// histories in ("2026-12-13T11:44:26Z").

#ifndef TARVENNA_INTERCHANGE_TMX_DATE_H_
#define TARVENNA_INTERCHANGE_TMX_DATE_H_

#include <string>

// False for anything but a real moment in TMX's form (a 30th of February,
// a 25th hour, another time zone): such a date is not taken, rather than
// taken wrong.
bool TmxDateToIso(const std::string& tmx, std::string* iso);

// The TMX form of an ISO date as a TM gives it; empty for any other text.
std::string IsoToTmxDate(const std::string& iso);

#endif  // TARVENNA_INTERCHANGE_TMX_DATE_H_
