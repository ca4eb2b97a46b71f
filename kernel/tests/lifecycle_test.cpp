// Probe and remove of boards: numbers, names, registration, resources given back.
#include <gtest/gtest.h>

#include <cstring>

#include "device/CKX460ML_DEVICE.h"
#include "KernelClient.h"

namespace {

using kxtest::Bench;
using kxtest::kMarkerPath;
using kxtest::Node;
using kxtest::User;
using qvshim::Fail;
using qvshim::shim;

CKX460ML_DEVICE& device(void* memory) { return *static_cast<CKX460ML_DEVICE*>(static_cast<Device*>(memory)); }

// A node answers function 0 with the interface version.
uint32_t version_through(const std::string& path)
{
    Node node(path);
    EXPECT_TRUE(node.is_open()) << path;
    qv_uaddr_t out = User::alloc(4);
    EXPECT_EQ(node.call(KX460ML_FN_GET_VERSION, {out}), 0);
    return User::read<uint32_t>(out);
}

TEST(Lifecycle, TwoBoardsWithoutFlashShareOneNameAndTheSecondRegistersNothing)
{
    {
        Bench bench;
        auto& a = bench.add_board();
        auto& b = bench.add_board();
        void* ma = bench.probe(a);
        void* mb = bench.probe(b);
        EXPECT_EQ(device(ma).m_DevNumber, 0u);
        EXPECT_EQ(device(mb).m_DevNumber, 1u);
        EXPECT_EQ(shim().nodes(), std::vector<std::string>{kMarkerPath});
        EXPECT_STREQ(device(ma).m_ShortName, "kx460ml-50159344557");
        EXPECT_FALSE(device(mb).IsCDevRegistered());

        // The second board's remove must leave the first board's node alone.
        bench.remove(b);
        EXPECT_EQ(version_through(kMarkerPath), 38131u);
        bench.remove(a);
        EXPECT_TRUE(shim().nodes().empty());
    }
    EXPECT_TRUE(shim().ledgers().empty());
}

TEST(Lifecycle, BoardsWithResourcesMissingStillProbeAndGiveBackWhatTheyGot)
{
    struct Case {
        Fail service;
        bool nodeExpected;
    };
    const Case cases[] = {
        {Fail::EnableDevice, true},
        {Fail::MapBars, true},          // no registers: identity reads 0
        {Fail::RequestInterrupt, true}, // cookie -1, nothing to release
        {Fail::CdevRegister, false},    // record stays empty: remove deregisters nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.service));
        {
            Bench bench;
            auto& board = bench.add_board();
            shim().fail(c.service);
            void* m = bench.probe(board);
            EXPECT_EQ(shim().node_exists(kMarkerPath), c.nodeExpected);
            if (c.nodeExpected) {
                EXPECT_EQ(version_through(kMarkerPath), 38131u);
            }
            if (c.service == Fail::RequestInterrupt) {
                EXPECT_EQ(device(m).m_IrqCookie, -1);
            }
            bench.remove(board);
        }
        EXPECT_TRUE(shim().ledgers().empty());
    }
}

TEST(Lifecycle, ConstructionDefaultsAndIdentityFromTheBoard)
{
    Bench bench;
    auto& board = bench.add_board({kxtest::kNoFlashFirmware, 0x89ABCDEF, 0x01234567});
    CKX460ML_DEVICE& d = device(bench.probe(board));
    EXPECT_EQ(d.m_Signature, Device::kSignature);
    EXPECT_TRUE(d.IsIRQEnabled());
    EXPECT_EQ(d.m_InitParams.m_SyncGenModes[0], 7u);
    EXPECT_EQ(d.m_InitParams.m_FrameStartParity, 1u);
    EXPECT_EQ(d.m_InitParams.m_SoundFactor, 1u);
    EXPECT_EQ(d.m_VideoClockFrequency, 148500000u);
    EXPECT_EQ(d.m_ProgramPLL, 1u);
    EXPECT_EQ(d.m_Si5342Page, 0xFFu);
    EXPECT_FALSE(d.m_FirmwareLoaded);
    EXPECT_EQ(d.m_Requests.load(), 0u);
    // The shim hands over memory full of 0xA5: everything else must be zero.
    _tag_C460BoardInitParams expected{};
    expected.m_SyncGenModes[0] = 7;
    expected.m_FrameStartParity = 1;
    expected.m_SoundFactor = 1;
    EXPECT_EQ(memcmp(&d.m_InitParams, &expected, sizeof expected), 0);
    EXPECT_EQ(d.m_3PartyIntEvent + d.m_AllIntEvent + d.m_isr_time_max + d.m_DPC_time_max, 0u);

    EXPECT_EQ(d.m_SoftNumber, 0xBADBADBADull);
    EXPECT_EQ(d.m_ChipId, 0xBADBADBADull);
    EXPECT_EQ(d.m_BoardId, 0x0123456789ABCDEFull);
    EXPECT_EQ(d.m_FlashParams.m_FlashKind, 0u);
}

TEST(Lifecycle, FlashKindFollowsTheFirmwareType)
{
    struct Case {
        uint32_t firmwareId, kind, sector, page;
    };
    const Case cases[] = {
        {0x70010003, 1, 0x20000, 512},
        {0x72010001, 2, 0x10000, 256},
        {0x73010002, 3, 0x10000, 256},
        {0x70020001, 0, 0, 0}, // one off a known type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmwareId);
        Bench bench;
        auto& board = bench.add_board({c.firmwareId, 0, 0});
        CKX460ML_DEVICE& d = device(bench.probe(board));
        EXPECT_EQ(d.m_FlashParams.m_FlashKind, c.kind);
        EXPECT_EQ(d.m_FlashParams.m_SectorSize, c.sector);
        EXPECT_EQ(d.m_FlashParams.m_FlashPageSize, c.page);
        EXPECT_EQ(d.m_FlashParams.m_FlashSize, 0x2000000u);
    }
}

TEST(Lifecycle, SetNameFormsShortAndPathNames)
{
    Bench bench;
    auto& board = bench.add_board();
    CKX460ML_DEVICE& d = device(bench.probe(board));
    struct Case {
        const char* prefix;
        const char* base;
        int64_t index;
        std::string shortName;
        std::string pathName;
    };
    const std::string dn = "kx460ml-" + std::to_string(d.m_DevNumber);
    const Case cases[] = {
        {"kxext", "kx460ml", 5, "kx460ml-5", "kxext/kx460ml-5"},
        {"kxext", "kx460ml", -1, dn, "kxext/" + dn},
        {"kxext", "kx460ml", int64_t(~0ull), dn, "kxext/" + dn}, // erased flash
        {nullptr, "KX460ML", 12, "kx460ml-12", "kx460ml-12"},    // lower-cased
        {"KXEXT", "kx460ml", 0x7FFFFFFFFFFFFFFF, "kx460ml-9223372036854775807", "kxext/kx460ml-9223372036854775807"},
    };
    for (const Case& c : cases) {
        d.SetName(c.prefix, c.base, c.index);
        EXPECT_EQ(std::string(d.m_ShortName), c.shortName);
        EXPECT_EQ(std::string(d.m_PathName), c.pathName);
    }
    // Too long for 64 bytes: cut, and still terminated.
    std::string longBase(80, 'A');
    d.SetName("kxext", longBase.c_str(), 1);
    EXPECT_EQ(strlen(d.m_ShortName), 63u);
    EXPECT_EQ(std::string(d.m_ShortName), std::string(63, 'a'));
}

TEST(Lifecycle, UnsupportedCallbacksAnswerMinus95AndOpenAnswersZero)
{
    Bench bench;
    bench.probe(bench.add_board());
    int status = -1;
    qv_file_t* f = shim().open(kMarkerPath, &status);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(status, 0);
    for (int entry = 1; entry <= 4; ++entry)
        EXPECT_EQ(shim().call_entry(f, entry), -95) << entry;
    EXPECT_EQ(shim().close(f), 0);
}

TEST(Lifecycle, ClosingFilesCountsThemDown)
{
    Bench bench;
    CKX460ML_DEVICE& d = device(bench.probe(bench.add_board()));
    {
        Node a, b;
        EXPECT_EQ(d.m_OpenFiles.load(), 2u);
    }
    EXPECT_EQ(d.m_OpenFiles.load(), 0u);
}

} // namespace
