// Ownership of library objects through shared pointers that call Destroy.
#include "qv_basic/IBasicInterface.h"
#include "qv_basic/IVideoDecoder.h"
#include "qv_basic/IVideoEncoder.h"

#include <gtest/gtest.h>

namespace {

using namespace QuovantSoftware;

int g_destroyed = 0;

// A codec shaped as every codec is: the root first, the codec interface second.
class FakeDecoder final : public IBasicInterface, public IVideoDecoder {
public:
    virtual ~FakeDecoder() { ++g_destroyed; }

    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override
    {
        if (!ppInterface)
            return QV_ERROR_NULL_POINTER;
        if (guid == IVideoDecoder_GUID) {
            *ppInterface = static_cast<IVideoDecoder*>(this);
            return QV_STATUS_OK;
        }
        *ppInterface = nullptr;
        return QV_ERROR_NOT_IMPLEMENTED;
    }
    void Destroy() override { delete this; }

    eQvStatus IsDecodingPossible(const QV_VIDEO_STREAM_INFO&, const IMAGE_FORMAT*) const override { return QV_STATUS_OK; }
    eQvStatus Initialize(const QV_VIDEO_STREAM_INFO&, const VIDEO_DECODER_PARAMETERS*) override { return QV_STATUS_OK; }
    eQvStatus Decode(IVideoSample*, IMediaSample*) override { return QV_ERROR_BAD_STREAM; }
    eQvStatus GetInfo(QV_VIDEO_STREAM_INFO&) const override { return QV_STATUS_OK; }
    eQvStatus Reset(bool) override { return QV_STATUS_OK; }
};

TEST(BasicInterface, QueriedInterfacesShareTheObject)
{
    g_destroyed = 0;
    std::shared_ptr<IVideoDecoder> decoder;
    {
        BasicInterfacePtr object = TakeOwnership(new FakeDecoder);
        decoder = QueryInterface<IVideoDecoder>(object);
        ASSERT_TRUE(decoder);
        EXPECT_EQ(decoder.get(), static_cast<IVideoDecoder*>(static_cast<FakeDecoder*>(object.get())));
        EXPECT_FALSE(QueryInterface<IVideoEncoder>(object)) << "a failed query gives an empty holder";
    }
    EXPECT_EQ(g_destroyed, 0) << "the decoder view keeps the object alive";
    EXPECT_EQ(decoder->Decode(nullptr, nullptr), QV_ERROR_BAD_STREAM);
    decoder.reset();
    EXPECT_EQ(g_destroyed, 1) << "destroyed once, by the last holder";
}

TEST(BasicInterface, NullObjectsGiveEmptyHolders)
{
    const BasicInterfacePtr empty = TakeOwnership(nullptr);
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.use_count(), 0);
    EXPECT_FALSE(QueryInterface<IVideoDecoder>(empty));
    IBasicInterface::Deleter(nullptr); // calls nothing
    // A holder built directly around a null object releases harmlessly.
    { BasicInterfacePtr direct(static_cast<IBasicInterface*>(nullptr), &IBasicInterface::Deleter); }

    FakeDecoder* raw = new FakeDecoder;
    void* out = &out;
    EXPECT_EQ(raw->QueryInterface(IVideoEncoder_GUID, &out), QV_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(raw->QueryInterface(IVideoDecoder_GUID, nullptr), QV_ERROR_NULL_POINTER);
    IBasicInterface::Deleter(raw);
}

TEST(BasicInterface, GuidsCompareFieldByField)
{
    qvGuid guid = IVideoDecoder_GUID;
    EXPECT_TRUE(guid == IVideoDecoder_GUID);
    guid.Data4[7] ^= 1;
    EXPECT_FALSE(guid == IVideoDecoder_GUID);
    EXPECT_FALSE(IVideoDecoder_GUID == IVideoEncoder_GUID);
    EXPECT_EQ(&IVideoDecoder::GetGuid(), &IVideoDecoder_GUID);
}

} // namespace
