#include "platform/Scan.h"
#include "platform/linux/EntryScan.h"
