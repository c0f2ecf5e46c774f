#pragma once
// The report of a failed check: "File: %s, Line: %d\n" with the source file and line, written to
// the debug output. The caller goes on as its contract says (usually returning false or null).

namespace Framework::Common {

void ReportCheck(const char* file, int line);

} // namespace Framework::Common

#define REPORT_CHECK() ::Framework::Common::ReportCheck(__FILE__, __LINE__)
