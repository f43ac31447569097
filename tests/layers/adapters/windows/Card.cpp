#include "ShapeX11.h"
