// What the locale's name says of the console's character set: the one rule that both builds
// follow for every name that carries a codeset, whether that locale is installed or not.
#pragma once

enum class NamedConsoleSet {
    gbk,      // the codeset is GBK or a set that holds GBK's bytes unchanged
    utf8,     // any other codeset: the console is UTF-8
    unnamed,  // no codeset in the name (zh_CN, C, POSIX), or no name: each build's own rule
};

// The locale's name as the C library takes it from the environment: the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty; nullptr when none is.
const char* console_locale_name();

// What a locale name ("zh_CN.GBK", "en_US.utf8@euro", "zh_CN") says of the console's set.
NamedConsoleSet console_set_named_by(const char* locale_name);

// True for a codeset that means a GBK console ("GBK", "gb2312", "EUC-CN", "GB18030", "CP936"),
// compared as the C library compares codesets: by letters and digits alone, in any case.
bool is_gbk_codeset(const char* codeset);
