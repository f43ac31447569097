// The marshalling tables wayland-scanner writes for ext-idle-notify-v1, built as C++ after the
// header so that the tables get the header's external C linkage. The generated code marks them
// hidden after the header has declared them, which the compiler notes and ignores.
#include "ext-idle-notify-v1-client.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#include "ext-idle-notify-v1-protocol.c"
#pragma GCC diagnostic pop
