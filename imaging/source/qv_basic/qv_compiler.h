#pragma once

// Attributes one compiler has and the other would warn about.

// GCC folds the functions of a unit whose code is identical, and then
// inlines the one copy by what all their callers together would cost; a
// helper that must be inlined into each row as if it stood alone in its unit
// is marked QV_NO_ICF. Clang folds nothing before the link and has no such
// attribute.
#if defined(__clang__)
#define QV_NO_ICF
#else
#define QV_NO_ICF [[gnu::no_icf]]
#endif
