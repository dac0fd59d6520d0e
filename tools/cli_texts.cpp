/*
 * Builds command-line messages from string resources by filling their numbered placeholders %1, %2
 * and so on with the given arguments in order.
 */
#include "tools/cli_texts.h"

#include "res/resource_tables.h"

namespace cli_text {

const char* Shared(int id) {
  const char* text = FindStringResource(id);
  // A missing resource gives an empty format rather than null.
  return text ? text : "";
}

std::string WithArguments(int id, std::initializer_list<std::string> arguments) {
  return Formatted(Shared(id), arguments);
}

std::string Formatted(const char* format,
                      std::initializer_list<std::string> arguments) {
  std::string text = format;
  int number = 1;
  for (const std::string& argument : arguments) {
    const std::string placeholder = "%" + std::to_string(number++);
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + argument.size())) {
      text.replace(at, placeholder.size(), argument);
    }
  }
  return text;
}

}  // namespace cli_text
