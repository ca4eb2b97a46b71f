// Stand-ins for the parts of the colour-conversion front end that are not
// built yet: each fails, so nothing built on it can pass for working.
// qvConvertImage itself comes from imaging/source/qv_color_conversion.
#include "qv_services/qv_color_conversion.h"

QuovantSoftware::IBasicInterface* qvCreateImageConverter() { return nullptr; }
