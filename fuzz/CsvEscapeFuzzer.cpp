// One field of the export files: any text comes out quoted, reads back by the usual rule (a
// doubled quote is one quote) as the text itself, with an apostrophe in front exactly when its
// first character could start a spreadsheet formula.
#include "FuzzSupport.h"

#include "CSVExporter.h"

#include <string>

using namespace ombrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view field = fuzz::bytes(data, size);
    std::string out = CSVExporter::escape(field);
    fuzz::require(out.size() >= 2 && out.front() == '"' && out.back() == '"', "a field is quoted");
    std::string read;
    for (std::size_t i = 1; i + 1 < out.size(); ++i) {
        if (out[i] == '"') {
            fuzz::require(i + 2 < out.size() && out[i + 1] == '"',
                          "a quote inside a field is doubled");
            ++i;
        }
        read += out[i];
    }
    bool formula = !field.empty() &&
                   std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
    fuzz::require(read == (formula ? "'" + std::string(field) : std::string(field)),
                  "a field reads back as its text, defused where it could be a formula");
    return 0;
}
