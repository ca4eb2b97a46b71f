// The creators of the DV family's decoders and encoders.
#include "qv_dv/CDVCPRO100Decoder.h"
#include "qv_dv/CDVCPRO100Encoder.h"
#include "qv_dv/CDVDecoder.h"
#include "qv_dv/CDVEncoder.h"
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
IBasicInterface* qvCreateDVCPRO100Decoder()
{
    return new (std::nothrow) CDVCPRO100Decoder;
}
IBasicInterface* qvCreateDVEncoder()
{
    return new (std::nothrow) CDVEncoder(QV_VIDEO_DV, 4, 2);
}
IBasicInterface* qvCreateDVCPROEncoder()
{
    return new (std::nothrow) CDVEncoder(QV_VIDEO_DVCPRO, 4, 2);
}
IBasicInterface* qvCreateDVCPRO50Encoder()
{
    return new (std::nothrow) CDVCPRO50Encoder;
}
IBasicInterface* qvCreateDVCPRO100Encoder50Hz()
{
    return new (std::nothrow) CDVCPRO100Encoder(false);
}
IBasicInterface* qvCreateDVCPRO100Encoder60Hz()
{
    return new (std::nothrow) CDVCPRO100Encoder(true);
}
