#include "interchange/same_file.h"

#include <filesystem>
#include <system_error>

// Paths are UTF-8 on Windows too, where a path made from a plain string
// would be read in the ANSI code page.
bool IsSameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(std::filesystem::u8path(a),
                                     std::filesystem::u8path(b), error) &&
         !error;
}
