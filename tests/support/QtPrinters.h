#pragma once

#include <QString>

#include <ostream>

// Texts in failure messages as text, not as arrays of code units. Every unit of a test program
// must see this before it compares texts: the printer is a template instantiated in each unit,
// and the linker keeps one of them, so a unit without it could print the texts of all the
// others as code units. The test programs that use Qt include it in every unit for that reason.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
