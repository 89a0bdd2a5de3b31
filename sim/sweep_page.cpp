#include "sim/sweep_page.h"

#include "sim/sweep_template.h"  // generated from sim/html/sweep.html
#include "sim/timeline_page.h"

namespace sim {

// Writes the sweep's report as one HTML page, its JSON embedded as data between the template's
// head and tail.
void WriteSweepPage(const nlohmann::ordered_json& report, std::ostream& out) {
  out << sweep_template::kHead;
  out << "<script type=\"application/json\" id=\"tolvane-sweep\">\n";
  // Bytes that are not UTF-8 are replaced; the default handler would throw.
  WriteScriptSafe(report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace), out);
  out << "\n</script>\n";
  out << sweep_template::kTail;
}

}  // namespace sim
