// Must not compile: outside text handed to DbgText as its format.
#include "qv/osutil.h"

void Log(const char* outside) { DbgText(outside); }
