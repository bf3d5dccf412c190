// What the user can be told of why the system refused a file: the failure's kind in words and
// where it came from. The menus' specified messages ("cannot open file") do not show it; the
// command line's messages that name a file and its cause are built on it.
#pragma once

#include <string>

#include "platform/system_failure.h"

// The cause in words, GBK ("没有这个文件或目录"); "" when nothing failed.
std::string failure_cause(const SystemFailure& failure);

// The call and the system's error number, for a report ("open，错误码13"); the check alone
// for a refusal that no call made ("stat").
std::string failure_origin(const SystemFailure& failure);
