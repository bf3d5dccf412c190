// The class report as console text: GBK, in columns whose widths count GBK bytes as the
// listing's do, each band's count drawn as a bar of '#' (one per student: block characters
// have no agreed width on terminals and would drift).
#pragma once

#include <string>
#include <string_view>

#include "operations/report_wording.h"
#include "roster/class_report.h"

struct Session;

// The report of the session's roster under its heading, in GBK. Stored and typed texts (the
// title too) appear as the console may show them (control bytes as '?' on a terminal).
std::string class_report_text(const Session& session, const ClassReport& report, const ReportHeading& heading);
