#pragma once

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace ombrel {

// The one object of type T that code far from the composition root reaches for without being
// handed it (the appearance every drawing resolves, the icons of every list). Whoever owns the
// object installs it for the lifetime of a Scope; scopes nest, and the end of one puts back the
// object installed before it. Not thread-safe: install and reach from one thread.
template<typename T>
class Installed
{
public:
    class Scope
    {
    public:
        explicit Scope(T &object)
            : m_object(&object)
            , m_previous(std::exchange(slot(), &object))
        {}
        ~Scope()
        {
            // Scopes end in the reverse order of their start; otherwise the object put back
            // could be one that is already gone.
            if (slot() != m_object) {
                std::fputs("ombrel: an installed object's scopes ended out of order\n", stderr);
                std::abort();
            }
            slot() = m_previous;
        }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        T *m_object;
        T *m_previous;
    };

    // The object of the innermost live scope; null when none lives.
    [[nodiscard]] static T *find() { return slot(); }

    // The object of the innermost live scope. Ends the process with a message naming `what`
    // when none lives: a drawing without its object is a fault of the program, not a state to
    // draw around.
    [[nodiscard]] static T &get(const char *what)
    {
        if (T *object = slot())
            return *object;
        std::fprintf(stderr,
                     "ombrel: no %s is installed: the program (or the test) that draws makes one "
                     "and holds its Scope while it draws\n",
                     what);
        std::abort();
    }

private:
    static T *&slot()
    {
        static T *current = nullptr;
        return current;
    }
};

} // namespace ombrel
