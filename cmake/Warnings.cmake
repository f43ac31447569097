# Warnings shared by every target of the project; linked PRIVATE so they never leak to users.
add_library(ombrel_warnings INTERFACE)
target_compile_options(ombrel_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wformat=2
  -Wpedantic)
if(OMBREL_WARNINGS_AS_ERRORS)
  target_compile_options(ombrel_warnings INTERFACE -Werror)
endif()
