// Stand-ins for the intra-frame codecs until they are built: every one is
// built now, so nothing stands in; the file keeps the library's link of the
// codecs.
#include "qv_services/qv_intra_codecs.h"
