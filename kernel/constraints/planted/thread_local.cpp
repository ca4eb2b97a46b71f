// Planted for the constraint check: kernel threads have no thread-local storage.
thread_local int kx460ml_planted_counter;
int kx460ml_planted_bump() { return ++kx460ml_planted_counter; }
