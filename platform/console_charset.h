// The console's character set as the platform names it.
#pragma once

// True when the console's character set, as the locale names it, is GBK or one of the sets
// that hold GBK's bytes unchanged (GB2312, GB18030, CP936).
bool console_set_is_gbk();
