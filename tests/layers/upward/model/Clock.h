#pragma once

#include "views/Dial.h"
