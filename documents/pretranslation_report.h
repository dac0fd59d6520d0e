// The report of a pre-translation, as the terminal shows it and as the
// file a translator keeps with the job.

#ifndef TARVENNA_DOCUMENTS_PRETRANSLATION_REPORT_H_
#define TARVENNA_DOCUMENTS_PRETRANSLATION_REPORT_H_

#include <string>

#include "documents/pretranslation.h"

// Lines of text (LF-ended), UTF-8: what was filled, the units and words of
// each band, and every unit not filled with why.
std::string PretranslationReportText(const PretranslationReport& report,
                                     const std::string& document, const std::string& format);

#endif  // TARVENNA_DOCUMENTS_PRETRANSLATION_REPORT_H_
