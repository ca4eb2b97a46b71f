// The test system: registry, runner, console layout, status texts and
// processor names.
#include "qv_test_system/cpp/qv_test_sys.h"

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <iomanip>
#include <iostream>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "qv_vm/qv_vm_console.h"

namespace QuovantSoftware {

namespace {

using namespace con;
using testing::TEST_ITEM;

struct ErrorDescriptionRow {
    eQvStatus code;
    const wchar_t* text;
};

const ErrorDescriptionRow ErrorDescriptions[] = {
    {QV_ERROR_PRECISION, L"QV_ERROR_PRECISION - Result precision is insufficient"},
    {QV_ERROR_CALL_CONTEXT, L"QV_ERROR_CALL_CONTEXT - Called in a wrong context"},
    {QV_ERROR_ALGORITHM, L"QV_ERROR_ALGORITHM - Algorithm test failed"},
    {QV_ERROR_INVALID_FRAME_RATE, L"QV_ERROR_INVALID_FRAME_RATE - Invalid frame or sample rate"},
    {QV_ERROR_BAD_STREAM, L"QV_ERROR_BAD_STREAM - Stream is damaged"},
    {QV_ERROR_RESOURCE_LOCKED, L"QV_ERROR_RESOURCE_LOCKED - Resource is locked"},
    {QV_ERROR_BAD_FILE_PATH, L"QV_ERROR_BAD_FILE_PATH - Bad file path"},
    {QV_ERROR_BAD_FILE_SIZE, L"QV_ERROR_BAD_FILE_SIZE - Bad file size"},
    {QV_ERROR_NOT_IMPLEMENTED, L"QV_ERROR_NOT_IMPLEMENTED - Not implemented"},
    {QV_ERROR_CANCEL, L"QV_ERROR_CANCEL - Cancelled"},
    {QV_ERROR_END_OF_STREAM, L"QV_ERROR_END_OF_STREAM - End of stream"},
    {QV_ERROR_NOT_INITIALIZED, L"QV_ERROR_NOT_INITIALIZED - Not initialized"},
    {QV_ERROR_INVALID_PARAMETER, L"QV_ERROR_INVALID_PARAMETER - Invalid parameter"},
    {QV_ERROR_UNSUPPORTED, L"QV_ERROR_UNSUPPORTED - Not supported"},
    {QV_ERROR_ALLOCATION, L"QV_ERROR_ALLOCATION - Memory allocation failed"},
    {QV_ERROR_EXCEPTION_OCCURED, L"QV_ERROR_EXCEPTION_OCCURED - An exception occurred"},
    {QV_ERROR_BAD_SIZE_ALIGN, L"QV_ERROR_BAD_SIZE_ALIGN - Size is not aligned"},
    {QV_ERROR_BAD_SIZE, L"QV_ERROR_BAD_SIZE - Bad size"},
    {QV_ERROR_BAD_FORMAT, L"QV_ERROR_BAD_FORMAT - Bad format"},
    {QV_ERROR_NULL_POINTER, L"QV_ERROR_NULL_POINTER - Null pointer"},
    {QV_ERROR_FAILED, L"QV_ERROR_FAILED - Operation failed"},
    {QV_STATUS_OK, L"QV_STATUS_OK - Success"},
    {QV_STATUS_DATA_ISNT_ENOUGH, L"QV_STATUS_DATA_ISNT_ENOUGH - More data is needed"},
    {QV_STATUS_BUFFER_ISNT_ENOUGH, L"QV_STATUS_BUFFER_ISNT_ENOUGH - Buffer is too small"},
    {QV_STATUS_REPEAT_LAST, L"QV_STATUS_REPEAT_LAST - Repeat the last result"},
    {QV_STATUS_UNKNOWN, L"QV_STATUS_UNKNOWN - Unknown status"},
    {QV_STATUS_IN_PROGRESS, L"QV_STATUS_IN_PROGRESS - In progress"},
    {QV_STATUS_WAIT_TIMEOUT, L"QV_STATUS_WAIT_TIMEOUT - Wait timed out"},
};
static_assert(std::size(ErrorDescriptions) == 28);

const std::unordered_map<uint32_t, std::wstring>& CpuToStringMap()
{
    static const std::unordered_map<uint32_t, std::wstring> map = {
        {eCpu_avx512bwdqvl, L"avx512bwdqvl"}, {eCpu_avx512bwvl, L"avx512bwvl"}, {eCpu_avx512vbmi2, L"avx512vbmi2"},
        {eCpu_avx512vbmi, L"avx512vbmi"}, {eCpu_avx512vl, L"avx512vl"}, {eCpu_avx512bw, L"avx512bw"},
        {eCpu_avx512dq, L"avx512dq"}, {eCpu_avx512f, L"avx512f"}, {eCpu_avx2, L"avx2"}, {eCpu_avx, L"avx"},
        {eCpu_sse42, L"sse42"}, {eCpu_sse41, L"sse41"}, {eCpu_sse3s, L"sse3s"}, {eCpu_sse3, L"sse3"},
        {eCpu_sse2, L"sse2"}, {eCpu_sse, L"sse"}, {eCpu_mmp, L"mmp"}, {eCpu_mmx, L"mmx"}, {eCpu_cmov, L"cmov"},
        {eCpu_erms, L"erms"}, {eCpu_bmi2, L"bmi2"}, {eCpu_bmi, L"bmi"}, {eCpu_abm, L"abm"},
        {eCpu_skylake, L"skylake"}, {eCpu_haswell, L"haswell"}, {eCpu_ivybridge, L"ivybridge"},
        {eCpu_sandybridge, L"sandybridge"}, {eCpu_nehalem, L"nehalem"}, {eCpu_penryn, L"penryn"},
        {eCpu_merom, L"merom"}, {eCpu_prescott, L"prescott"}, {eCpu_willamette, L"willamette"},
        {eCpu_katmai, L"katmai"}, {eCpu_piledriver, L"piledriver"}, {eCpu_bulldozer, L"bulldozer"},
        {eCpu_venice, L"venice"}, {eCpu_clawhammer, L"clawhammer"}, {eCpu_palomino, L"palomino"},
        {eCpu_athlon, L"athlon"}, {eCpu_plain, L"reference"},
    };
    return map;
}

struct SYSTEM_CONTEXT {
    uint32_t numExecuted = 0;
    std::wstring mask;
    bool bAlgorithm = false;
    bool bPerformance = false;
    std::vector<TEST_ITEM*> failed;
    std::mutex guard;
    std::list<TEST_ITEM*>& tests;
};

void PrintTitle(const TEST_ITEM& item)
{
    std::wcout << L"---=== " << font::white() << item.pwName << font::reset() << L" ===---" << std::endl;
}

void PrintAlgorithm(const TEST_ITEM& item, const std::vector<testing::algorithm::TEST_RESULT>& results)
{
    PrintTitle(item);
    size_t width = 0;
    for (const auto& result : results)
        width = std::max(width, result.subTestName.size());
    for (const auto& result : results) {
        std::wcout << std::left << std::setw(static_cast<int>(width)) << result.subTestName << L" : ";
        if (result.status == QV_STATUS_OK)
            std::wcout << L"passed";
        else if (result.status == QV_ERROR_EXCEPTION_OCCURED)
            std::wcout << font::red() << L"FAILED" << font::reset() << L" with exception";
        else if (result.status == QV_ERROR_UNSUPPORTED)
            std::wcout << font::yellow() << L"skipped" << font::reset();
        else
            std::wcout << font::red() << L"FAILED" << font::reset();
        std::wcout << std::endl;
    }
    std::wcout << L"the test ";
    if (item.algorithmTestStatus != QV_STATUS_OK)
        std::wcout << font::red() << L"FAILED" << font::reset();
    else
        std::wcout << L"passed " << font::green() << L"SUCCESSFULLY" << font::reset() << L" in " << std::fixed
                   << std::setprecision(1) << item.algorithmTime * 1e3 << L" ms";
    std::wcout << std::endl << std::endl;
}

void PrintTime(double seconds)
{
    const wchar_t* unit;
    double value;
    if (seconds * 1e9 < 1000) {
        value = seconds * 1e9;
        unit = L" ns";
    } else if (seconds * 1e6 < 1000) {
        value = seconds * 1e6;
        unit = L" us";
    } else if (seconds * 1e3 < 1000) {
        value = seconds * 1e3;
        unit = L" ms";
    } else {
        value = seconds;
        unit = L" s ";
    }
    std::wcout << std::right << std::setw(6) << std::fixed << std::setprecision(2) << value << unit;
}

void PrintPerformance(const TEST_ITEM& item, const std::vector<std::vector<testing::performance::TEST_RESULT>>& groups,
                      const std::vector<std::wstring>& descriptions)
{
    PrintTitle(item);
    for (size_t g = 0; g < groups.size(); ++g) {
        if (g < descriptions.size() && !descriptions[g].empty())
            std::wcout << std::endl << descriptions[g] << std::endl;
        const auto& group = groups[g];
        size_t width = 0;
        for (const auto& result : group)
            width = std::max(width, result.subTestName.size());
        const double first = group.empty() ? 0.0 : group.front().time;
        for (const auto& result : group) {
            std::wcout << std::left << std::setw(static_cast<int>(width)) << result.subTestName << L" : ";
            if (result.status == QV_ERROR_UNSUPPORTED) {
                std::wcout << font::yellow() << L"skipped" << font::reset();
            } else if (result.status == QV_ERROR_EXCEPTION_OCCURED) {
                std::wcout << font::red() << L"FAILED" << font::reset() << L" with exception";
            } else {
                PrintTime(result.time);
                std::wcout << L" (" << std::right << std::setw(5) << std::fixed << std::setprecision(1)
                           << result.time / first * 100.0 << L"%, " << std::setw(4) << first / result.time << L"x)";
            }
            std::wcout << std::endl;
        }
        std::wcout << std::endl;
    }
}

// Under the guard: the next item whose whole name matches, marked in
// progress, or null when none is left. Items taken or dropped leave the list.
TEST_ITEM* NextTest(SYSTEM_CONTEXT& context, const std::wregex& mask)
{
    while (!context.tests.empty()) {
        TEST_ITEM* item = context.tests.front();
        context.tests.pop_front();
        if (std::regex_match(item->pwName, mask)) {
            item->algorithmTestStatus = QV_STATUS_IN_PROGRESS;
            return item;
        }
    }
    return nullptr;
}

void TestLoop(SYSTEM_CONTEXT& context)
{
    const std::wregex mask(context.mask, std::regex::ECMAScript);
    std::unique_lock<std::mutex> lock(context.guard);
    TEST_ITEM* item = NextTest(context, mask);
    lock.unlock();
    while (item) {
        std::vector<testing::algorithm::TEST_RESULT> results;
        std::vector<std::vector<testing::performance::TEST_RESULT>> groups;
        std::vector<std::wstring> descriptions;
        if (context.bAlgorithm) {
            const auto start = std::chrono::steady_clock::now();
            item->algorithmTestStatus = item->pAlgorithmFunction(results);
            item->algorithmTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const bool performance = context.bPerformance && item->pPerformanceFunction;
        if (performance)
            item->pPerformanceFunction(groups, descriptions);

        lock.lock();
        if (context.bAlgorithm)
            PrintAlgorithm(*item, results);
        if (performance)
            PrintPerformance(*item, groups, descriptions);
        std::wcout << std::endl;
        if (item->algorithmTestStatus != QV_STATUS_OK)
            context.failed.push_back(item);
        if (context.bAlgorithm)
            ++context.numExecuted;
        item = NextTest(context, mask);
        lock.unlock();
    }
}

} // namespace

std::list<TEST_ITEM*>& TestList()
{
    static std::list<TEST_ITEM*> tests;
    return tests;
}

std::wstring CpuToString(eCpuType type)
{
    const auto& map = CpuToStringMap();
    const auto found = map.find(static_cast<uint32_t>(type));
    return found == map.end() ? L"unknown" : found->second;
}

const wchar_t* ErrorDescription(eQvStatus status)
{
    for (const ErrorDescriptionRow& row : ErrorDescriptions)
        if (row.code == status)
            return row.text;
    return nullptr;
}

} // namespace QuovantSoftware

int qvTestSysRegisterTest(const QuovantSoftware::testing::TEST_ITEM* item)
{
    if (!item || !item->pwName || !item->pAlgorithmFunction)
        throw std::invalid_argument("Test system: invalid test item");
    // The run records its results in the program's item.
    QuovantSoftware::TestList().push_back(const_cast<QuovantSoftware::testing::TEST_ITEM*>(item));
    return 1;
}

void qvTestSysRunParams(uint32_t argc, wchar_t** argv)
{
    using namespace QuovantSoftware;
    using namespace QuovantSoftware::con;
    using Parser = ArgParser<wchar_t>;
    const Parser::ARGUMENT formal[] = {
        {L"algo", L"Perform algorithmic tests", false},
        {L"list", L"List all available tests and exit", false},
        {L"mask", L"Perform tests that match RegEx mask", false},
        {L"perf", L"Perform performance tests", false},
        {L"threads", L"Number of threads to run tests", false},
    };
    Parser parser(formal);
    if (parser.Parse(argc, argv) != 0)
        return;

    if (argc == 2 && std::wstring_view(argv[1]) == L"--list") {
        for (const testing::TEST_ITEM* item : TestList())
            std::wcout << item->pwName << std::endl;
        return;
    }

    SYSTEM_CONTEXT context{0, {}, false, false, {}, {}, TestList()};
    context.mask = parser.Find(L"mask") ? parser.Value(L"mask") : L".*";
    // A pattern that does not compile is reported here, before any thread
    // could meet it.
    try {
        std::wregex check(context.mask, std::regex::ECMAScript);
    } catch (const std::regex_error&) {
        PrintError(std::wcout, L"invalid mask <" + context.mask + L">");
        return;
    }
    context.bAlgorithm = parser.Find(L"algo");
    context.bPerformance = parser.Find(L"perf");
    if (!context.bAlgorithm && !context.bPerformance)
        context.bAlgorithm = context.bPerformance = true;

    uint32_t threads = std::thread::hardware_concurrency();
    if (parser.Find(L"threads")) {
        const uint32_t given = static_cast<uint32_t>(std::wcstoll(parser.Value(L"threads").c_str(), nullptr, 10));
        threads = std::min(threads, given);
    }
    if (threads == 0)
        threads = 1;

    const auto start = std::chrono::steady_clock::now();
    if (threads < 2) {
        TestLoop(context);
    } else {
        std::vector<std::thread> workers;
        for (uint32_t i = 1; i < threads; ++i)
            workers.emplace_back([&context] { TestLoop(context); });
        TestLoop(context);
        for (std::thread& worker : workers)
            worker.join();
    }

    if (context.bAlgorithm) {
        std::wcout << context.numExecuted - context.failed.size() << L" of " << context.numExecuted
                   << L" tests passed successfully" << std::endl;
        if (!context.failed.empty()) {
            std::wcout << L"Failed tests:" << std::endl;
            for (const testing::TEST_ITEM* item : context.failed) {
                const wchar_t* text = ErrorDescription(item->algorithmTestStatus);
                std::wcout << font::red() << item->pwName << font::reset() << L": "
                           << (text ? text : L"description is not available") << std::endl;
            }
        }
    }
    std::wcout << L"Done in " << std::fixed << std::setprecision(1)
               << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() << L" seconds"
               << std::endl;
}
