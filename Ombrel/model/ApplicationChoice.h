#pragma once

#include <string>

namespace ombrel {

// One row of a list of applications: the application id (or a rule's value) and its name.
struct ApplicationChoice
{
    std::string id;
    std::string name;

    bool operator==(const ApplicationChoice &) const = default;
};

} // namespace ombrel
