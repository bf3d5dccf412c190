// The class report as one self-contained HTML page in UTF-8, for a browser and for print:
// inline CSS with a print style for A4, the score bands drawn as inline SVG bar charts, no
// script and nothing fetched from elsewhere.
#pragma once

#include <string>
#include <string_view>

#include "operations/report_wording.h"
#include "roster/class_report.h"

// The page of the roster's figures under its heading. Every stored or typed text is escaped,
// its control bytes shown as '?', and a byte that is no GBK text as '?'; the title shows whole,
// also what GBK cannot hold.
std::string class_report_html(const Roster& roster, const ClassReport& report, const ReportHeading& heading);
