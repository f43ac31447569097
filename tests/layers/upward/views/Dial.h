#pragma once

#include "model/Clock.h"
