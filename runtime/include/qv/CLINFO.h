// Class-info records and the layout of a module's class table.
#pragma once

#include "qv/guid.h"
#include "qv/status.h"

namespace qv {

// One static record per component class. Only clsid is read by the exports.
struct _CLINFO {
    CLSID clsid;
    const char* ModuleName;
    const char* ClassName;
};
typedef _CLINFO CLINFO;

// All-zero clsid, empty names; ends every class table and stands for factories.
extern const CLINFO CLINFO_NULL;

// QVComCreator<T>::CreateClassFactory: a new factory for iid in *out.
typedef HRESULT (*QVCreateClassFactoryFn)(const GUID& iid, void** out);

// One row of a class table.
struct QVComObjectEntry {
    const CLINFO* pCLInfo;
    QVCreateClassFactoryFn pfnCreateClassFactory;
};

// Every component module defines these two: its class rows, then the row
// {&CLINFO_NULL, nullptr}, and the number of class rows without that last one.
extern const QVComObjectEntry g_QVComObjectEntries[];
extern const unsigned int g_cQVComObjectEntries;

}  // namespace qv
