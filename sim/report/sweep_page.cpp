/*
 * Wraps the report, as JSON in a script element, between the template's head and tail.
 */
#include "sim/report/sweep_page.h"

#include "sim/report/sweep_template.h"  // generated from sim/report/html/sweep.html
#include "sim/report/timeline_page.h"

namespace sim {

void WriteSweepPage(const nlohmann::ordered_json& report, std::ostream& out) {
  out << sweep_template::kHead;
  out << "<script type=\"application/json\" id=\"tolvane-sweep\">\n";
  // The replace handler turns invalid UTF-8 into U+FFFD, where dump would otherwise throw.
  WriteScriptSafe(report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace), out);
  out << "\n</script>\n";
  out << sweep_template::kTail;
}

}  // namespace sim
