// The video codec component and the creators of its codec table.
#include "CVideoCodec.h"

#include <cstring>
#include <new>

#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_basic/qv_format_ids.h"
#include "qv_services/qv_h264_decoder.h"
#include "qv_services/qv_intra_codecs.h"

namespace QuovantSoftware {

// Lets a client pick a video codec by its index in a table and then encode or decode pictures held
// in its own memory. Setting a format makes a codec from the chosen row and initializes it; Encode
// and Decode then wrap the caller's buffers in samples and pass them on. The encoding and decoding
// halves share the table but keep separate codecs and stream descriptions, so one object can do
// both. A format has to be set before the first picture, and the thread count before the encoder's
// format. AVC decoding also carries unconsumed bytes from one call to the next.
BasicInterfacePtr CreateDVDecoder() { return TakeOwnership(qvCreateDVDecoder()); }
BasicInterfacePtr CreateDVCPRODecoder() { return TakeOwnership(qvCreateDVCPRODecoder()); }
BasicInterfacePtr CreateDVCPRO50Decoder() { return TakeOwnership(qvCreateDVCPRO50Decoder()); }
BasicInterfacePtr CreateDVCPRO100Decoder() { return TakeOwnership(qvCreateDVCPRO100Decoder()); }
BasicInterfacePtr CreateDVEncoder() { return TakeOwnership(qvCreateDVEncoder()); }
BasicInterfacePtr CreateDVCPROEncoder() { return TakeOwnership(qvCreateDVCPROEncoder()); }
BasicInterfacePtr CreateDVCPRO50Encoder() { return TakeOwnership(qvCreateDVCPRO50Encoder()); }
BasicInterfacePtr CreateDVCPRO100Encoder50Hz() { return TakeOwnership(qvCreateDVCPRO100Encoder50Hz()); }
BasicInterfacePtr CreateDVCPRO100Encoder60Hz() { return TakeOwnership(qvCreateDVCPRO100Encoder60Hz()); }
BasicInterfacePtr CreateKSXDDecoder() { return TakeOwnership(qvCreateKSXDDecoder()); }
BasicInterfacePtr CreateKSXDEncoder() { return TakeOwnership(qvCreateKSXDEncoder()); }
BasicInterfacePtr CreateKSXTDecoder() { return TakeOwnership(qvCreateKSXTDecoder()); }
BasicInterfacePtr CreateKSXTEncoder() { return TakeOwnership(qvCreateKSXTEncoder()); }
BasicInterfacePtr CreateMMESDecoder() { return TakeOwnership(qvCreateMMESDecoder()); }
BasicInterfacePtr CreateMMESEncoder() { return TakeOwnership(qvCreateMMESEncoder()); }
BasicInterfacePtr CreateMJPGDecoder() { return TakeOwnership(qvCreateMJPGDecoder()); }
BasicInterfacePtr CreateMJPGEncoder() { return TakeOwnership(qvCreateMJPGEncoder()); }
BasicInterfacePtr CreateH264Decoder() { return TakeOwnership(qvCreateH264Decoder()); }

} // namespace QuovantSoftware

