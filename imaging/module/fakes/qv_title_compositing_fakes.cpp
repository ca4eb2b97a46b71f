// Recording fakes of the title compositing.
#include "qv_fake_call.h"
#include "qv_services/qv_title_compositing.h"

using qvfakes::AnswerStatus;
using qvfakes::MakeCall;

eQvStatus qvConvertBGRAToTitle(const IMAGE* d, const IMAGE* s, uint32_t a)
{
    return AnswerStatus(MakeCall("qvConvertBGRAToTitle", {d, s}, {a}));
}
eQvStatus qvAddBGRAToTitle(const IMAGE* d, const IMAGE* s, uint32_t a)
{
    return AnswerStatus(MakeCall("qvAddBGRAToTitle", {d, s}, {a}));
}
eQvStatus qvConvertImageToTitle(const IMAGE* d, const IMAGE* s, uint32_t a)
{
    return AnswerStatus(MakeCall("qvConvertImageToTitle", {d, s}, {a}));
}
eQvStatus qvConvertImageToNPTitle(const IMAGE* d, const IMAGE* s, uint32_t a)
{
    return AnswerStatus(MakeCall("qvConvertImageToNPTitle", {d, s}, {a}));
}
eQvStatus qvAddImageToTitle(const IMAGE* d, const IMAGE* s, uint32_t a)
{
    return AnswerStatus(MakeCall("qvAddImageToTitle", {d, s}, {a}));
}
eQvStatus qvAddTitleToImage(const IMAGE* d, const IMAGE* t, uint32_t a)
{
    return AnswerStatus(MakeCall("qvAddTitleToImage", {d, t}, {a}));
}
eQvStatus qvConvertTitleToImage(const IMAGE* d, const IMAGE* t) { return AnswerStatus(MakeCall("qvConvertTitleToImage", {d, t})); }
eQvStatus qvMoveImageToXYZYBuffer(const IMAGE* d, const IMAGE* s, uint32_t a)
{
    return AnswerStatus(MakeCall("qvMoveImageToXYZYBuffer", {d, s}, {a}));
}
eQvStatus qvAddImageToXYZYBuffer(const IMAGE* d, const IMAGE* s, uint32_t a)
{
    return AnswerStatus(MakeCall("qvAddImageToXYZYBuffer", {d, s}, {a}));
}
