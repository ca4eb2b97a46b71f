// The factory creator of each row of the module's class table. Each class's
// own source defines its creator as QVComCreator<its class>::CreateClassFactory.
#pragma once

#include "qv/guid.h"
#include "qv/status.h"

namespace qvcvi {

// Each: a new factory of the row's class for iid (IID_IQVUnknown or
// IID_IQVClassFactory) in *out.
HRESULT CreateConvertImageFactory(const qv::GUID& iid, void** out);
HRESULT CreateCopyMemoryFactory(const qv::GUID& iid, void** out);
HRESULT CreateStretchImageFactory(const qv::GUID& iid, void** out);
HRESULT CreateTitleMixerFactory(const qv::GUID& iid, void** out);
HRESULT CreateTitleMixer2Factory(const qv::GUID& iid, void** out);
HRESULT CreateTitleMixer3Factory(const qv::GUID& iid, void** out);
HRESULT CreateVideoCodecFactory(const qv::GUID& iid, void** out);
HRESULT CreateVideoDeinterlacerFactory(const qv::GUID& iid, void** out);
HRESULT CreateVideoInterpolationFactory(const qv::GUID& iid, void** out);
HRESULT CreateY16ARLECompressorFactory(const qv::GUID& iid, void** out);
HRESULT CreateDeinterlaceMakerFactory(const qv::GUID& iid, void** out);

}  // namespace qvcvi
