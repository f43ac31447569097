#pragma once

namespace ombrel {

// The whole program: one copy per user, the platform's adapters, the model, the shell, the
// event loop. Returns the process's exit status.
int runProgram(int argc, char **argv, bool development);

} // namespace ombrel
