// Factory creators of rows whose class is not part of this build. Each is
// weak: the class's own source defines the real creator, which replaces it
// at link time. Until then the row is listed and registered, and asking it
// for a factory answers "class not available".
#include "QVConvertImageFactories.h"

namespace qvcvi {

#define QVCVI_CLASS_NOT_YET_BUILT(creator)                                                   \
    [[gnu::weak]] HRESULT creator(const qv::GUID&, void**) { return CLASS_E_CLASSNOTAVAILABLE; }

QVCVI_CLASS_NOT_YET_BUILT(CreateConvertImageFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateCopyMemoryFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateStretchImageFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateTitleMixerFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateTitleMixer2Factory)
QVCVI_CLASS_NOT_YET_BUILT(CreateTitleMixer3Factory)
QVCVI_CLASS_NOT_YET_BUILT(CreateVideoCodecFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateVideoDeinterlacerFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateVideoInterpolationFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateY16ARLECompressorFactory)
QVCVI_CLASS_NOT_YET_BUILT(CreateDeinterlaceMakerFactory)

#undef QVCVI_CLASS_NOT_YET_BUILT

}  // namespace qvcvi
