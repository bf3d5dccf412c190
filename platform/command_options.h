// The command line's options read as getopt_long reads them (the C library's on Linux,
// MinGW-w64's own on Windows): long options and their unambiguous prefixes, a value as the
// next word or after "=", operands anywhere (after the options unless POSIXLY_CORRECT is
// set), "--" ending the options.
#pragma once

#include <string>
#include <vector>

enum class OptionValue { none, required, optional };

struct LongOption {
    const char* name;  // without the leading "--"
    OptionValue value;
    int id;            // the caller's own number for it, 0 or more
};

enum class OptionEvent {
    option,          // id and value (nullptr when none was given)
    operand,         // a word that is no option: value
    unknown,         // word: no option has that name or begins so
    ambiguous,       // word: the start of more than one option's name
    takes_no_value,  // word: "--name=value" for an option without a value
    needs_value,     // word: the option's value is missing
};

struct OptionRead {
    OptionEvent event;
    int id;             // for option, takes_no_value, needs_value
    const char* value;  // for option and operand; points into the words
    std::string word;   // the word as typed, for a message about it ("-x" for a short option)
    std::vector<int> candidates = {};  // for ambiguous: the ids of the options it could be, in table order
};

// Everything the words after the program's name hold, in the order getopt_long meets it, the
// operands last. The words must outlive what this gives; getopt_long may put them in another
// order.
std::vector<OptionRead> read_options(std::vector<std::string>& words, const std::vector<LongOption>& options);
