#include "../platform/linux/EntryScan.h"
