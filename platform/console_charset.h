// The console's character set as the platform names it.
#pragma once

// True when the console's character set, as the locale names it, is GBK or one of the sets
// that hold GBK's bytes unchanged (GB2312, GB18030, CP936).
bool console_set_is_gbk();

// The set of standard input's bytes, decided by that stream alone. byte_order_mark: the input
// began with UTF-8's byte-order mark, which makes it UTF-8 where nothing else names its set (a
// Windows pipe or file without a locale variable naming a codeset).
bool input_set_is_gbk(bool byte_order_mark);

// Both at the start, as console_set_is_gbk and input_set_is_gbk(false) give them; where both
// follow the locale, its variables are read once.
struct StreamSetsGbk {
    bool output;
    bool input;
};
StreamSetsGbk stream_sets_are_gbk();