namespace qvcvi {

namespace {

using namespace QuovantSoftware;

using creator_t = BasicInterfacePtr (*)();

// Keeps the encoder column free of null pointers, so Make can call any entry untested. Choosing
// such a row for encoding ends in E_OUTOFMEMORY, like an encoder that could not be made.
BasicInterfacePtr NoEncoder()
{
    return {};
}

// The creators are plain functions, so the table makes no codec until a format is set.
struct CodecRow {
    eVideoFormat compression;
    uint32_t fourcc;
    const char* name;
    // Copied into the encoder parameters when the row is chosen. It is what tells the two
    // QV_VIDEO_MMES rows apart for their common encoder, besides the FOURCC.
    eVideoEncodingFlags encoderFlags;
    creator_t encoder;
    creator_t decoder;
};

// The position of a row is the index that clients pass to Info and to the calls that set a format,
// so a row put in the middle changes the meaning of every later index. Neither compression nor
// FOURCC is a unique key: rows 3 and 4 share both and differ in name and encoder.
const CodecRow Factories[] = {
    {QV_VIDEO_DV, qvFourcc("QVDV"), "Quovant DV", QV_VIDEO_ENCODE_NO_FLAGS, &CreateDVEncoder, &CreateDVDecoder},
    {QV_VIDEO_DVCPRO, qvFourcc("QV25"), "Quovant DVCPRO", QV_VIDEO_ENCODE_NO_FLAGS, &CreateDVCPROEncoder,
     &CreateDVCPRODecoder},
    {QV_VIDEO_DVCPRO50, qvFourcc("QV50"), "Quovant DVCPRO50", QV_VIDEO_ENCODE_NO_FLAGS, &CreateDVCPRO50Encoder,
     &CreateDVCPRO50Decoder},
    {QV_VIDEO_DVCPRO100, qvFourcc("QVH1"), "Quovant DVCPRO100 (50Hz)", QV_VIDEO_ENCODE_NO_FLAGS,
     &CreateDVCPRO100Encoder50Hz, &CreateDVCPRO100Decoder},
    {QV_VIDEO_DVCPRO100, qvFourcc("QVH1"), "Quovant DVCPRO100 (60Hz)", QV_VIDEO_ENCODE_NO_FLAGS,
     &CreateDVCPRO100Encoder60Hz, &CreateDVCPRO100Decoder},
    {QV_VIDEO_KSXD, qvFourcc("KSXD"), "Quovant Kestrix JPEG", QV_VIDEO_ENCODE_NO_FLAGS, &CreateKSXDEncoder,
     &CreateKSXDDecoder},
    {QV_VIDEO_KSXT, qvFourcc("KSXT"), "Quovant Kestrix JPEG + Alpha", QV_VIDEO_ENCODE_NO_FLAGS, &CreateKSXTEncoder,
     &CreateKSXTDecoder},
    {QV_VIDEO_MMES, qvFourcc("QVIF"), "Quovant elementary I-frames", QV_VIDEO_ENCODE_COMPATIBLE, &CreateMMESEncoder,
     &CreateMMESDecoder},
    {QV_VIDEO_MMES, qvFourcc("QVES"), "Quovant advanced I-frames", QV_VIDEO_ENCODE_NO_FLAGS, &CreateMMESEncoder,
     &CreateMMESDecoder},
    {QV_VIDEO_MJPEG, qvFourcc("QVMJ"), "Quovant Motion-JPEG", QV_VIDEO_ENCODE_NO_FLAGS, &CreateMJPGEncoder,
     &CreateMJPGDecoder},
    {QV_VIDEO_AVC, qvFourcc("AVC1"), "Quovant AVC", QV_VIDEO_ENCODE_NO_FLAGS, &NoEncoder, &CreateH264Decoder},
};
constexpr int kRows = static_cast<int>(std::size(Factories));
// A row added or removed stops the build here until the count is confirmed.
static_assert(kRows == 11);

// Accepts the indexes 0 to 10. As width and height must be above 0, their later casts to uint32_t
// keep the value.
bool ValidSelection(int index, int width, int height)
{
    return index >= 0 && index < kRows && width > 0 && height > 0;
}

// The codec interface of a freshly made codec, sharing its ownership; empty
// when it was not made or does not answer.
template <class Codec>
std::shared_ptr<Codec> Make(creator_t creator)
{
    // Catches the allocation failure here, so the callers have only an empty pointer to test for.
    try {
        return QueryInterface<Codec>(creator());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The picture of a video sample: the stream's size with the format id's
// colour format and colour space, depths 8 bits.
void DescribePicture(CVideoSample& sample, const QV_VIDEO_STREAM_INFO& stream, uint32_t fourcc)
{
    sample.SetTime({-1.0, -1.0});
    sample.SetPictureStructure(QV_PIC_PROGRESSIVE);
    sample.SetAspectRatio({0, 0});
    // The copy is taken for its dimension; the fields that describe the pixels are overwritten
    // below. The FOURCC is that of the uncompressed picture, not of the codec.
    IMAGE_FORMAT format = stream.nativeFormat;
    eColorSpace space = DEFAULT;
    format.colorFormat = qvGetFormat(space, FourccToFormatId(fourcc));
    format.colorSpace = space;
    format.bitDepthMinus8 = 0;
    format.bitDepthChromaMinus8 = 0;
    sample.SetImageFormat(format);
}

// Only a to z change; digits, spaces and bytes above 127 pass through.
uint8_t AsciiUpper(uint8_t c)
{
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

}  // namespace

HRESULT CreateVideoCodecFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CVideoCodec>::CreateClassFactory(iid, out);
}

// Releases the decoder before the encoder, whatever the order in which the members are declared.
CVideoCodec::~CVideoCodec()
{
    m_pDecoder.reset();
    m_pEncoder.reset();
}

HRESULT CVideoCodec::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<IVideoCodecEnum, IVideoEncoder, IVideoDecoder>(iid, out);
}

HRESULT CVideoCodec::Count(int* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = kRows;
    return S_OK;
}

HRESULT CVideoCodec::Info(uint32_t* fourcc, qv::QVBSTR* name, int index)
{
    if (!fourcc || !name || index < 0 || index >= kRows)
        return E_INVALIDARG;
    // A row without a name yields an empty string, as strlen must not be given null.
    const char* text = Factories[index].name ? Factories[index].name : "";
    // The name comes first because it is the step that can fail: when the allocation throws,
    // neither output has been written.
    try {
        *name = qv::qvbstrdet::AllocQVBSTR(text, static_cast<unsigned>(std::strlen(text)));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *fourcc = Factories[index].fourcc;
    return S_OK;
}

// E_FAIL is the answer for "different", not an error. Upper and lower case match, so "avc1" equals
// "AVC1"; the loop compares the four bytes from the lowest up.
HRESULT CVideoCodec::IsEqual(uint32_t a, uint32_t b)
{
    // ASCII only: the hosts' locales must not change what matches.
    for (int shift = 0; shift < 32; shift += 8)
        if (AsciiUpper(static_cast<uint8_t>(a >> shift)) != AsciiUpper(static_cast<uint8_t>(b >> shift)))
            return E_FAIL;
    return S_OK;
}

HRESULT CVideoCodec::EncSetFormat(int index, int width, int height)
{
    // The two -1 values leave the picture structure and the chroma format at the codec's defaults.
    IVideoEncoder* self = this;
    return self->EncSetFormat2(index, width, height, -1, -1);
}

HRESULT CVideoCodec::EncSetFormat2(int index, int width, int height, int interlaced, int chroma)
{
    if (!ValidSelection(index, width, height))
        return E_INVALIDARG;
    const CodecRow& row = Factories[index];
    // The previous encoder is given up even when no new one can be made; Encode then answers
    // E_NOT_VALID_STATE until a format is set successfully.
    m_pEncoder = Make<QuovantSoftware::IVideoEncoder>(row.encoder);
    if (!m_pEncoder)
        return E_OUTOFMEMORY;

    // Only the stream description is cleared. The parameters are kept, so a thread count set
    // earlier reaches the new encoder; their flags are replaced below.
    m_encStreamInfo = {};
    m_encStreamInfo.nativeFormat.dimension = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    // -1 is the default, 0 progressive, and any other value interlaced.
    m_encStreamInfo.streamStructure = interlaced == -1 ? QV_STRUCTURE_DEFAULT
                                      : interlaced == 0 ? QV_PROGRESSIVE
                                                        : QV_INTERLACED;
    // -1 is the default and 1 is 4:2:0; any other value, 0 included, means 4:2:2.
    m_encStreamInfo.chromaFormat = chroma == -1  ? QV_CHROMA_FORMAT_DEFAULT
                                   : chroma == 1 ? QV_CHROMA_FORMAT_420
                                                 : QV_CHROMA_FORMAT_422;
    m_encStreamInfo.compression = row.compression;
    m_encStreamInfo.fourcc = row.fourcc;
    m_encParams.flags = row.encoderFlags;
    return m_pEncoder->Initialize(m_encStreamInfo, &m_encParams) == QV_STATUS_OK ? S_OK : E_INVALIDARG;
}

// The quality goes to the present encoder and is not remembered here, so it has to be set again
// after each change of format.
HRESULT CVideoCodec::EncSetQuality(int quality)
{
    if (!m_pEncoder)
        return E_NOT_VALID_STATE;
    return m_pEncoder->SetQuality(static_cast<uint32_t>(quality)) == QV_STATUS_OK ? S_OK : E_INVALIDARG;
}

// Only stores the count. The codec gets it with the parameters passed to Initialize, so this call
// belongs before EncSetFormat.
HRESULT CVideoCodec::EncSetNumThreads(int threads)
{
    // A negative count would become billions of threads; the codec caps
    // positive counts itself.
    m_encParams.numThreads = threads > 0 ? static_cast<uint32_t>(threads) : 0;
    return S_OK;
}

HRESULT CVideoCodec::Encode(uint8_t* dst, int dstSize, int* outSize, uint8_t** planes, const int* pitches,
                            uint32_t fourcc)
{
    if (dstSize <= 0 || !outSize || !planes || !pitches)
        return E_INVALIDARG;
    if (!m_pEncoder)
        return E_NOT_VALID_STATE;

    QuovantSoftware::CMediaSample destination;
    // Encodes straight into the caller's buffer, with dstSize as its capacity.
    destination.SetBufferPointer(dst, static_cast<size_t>(dstSize));
    destination.SetTime({-1.0, -1.0});

    QuovantSoftware::CVideoSample source;
    // The size comes from EncSetFormat; the call itself names only the pixel format.
    DescribePicture(source, m_encStreamInfo, fourcc);
    IMAGE& image = source.GetImage();
    // The second plane pointer decides how the arrays are read. If it is set, four pointers and
    // four pitches are taken as given; if it is null, only the first of each is used and the rest
    // of the layout is derived from them. So planes needs at least two entries even for a packed
    // picture.
    if (planes[1]) {
        for (int plane = 0; plane < 4; ++plane) {
            image.pvPlane[plane] = planes[plane];
            image.planeStride[plane] = pitches[plane];
        }
    } else if (qvSetUpImageByPitch(&image, planes[0], pitches[0]) != QV_STATUS_OK) {
        return E_INVALIDARG;
    }

    // On failure *outSize keeps its old value.
    if (m_pEncoder->Encode(&destination, &source) != QV_STATUS_OK)
        return E_FAIL;
    *outSize = static_cast<int>(destination.GetDataSize());
    return S_OK;
}

HRESULT CVideoCodec::DecSetFormat(int index, int width, int height)
{
    if (!ValidSelection(index, width, height))
        return E_INVALIDARG;
    const CodecRow& row = Factories[index];
    // The held bytes belong to the previous stream and would corrupt the start of the new one. An
    // invalid selection returns before this, leaving the old decoder and its bytes in place.
    m_held.clear();
    m_pDecoder = Make<QuovantSoftware::IVideoDecoder>(row.decoder);
    if (!m_pDecoder)
        return E_OUTOFMEMORY;

    m_decStreamInfo = {};
    m_decStreamInfo.nativeFormat.dimension = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    m_decStreamInfo.compression = row.compression;
    m_decStreamInfo.fourcc = row.fourcc;
    return m_pDecoder->Initialize(m_decStreamInfo, nullptr) == QV_STATUS_OK ? S_OK : E_INVALIDARG;
}

namespace {

// Wraps bytes that are already filled: attaching the buffer gives only its capacity, and the data
// size is raised separately. Nothing is copied, so the bytes must outlive the sample. The cast is
// there because the sample takes a writable pointer.
void HoldBytes(QuovantSoftware::CMediaSample& source, const uint8_t* bytes, size_t size)
{
    source.SetBufferPointer(const_cast<uint8_t*>(bytes), size);
    source.IncreaseDataSize(size);
    source.SetTime({-1.0, -1.0});
}

}  // namespace

// Offers one stretch of bytes to the decoder and reports in taken how many of them are finished
// with. The caller drops exactly that many and offers the rest again later.
eQvStatus CVideoCodec::Feed(QuovantSoftware::IVideoSample* destination, const uint8_t* bytes, size_t size,
                            size_t& taken)
{
    QuovantSoftware::CMediaSample source;
    HoldBytes(source, bytes, size);
    eQvStatus r = m_pDecoder->Decode(destination, &source);
    // A decoder that neither consumed anything nor gave a picture may be waiting on work it
    // finishes within the call; a few more tries settle it, and a sample it still refuses
    // then is given up rather than asked for forever.
    for (int tries = 0; tries < 8 && r != QV_STATUS_OK && source.GetDataSize() == size; ++tries)
        r = m_pDecoder->Decode(destination, &source);
    // What the decoder consumed is no longer counted in the sample: of 1000 bytes with 300 left,
    // 700 were taken.
    taken = size - source.GetDataSize();
    // A sample refused to the end counts as used up. Without this the loop in Decode would offer
    // the same bytes again and never finish.
    if (r != QV_STATUS_OK && taken == 0)
        taken = size;
    return r;
}

HRESULT CVideoCodec::Decode(uint8_t** planes, const int* pitches, uint32_t fourcc, const uint8_t* data, int size)
{
    if (size < 0 || !planes || !pitches || (size > 0 && !data))
        return E_INVALIDARG;
    if (!m_pDecoder)
        return E_NOT_VALID_STATE;

    QuovantSoftware::CVideoSample destination;
    DescribePicture(destination, m_decStreamInfo, fourcc);
    // Only the first plane pointer and pitch are read, unlike in Encode; further planes follow
    // from these two.
    if (qvSetUpImageByPitch(&destination.GetImage(), planes[0], pitches[0]) != QV_STATUS_OK)
        return E_INVALIDARG;

    // The intra codecs decode one whole picture a sample and may leave the sample as it was
    // (the Motion-JPEG one does); only the AVC decoder gives back a sample it could not take.
    if (m_decStreamInfo.compression != QV_VIDEO_AVC) {
        // Without input the codec is asked with a null source for a picture it may still hold.
        if (size == 0)
            return m_pDecoder->Decode(&destination, nullptr) == QV_STATUS_OK ? S_OK : E_FAIL;
        QuovantSoftware::CMediaSample source;
        HoldBytes(source, data, static_cast<size_t>(size));
        return m_pDecoder->Decode(&destination, &source) == QV_STATUS_OK ? S_OK : E_FAIL;
    }
    // The usual case holds nothing back: the caller's bytes go straight in, and only a
    // remainder the decoder leaves is copied.
    if (m_held.empty() && size > 0) {
        size_t taken = 0;
        // Going round the queue keeps the order of the stream only because the queue is empty
        // here.
        const eQvStatus r = Feed(&destination, data, static_cast<size_t>(size), taken);
        // The remainder has to be copied, as the caller may reuse its buffer after the call. Of
        // 5000 bytes with 4200 taken, the last 800 are held. This comes before the status is
        // looked at, so they are kept after a failure too.
        if (taken < static_cast<size_t>(size))
            m_held.emplace_back(data + taken, data + size);
        return r == QV_STATUS_OK ? S_OK : E_FAIL;
    }
    // New bytes go behind the held ones, because the decoder must see the stream in its original
    // order.
    if (size > 0)
        m_held.emplace_back(data, data + size);
    // Ends at the first picture, since a call has room for just one; whatever is still queued
    // waits for the next call. Each pass without a picture takes at least one byte off the queue,
    // so the loop comes to an end.
    while (!m_held.empty()) {
        std::vector<uint8_t>& front = m_held.front();
        size_t taken = 0;
        const eQvStatus r = Feed(&destination, front.data(), front.size(), taken);
        // Either branch may invalidate the reference to the front entry, so it is not used again
        // in this pass.
        if (taken >= front.size())
            m_held.pop_front();
        else
            front.erase(front.begin(), front.begin() + std::ptrdiff_t(taken));
        if (r == QV_STATUS_OK)
            return S_OK;
        // Only negative statuses are errors. A positive one means no picture yet, and the next
        // entry is tried.
        if (r < 0)
            return E_FAIL;
    }
    // The decoder is drained only when the caller passes no data, which marks the end of the
    // stream. With data, E_FAIL can simply mean that more input is needed before a picture comes
    // out.
    if (size > 0)
        return E_FAIL;
    // An empty sample drains the decoder: the next picture it still holds, E_FAIL once none is.
    return m_pDecoder->Decode(&destination, nullptr) == QV_STATUS_OK ? S_OK : E_FAIL;
}

}  // namespace qvcvi
