// Recording fake of the image resize.
#include "qv_fake_call.h"
#include "qv_services/qv_image_resize.h"

eQvStatus qvResizeImage(const IMAGE* d, const IMAGE* s)
{
    return qvfakes::AnswerStatus(qvfakes::MakeCall("qvResizeImage", {d, s}));
}
