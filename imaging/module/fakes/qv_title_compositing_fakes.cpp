// Recording fakes of the title compositing.
#include "qv_fake_call.h"
#include "qv_services/qv_title_compositing.h"

using qvfakes::AnswerStatus;
using qvfakes::MakeCall;

eQvStatus qvConvertBGRAToTitle(IMAGE* d, IMAGE* s, unsigned a)
{
    return AnswerStatus(MakeCall("qvConvertBGRAToTitle", {d, s}, {a}));
}
eQvStatus qvAddBGRAToTitle(IMAGE* d, IMAGE* s, unsigned a)
{
    return AnswerStatus(MakeCall("qvAddBGRAToTitle", {d, s}, {a}));
}
eQvStatus qvConvertImageToTitle(IMAGE* d, IMAGE* s, unsigned a)
{
    return AnswerStatus(MakeCall("qvConvertImageToTitle", {d, s}, {a}));
}
eQvStatus qvConvertImageToNPTitle(IMAGE* d, IMAGE* s, unsigned a)
{
    return AnswerStatus(MakeCall("qvConvertImageToNPTitle", {d, s}, {a}));
}
eQvStatus qvAddImageToTitle(IMAGE* d, IMAGE* s, unsigned a)
{
    return AnswerStatus(MakeCall("qvAddImageToTitle", {d, s}, {a}));
}
eQvStatus qvAddTitleToImage(IMAGE* d, IMAGE* t, unsigned a)
{
    return AnswerStatus(MakeCall("qvAddTitleToImage", {d, t}, {a}));
}
eQvStatus qvConvertTitleToImage(IMAGE* d, IMAGE* t) { return AnswerStatus(MakeCall("qvConvertTitleToImage", {d, t})); }
eQvStatus qvMoveImageToXYZYBuffer(IMAGE* d, IMAGE* s, unsigned a)
{
    return AnswerStatus(MakeCall("qvMoveImageToXYZYBuffer", {d, s}, {a}));
}
eQvStatus qvAddImageToXYZYBuffer(IMAGE* d, IMAGE* s, unsigned a)
{
    return AnswerStatus(MakeCall("qvAddImageToXYZYBuffer", {d, s}, {a}));
}
