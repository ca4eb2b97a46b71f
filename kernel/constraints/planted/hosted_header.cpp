// Planted for the constraint check: hosted headers are not there in a kernel.
#include <cstring>
unsigned long kx460ml_planted_length(const char* s) { return std::strlen(s); }
