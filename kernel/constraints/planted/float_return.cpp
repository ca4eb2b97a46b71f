// Planted for the constraint check: floating point needs registers a kernel does not save.
float kx460ml_planted_ratio(int a, int b) { return float(a) / float(b); }
