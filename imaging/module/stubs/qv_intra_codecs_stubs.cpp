// Stand-ins for the intra-frame codecs until they are built: no codec can be created.
#include "qv_services/qv_intra_codecs.h"

using QuovantSoftware::IBasicInterface;

IBasicInterface* qvCreateDVCPRO100Encoder50Hz() { return nullptr; }
IBasicInterface* qvCreateDVCPRO100Encoder60Hz() { return nullptr; }
