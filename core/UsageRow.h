#pragma once

#include <string>

namespace ombrel {

// One row of a usage list: an application (by bundle identifier), a website (by hostname), a
// category (by its raw text) or, in the hour list, an hour of the day.
struct UsageRow
{
    std::string id;
    std::string name; // the text shown for the row
    double seconds = 0;

    bool operator==(const UsageRow &) const = default;
};

} // namespace ombrel
