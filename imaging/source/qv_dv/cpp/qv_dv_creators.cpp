// The creators of the DV family's decoders.
#include "qv_dv/CDVDecoder.h"
#include "qv_services/qv_intra_codecs.h"

#include <new>

using namespace QuovantSoftware;

IBasicInterface* qvCreateDVDecoder()
{
    return new (std::nothrow) CDVDecoder(QV_VIDEO_DV);
}
IBasicInterface* qvCreateDVCPRODecoder()
{
    return new (std::nothrow) CDVDecoder(QV_VIDEO_DVCPRO);
}
IBasicInterface* qvCreateDVCPRO50Decoder()
{
    return new (std::nothrow) CDVCPRO50Decoder;
}
