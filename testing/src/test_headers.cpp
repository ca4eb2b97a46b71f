// Carries the test programs' precompiled headers (testing/CMakeLists.txt).
int main() { return 0; }
