// CABAC context initialisation at the start of a slice (clause 9.3.1.1).
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

namespace QuovantSoftware {

namespace {

struct CABAC_CTX_INIT_VALUES {
    int8_t m;
    int8_t n;
};

#include "qv_h264_cabac_init_tables.inc"

template <size_t N>
void InitializeRange(uint8_t* context, const CABAC_CTX_INIT_VALUES (&table)[N], int32_t qp) {
    for (size_t i = 0; i < N; ++i)
        context[i] = InitializeContext(table[i].m, table[i].n, qp);
}

template <size_t N>
void InitializeRange(uint8_t* context, const CABAC_CTX_INIT_VALUES (&table)[N][3], uint32_t idc, int32_t qp) {
    for (size_t i = 0; i < N; ++i)
        context[i] = InitializeContext(table[i][idc].m, table[i][idc].n, qp);
}

}  // namespace

void InitializeCABACContextIntra(H264_BIT_STREAM_CABAC& bitStream, int32_t sliceQPy) {
    const int32_t qp = sliceQPy < 0 ? 0 : sliceQPy;
    uint8_t* c = bitStream.context;
    InitializeRange(c + 0, m_n_ctx_init_0_10, qp);
    InitializeRange(c + 60, m_n_ctx_init_60_69, qp);
    InitializeRange(c + 70, m_n_ctx_init_70_104_intra, qp);
    InitializeRange(c + 105, m_n_ctx_init_105_165_intra, qp);
    InitializeRange(c + 166, m_n_ctx_init_166_226_intra, qp);
    InitializeRange(c + 227, m_n_ctx_init_227_275_intra, qp);
    InitializeRange(c + 277, m_n_ctx_init_277_337_intra, qp);
    InitializeRange(c + 338, m_n_ctx_init_338_398_intra, qp);
    InitializeRange(c + 399, m_n_ctx_init_399_401_intra, qp);
    InitializeRange(c + 402, m_n_ctx_init_402_459_intra, qp);
}

void InitializeCABACContextInter(H264_BIT_STREAM_CABAC& bitStream, int32_t sliceQPy, uint32_t cabac_init_idc) {
    // The slice header refuses any other value; the tables have three columns.
    const uint32_t idc = cabac_init_idc <= 2 ? cabac_init_idc : 0;
    const int32_t qp = sliceQPy < 0 ? 0 : sliceQPy;
    uint8_t* c = bitStream.context;
    InitializeRange(c + 11, m_n_ctx_init_11_23, idc, qp);
    InitializeRange(c + 24, m_n_ctx_init_24_39, idc, qp);
    InitializeRange(c + 40, m_n_ctx_init_40_53, idc, qp);
    InitializeRange(c + 54, m_n_ctx_init_54_59, idc, qp);
    InitializeRange(c + 60, m_n_ctx_init_60_69, qp);
    InitializeRange(c + 70, m_n_ctx_init_70_104_inter, idc, qp);
    InitializeRange(c + 105, m_n_ctx_init_105_165_inter, idc, qp);
    InitializeRange(c + 166, m_n_ctx_init_166_226_inter, idc, qp);
    InitializeRange(c + 227, m_n_ctx_init_227_275_inter, idc, qp);
    InitializeRange(c + 277, m_n_ctx_init_277_337_inter, idc, qp);
    InitializeRange(c + 338, m_n_ctx_init_338_398_inter, idc, qp);
    InitializeRange(c + 399, m_n_ctx_init_399_401_inter, idc, qp);
    InitializeRange(c + 402, m_n_ctx_init_402_459_inter, idc, qp);
}

}  // namespace QuovantSoftware
