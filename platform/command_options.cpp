// getopt_long over the program's words, its answers as events. Both builds compile this
// file: glibc and MinGW-w64 share the interface, and both report a bad long option with
// optopt 0 (unknown or ambiguous) or the option's number (a value too many or too few: glibc
// answers '?' for the first, MinGW-w64 ':' for both) and optind past the word.
#include "platform/command_options.h"

#include <getopt.h>
#include <initializer_list>
#include <string_view>

namespace {

// Option numbers handed to getopt_long: far from any character, so that optopt tells a long
// option's number from a short option's letter.
constexpr int FIRST_ID = 0x1000;

int argument_kind(OptionValue value)
{
    switch (value) {
    case OptionValue::none: return no_argument;
    case OptionValue::required: return required_argument;
    case OptionValue::optional: return optional_argument;
    }
    return no_argument;
}

// The ids of the options, in the table's order, that a long option's word could be when it
// could be more than one: those whose names begin with its name (the part before any "=").
// Empty when it names one or none.
std::vector<int> ambiguous_candidates(std::string_view word, const std::vector<LongOption>& options)
{
    if (!word.starts_with("--"))
        return {};
    std::string_view name = word.substr(2, word.find('=') == std::string_view::npos ? std::string_view::npos
                                                                                      : word.find('=') - 2);
    std::vector<int> matches;
    for (const LongOption& option : options)
        if (std::string_view(option.name).starts_with(name))
            matches.push_back(option.id);
    if (matches.size() < 2)
        matches.clear();
    return matches;
}

bool takes_value(const std::vector<LongOption>& options, int id)
{
    for (const LongOption& option : options)
        if (option.id == id)
            return option.value != OptionValue::none;
    return false;
}

// The word a short option's letter came from (the whole word, which may be Chinese):
// getopt_long leaves optind on it while it has letters left, and moves past it after the last.
std::string short_option_word(char* const* argv, int argc, int letter)
{
    for (int at : {optind, optind - 1})
        if (at > 0 && at < argc && argv[at][0] == '-' && static_cast<unsigned char>(argv[at][1]) == (letter & 0xFF))
            return argv[at];
    return std::string("-") + static_cast<char>(letter);
}

}  // namespace

std::vector<OptionRead> read_options(std::vector<std::string>& words, const std::vector<LongOption>& options)
{
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<option> table;
    for (const LongOption& each : options)
        table.push_back({each.name, argument_kind(each.value), nullptr, FIRST_ID + each.id});
    table.push_back({nullptr, 0, nullptr, 0});

    // ":" first: a missing value is told apart; no message of getopt_long's own.
    const int argc = static_cast<int>(words.size());
    // getopt_long counts words with int; every index it gives is one of argv's, none negative.
    auto word_at = [&argv](int index) { return argv[static_cast<std::size_t>(index)]; };
    opterr = 0;
    optind = 0;  // starts afresh, in both C libraries
    std::vector<OptionRead> reads;
    for (;;) {
        optopt = 0;
        int found = getopt_long(argc, argv.data(), ":", table.data(), nullptr);
        if (found == -1)
            break;
        // An option's value given as the next word: the option is the word before it.
        bool value_word = found >= FIRST_ID && optarg != nullptr && optind >= 2 && optarg == word_at(optind - 1);
        std::string word = word_at(optind - (value_word ? 2 : 1));
        if (found >= FIRST_ID)
            reads.push_back({OptionEvent::option, found - FIRST_ID, optarg, word});
        else if (optopt >= FIRST_ID)
            reads.push_back({takes_value(options, optopt - FIRST_ID) ? OptionEvent::needs_value : OptionEvent::takes_no_value,
                             optopt - FIRST_ID, nullptr, word});
        else if (optopt != 0)  // a short option's letter; the program has none
            reads.push_back({OptionEvent::unknown, -1, nullptr, short_option_word(argv.data(), argc, optopt)});
        else if (std::vector<int> candidates = ambiguous_candidates(word, options); !candidates.empty())
            reads.push_back({OptionEvent::ambiguous, -1, nullptr, word, candidates});
        else
            reads.push_back({OptionEvent::unknown, -1, nullptr, word});
    }
    for (int i = optind; i < argc; ++i)
        reads.push_back({OptionEvent::operand, -1, word_at(i), word_at(i)});
    return reads;
}
