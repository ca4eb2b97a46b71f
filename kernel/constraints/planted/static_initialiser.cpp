// Planted for the constraint check: nothing runs constructors at module load.
#include "qv_shim.h"
static int planted_value = qv_capable(21);
int kx460ml_planted_value() { return planted_value; }
