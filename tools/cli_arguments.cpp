/*
 * Sorts the command-line words from `first` on into positional arguments, flags and valued
 * options, following a CliGrammar, and then checks that the number of positional arguments matches
 * the grammar exactly.
 */
#include "tools/cli_arguments.h"

bool ParseCliArguments(int argc, char** argv, int first,
                       const CliGrammar& grammar, CliArguments& arguments,
                       std::string& error) {
  bool optionsEnded = false;
  for (int i = first; i < argc; ++i) {
    std::string argument = argv[i];
    // A word that does not begin with two dashes is positional, and so is every word after "--". A
    // lone "-" is positional too.
    if (optionsEnded || argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      arguments.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = argument;
    std::string value;
    bool hasValue = false;
    // Only the first '=' splits, so "--x=a=b" gives the value "a=b".
    const size_t equals = argument.find('=');
    if (equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      hasValue = true;
    }
    // A flag written with '=' is not taken as a flag; unless the same name also takes a value, it
    // ends as an unknown option.
    if (grammar.flagOptions.count(name) && !hasValue) {
      arguments.flags.insert(name);
    } else if (grammar.valueOptions.count(name)) {
      if (!hasValue) {
        if (i + 1 >= argc) {
          error = "option " + name + " needs a value";
          return false;
        }
        // Without '=', the next word becomes the value even if it starts with dashes.
        value = argv[++i];
      }
      // A repeated option keeps its last value.
      arguments.options[name] = value;
    } else {
      error = "unknown option " + argument;
      return false;
    }
  }
  if (arguments.positional.size() != grammar.positionalCount) {
    error = "'" + arguments.command + "' takes " +
            std::to_string(grammar.positionalCount) + " arguments";
    return false;
  }
  return true;
}
