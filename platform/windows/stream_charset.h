// The character set of a standard stream that is no console.
#pragma once

// The set that the locale variables name, GBK when they name none.
bool redirected_set_is_gbk();
