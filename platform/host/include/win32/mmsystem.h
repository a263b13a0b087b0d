// Host stand-in: filled in with the calls the program makes.
#pragma once
#include "types.h"
