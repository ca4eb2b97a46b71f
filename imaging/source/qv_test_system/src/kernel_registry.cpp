// The family registry and the check program that runs it.
#include "qv_test_system/kernel_registry.h"

#include "qv_cpu_features/qv_cpu_type.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <ostream>

namespace qvts {
namespace {

// Holds the registered kernel families, checks their names and selection tables, and runs their
// rows from the command line. add_family appends to a list built on first use, so static
// initialisers of other units can register in whatever order they run. kernel_check_main parses
// the options, picks families and then takes one of three ways: list them, hold their tables
// against ladder_faults, or run their rows. refusals, ladder_faults and pointer_faults return
// their findings as text, and an empty vector means none. Failures of row checks gather in a
// vector per family and decide the exit status.
std::vector<RegisteredFamily>& families()
{
    static std::vector<RegisteredFamily> all;
    return all;
}

// Accepts lower-case letters, digits and inner underscores: "avx2" passes, "_avx2" and "AVX2" do
// not. The empty case has to leave first, as front and back need a character.
bool isa_name(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return s.front() != '_' && s.back() != '_';
}

// The second parameter lets one hash continue another, so several strings can be chained and their
// order matters. Reading the characters as unsigned keeps bytes above 127 from being
// sign-extended, and the product wraps modulo 2^64.
uint64_t fnv1a(std::string_view s, uint64_t h = 0xcbf29ce484222325ull)
{
    for (unsigned char c : s)
        h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// The defaults select everything: empty lists filter nothing, and part 1 of 1 is the whole. The
// mask and the seed have a flag of their own because 0 is a value a user may give.
struct Options {
    std::vector<std::string> families;
    std::vector<std::string> folders;
    bool list = false;
    bool ladders = false;
    bool maskGiven = false;
    uint32_t mask = 0;
    bool seedGiven = false;
    uint64_t seed = 0;
    uint64_t part = 1;
    uint64_t parts = 1;
};

// Base 0 takes decimal, 0x hex and octal with a leading zero, so "0x1F" is 31 and "010" is 8.
// Empty text, trailing characters, overflow and values above max are refused, and out is then left
// as it was.
bool parse_u64(const char* value, uint64_t max, uint64_t& out)
{
    char* end = nullptr;
    // strtoull reports overflow through errno and never clears it, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    const unsigned long long v = std::strtoull(value, &end, 0);
    if (*value == '\0' || *end != '\0' || errno != 0 || v > max)
        return false;
    out = v;
    return true;
}

const char kUsage[] =
    "usage: qv_kernel_check [--family=<glob>]... [--folder=<kernel folder>]... [--part=<k>/<n>] [--list] [--ladders]\n"
    "                       [--seed=<n>] [--cpu-mask=<m>]\n"
    "  runs every registered family's rows this processor can run against row 0\n"
    "  --family=<glob>  only families whose name matches (* and ?), repeatable\n"
    "  --folder=<name>  only families registered by check units of <name>/tests, repeatable\n"
    "  --part=<k>/<n>   of those, only the k-th of every n, so that n processes share them\n"
    "  --list           name the families and their rows, run nothing\n"
    "  --ladders        hold the families' tables against the selection rule, run no row\n"
    "  --seed=<n>       the random seed (also QV_TEST_SEED)\n"
    "  --cpu-mask=<m>   only the rows processor type m could run\n";

// 0 on success, else the exit status.
int parse(int argc, char** argv, Options& o, std::ostream& out)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Returns the text after the prefix, or null when the argument is another option. It
        // points into argv and is therefore terminated; "--family=" alone gives an empty string,
        // not null.
        auto value = [&](std::string_view name) -> const char* {
            return a.substr(0, name.size()) == name ? argv[i] + name.size() : nullptr;
        };
        if (const char* v = value("--family=")) {
            o.families.emplace_back(v);
        } else if (const char* v = value("--folder=")) {
            o.folders.emplace_back(v);
        } else if (const char* v = value("--part=")) {
            // "3/8" splits into "3" and "8". Both numbers may reach 65536, and the part counts
            // from 1 up to the number of parts, which also rules out zero parts and so a division
            // by zero when families are shared out.
            const char* slash = std::strchr(v, '/');
            const std::string k = slash ? std::string(v, slash) : std::string();
            if (!slash || !parse_u64(k.c_str(), 1u << 16, o.part) || !parse_u64(slash + 1, 1u << 16, o.parts) ||
                o.part < 1 || o.part > o.parts) {
                out << "bad --part value '" << v << "'\n";
                return 2;
            }
        } else if (a == "--list") {
            o.list = true;
        } else if (a == "--ladders") {
            o.ladders = true;
        } else if (const char* v = value("--seed=")) {
            if (!parse_u64(v, ~uint64_t{0}, o.seed)) {
                out << "bad --seed value '" << v << "'\n";
                return 2;
            }
            o.seedGiven = true;
        } else if (const char* v = value("--cpu-mask=")) {
            uint64_t m;
            // The upper limit makes the narrowing to 32 bits below lossless.
            if (!parse_u64(v, 0xFFFFFFFFu, m)) {
                out << "bad --cpu-mask value '" << v << "'\n";
                return 2;
            }
            o.maskGiven = true;
            o.mask = static_cast<uint32_t>(m);
        } else if (a == "--help" || a == "-h") {
            out << kUsage;
            // 3 marks a request for help: the caller stops as for an error but exits with 0.
            return 3;
        } else {
            out << "unknown option '" << a << "'\n" << kUsage;
            return 2;
        }
    }
    return 0;
}

// Folders are alternatives to each other and so are globs, but a family has to pass both groups
// when both are given.
bool selected(const RegisteredFamily& f, const Options& o)
{
    // A folder's check units sit in its own tests/ folder; matching that
    // keeps a subsystem's front end from taking in its unit folders' families.
    if (!o.folders.empty() && std::none_of(o.folders.begin(), o.folders.end(), [&](const std::string& folder) {
            // The slash in front makes the whole folder name count: "dct" finds "/dct/tests/" but
            // not "/idct/tests/".
            return std::string_view(f.source).find("/" + folder + "/tests/") != std::string_view::npos;
        }))
        return false;
    if (o.families.empty())
        return true;
    for (const std::string& g : o.families)
        if (glob_match(g, f.family))
            return true;
    return false;
}

std::string hex(uint32_t v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%x", v);
    return buf;
}

} // namespace

// The generator starts from the seed hashed with the family and then the row, so a row draws the
// same numbers whichever other rows or families run. Changing the order of the hashes, or renaming
// a row, changes its random cases.
RowCheckBase::RowCheckBase(std::string_view familyName, std::string_view row, uint64_t seed,
                           std::vector<CheckFailure>& failures)
    : family(familyName), rowName(row), m_rng(fnv1a(row, fnv1a(familyName, seed))), m_failures(failures)
{
}

// Builds "family/row/geometry" and stores it for the fault reporter, which copies the text, so the
// local string may go. Call it before the kernel runs, or a fault is blamed on the case before.
void RowCheckBase::begin_case(std::string_view geometry)
{
    std::string label;
    label.reserve(family.size() + rowName.size() + geometry.size() + 2);
    label.append(family).append("/").append(rowName).append("/").append(geometry);
    set_current_case(label);
}

// Records the failure and returns, so the check itself decides whether to go on. The label has the
// same shape as the one begin_case sets.
void RowCheckBase::fail(std::string geometry, std::string detail)
{
    m_failed = true;
    m_failures.push_back({std::string(family) + "/" + std::string(rowName) + "/" + geometry, std::move(detail)});
}

const std::vector<RegisteredFamily>& registered_families()
{
    return families();
}

// The constant result lets a namespace-scope initialiser call this. Appending may move the stored
// families, so registration has to be over before anyone keeps pointers or references into the
// list, as kernel_check_main does.
bool add_family(RegisteredFamily family)
{
    families().push_back(std::move(family));
    return true;
}

// Finds what makes a family unfit to run: a name registered twice, a wrong row 0, misnamed rows,
// or two rows with one function. The list is expected to contain the family itself, so a count of
// 1 is normal.
std::vector<std::string> refusals(const RegisteredFamily& f, const std::vector<RegisteredFamily>& all)
{
    std::vector<std::string> out;
    size_t sameName = 0;
    for (const RegisteredFamily& other : all)
        sameName += other.family == f.family;
    if (sameName > 1)
        out.push_back("registered " + std::to_string(sameName) + " times");
    const std::string prefix = std::string(f.family) + "_";
    for (size_t i = 0; i < f.rows.size(); ++i) {
        const std::string_view name = f.rows[i].name;
        // Row 0 is what the other rows are compared with, so it has to carry the reference name
        // and need no processor feature.
        if (i == 0) {
            if (name != prefix + "reference")
                out.push_back("row 0 is not named " + prefix + "reference");
            if (f.rows[0].requiredCpu != eCpu_plain)
                out.push_back("row 0 requires " + hex(f.rows[0].requiredCpu));
            continue;
        }
        // For the prefix "fam_", "fam_avx2_asm" has 12 characters, of which the middle 4, "avx2",
        // must pass isa_name. The size test comes first so that the substrings stay in range and
        // the middle is not empty.
        const bool named = name.size() > prefix.size() + 4 && name.substr(0, prefix.size()) == prefix &&
                           name.substr(name.size() - 4) == "_asm" &&
                           isa_name(name.substr(prefix.size(), name.size() - prefix.size() - 4));
        // A row another family owns (one kernel serving two families) keeps its owner's name.
        const auto borrowed = [&] {
            // Name, function and required features must all agree with the row of the other
            // family; a matching name alone does not excuse a row.
            for (const RegisteredFamily& other : all)
                if (other.family != f.family)
                    for (const RegisteredRow& r : other.rows)
                        if (r.name == name && r.function == f.rows[i].function && r.requiredCpu == f.rows[i].requiredCpu)
                            return true;
            return false;
        };
        if (!named && !borrowed())
            out.push_back("row " + std::to_string(i) + " (" + std::string(name) + ") is not named " + prefix +
                          "<isa>_asm");
        // Comparing only with earlier rows reports a pair once. Row 0 takes part, so a row that
        // merely points at the reference is found.
        for (size_t j = 0; j < i; ++j)
            if (f.rows[j].function == f.rows[i].function)
                out.push_back("rows " + std::to_string(j) + " and " + std::to_string(i) + " share one function");
    }
    return out;
}

namespace {

// The rows that win by their place, not by what they require: Intel and AMD
// copy rows by vendor with the ERMS row last, fills whose ERMS row beats
// SSE2 whatever the vendor, and decoders whose BMI rows need no SSE bit.
constexpr std::string_view kTableOrdered[] = {
    "qv_copy_memory_temporal",         "qv_copy_memory_non_temporal",     "qv_set_memory_byte_non_temporal",
    "qv_set_memory_word_non_temporal", "qv_set_memory_dword_non_temporal", "qv_decode_ac_dv_16s",
    "qv_decode_segment_vlc_dv_16s",    "qv_decode_luma_block_jpeg_16s",   "qv_decode_chroma_block_jpeg_16s",
};

// The level a row's name ends with: "avx2" of "avx2", "sse2" of a borrowed
// row's "qv_other_family_8u_sse2".
std::string_view named_level(std::string_view shortName)
{
    const size_t underscore = shortName.rfind('_');
    return underscore == std::string_view::npos ? shortName : shortName.substr(underscore + 1);
}

} // namespace

// False for the families listed above. The result goes to ladder_faults as nested and switches off
// the checks that expect later rows to require more.
bool ladder_rises(std::string_view family)
{
    return std::find(std::begin(kTableOrdered), std::end(kTableOrdered), family) == std::end(kTableOrdered);
}

// Checks a table without calling a kernel: names against requirements, rows that can never win,
// the rising order, and the choice under each given mask. Only the rising order and the search for
// a better row depend on nested.
std::vector<std::string> ladder_faults(const RegisteredFamily& f, const std::vector<NamedCpuMask>& masks, bool nested)
{
    std::vector<QuovantSoftware::impl_table_row<const void*>> table;
    // The table keeps the order of the rows, so an index from select_row is also an index into
    // f.rows.
    for (const RegisteredRow& r : f.rows)
        table.push_back({r.function, r.requiredCpu, 0});
    const auto select = [&](uint32_t mask) { return QuovantSoftware::select_row(table.data(), table.size(), mask); };
    const auto row = [&](size_t i) {
        return "row " + std::to_string(i) + " (" + std::string(f.rows[i].shortName) + ", " +
               hex(f.rows[i].requiredCpu) + ")";
    };
    const auto needs = [&](size_t i) { return f.rows[i].requiredCpu; };
    const std::string family(f.family);
    std::vector<std::string> out;

    for (size_t i = 0; i < f.rows.size(); ++i) {
        const std::string_view level = named_level(f.rows[i].shortName);
        // "reference" is a known name as well and stands for eCpu_plain, so a row 0 with that
        // short name passes the same test as the others.
        const std::optional<uint32_t> named = cpu_mask_named(level);
        if (!named)
            out.push_back(family + ": " + row(i) + " ends with " + std::string(level) + ", no level or generation");
        else if (*named != needs(i))
            out.push_back(family + ": " + row(i) + " requires " + cpu_mask_name(needs(i)) + " where its name says " +
                          std::string(level) + " (" + hex(*named) + ")");
    }
    // A row that loses under exactly its own requirements loses to one that needs no more than it
    // does. Two rows with equal requirements are caught here, since only one of them can be
    // chosen.
    for (size_t i = 1; i < f.rows.size(); ++i)
        if (const size_t chosen = select(needs(i)); chosen != i)
            out.push_back(family + ": " + row(i) + " is never selected: under its own mask " + row(chosen) +
                          " is, requiring nothing more");
    if (nested)
        for (size_t i = 1; i < f.rows.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (const uint32_t lacked = needs(j) & ~needs(i)) {
                    // With 0x18 required by the earlier row and 0x10 by this one, 0x8 is lacking.
                    out.push_back(family + ": " + row(i) + " lacks " + cpu_mask_name(lacked) + ", which earlier " +
                                  row(j) + " requires: the ladder does not rise");
                    // One report per row is enough, naming the earliest row that breaks the order.
                    break;
                }
    // One report per pair of rows: a ladder out of order shows under many masks.
    std::set<std::pair<size_t, size_t>> reported;
    for (const NamedCpuMask& m : masks) {
        const size_t chosen = select(m.mask);
        const std::string under = family + ": under " + m.name + " (" + hex(m.mask) + ") " + row(chosen);
        // This holds for table-ordered families too: whatever the order, a selected row must not
        // need a bit the mask does not have.
        if (const uint32_t missing = needs(chosen) & ~m.mask)
            out.push_back(under + " is selected, which needs " + cpu_mask_name(missing) + " besides");
        if (!nested)
            continue;
        // Looks for a row that could run under the mask and needs a bit the chosen one does not.
        // Under 0x38, with a chosen row needing 0x8, a row needing 0x18 is reported for the extra
        // 0x10. The insertion into the set stands last in the condition, so only true findings use
        // up a pair.
        for (size_t k = 0; k < f.rows.size(); ++k)
            if (k != chosen && (needs(k) & ~m.mask) == 0 && (needs(k) & ~needs(chosen)) != 0 &&
                reported.emplace(chosen, k).second)
                out.push_back(under + " is selected, though " + row(k) + " runs there and requires " +
                              cpu_mask_name(needs(k) & ~needs(chosen)) + " more");
    }
    return out;
}

// Follows a family's function pointer through its life: the selector or the picked row before the
// first call, the picked row after it, and still that row once the processor type changes. The
// expected row comes from the mask, so the mask has to match the type under which the selector
// resolves.
std::vector<std::string> pointer_faults(const RegisteredFamily& f, uint32_t mask, uint64_t seed, size_t calls)
{
    const std::string family(f.family);
    if (!f.pointer || !f.check_pointer)
        return {family + ": registered without its pointer"};
    std::vector<QuovantSoftware::impl_table_row<const void*>> table;
    for (const RegisteredRow& r : f.rows)
        table.push_back({r.function, r.requiredCpu, 0});
    const size_t picked = QuovantSoftware::select_row(table.data(), table.size(), mask);
    const void* row = f.rows[picked].function;
    const auto holding = [&](const void* p) {
        for (const RegisteredRow& r : f.rows)
            if (r.function == p)
                return "row " + std::string(r.shortName);
        return std::string(p == f.selector ? "its selector" : "neither its selector nor a row");
    };
    std::vector<std::string> out;
    // The picked row is accepted here as well, since an earlier call in the same process may
    // already have resolved the pointer.
    if (const void* before = f.pointer(); before != f.selector && before != row)
        out.push_back(family + ": holds " + holding(before) + " before its first call");
    const auto run = [&](std::string_view when) {
        std::vector<CheckFailure> failures;
        f.check_pointer(seed, calls, failures);
        for (const CheckFailure& x : failures)
            out.push_back(family + ": called through its pointer " + std::string(when) + ", " + x.label + ": " + x.detail);
    };
    run("first");
    if (const void* after = f.pointer(); after != row)
        out.push_back(family + ": holds " + holding(after) + " after its first call, where select_row picks row " +
                      std::string(f.rows[picked].shortName));
    // The pointer is meant to resolve once. If the second run selected anew, it would do so under
    // plain, and the comparison below would see another row wherever plain picks differently. The
    // former type is put back before the findings are made.
    const eCpuType was = qvGetCpuType();
    qvSetCpuType(eCpu_plain);
    run("again under plain");
    qvSetCpuType(was);
    if (const void* later = f.pointer(); later != row)
        out.push_back(family + ": holds " + holding(later) + " once the type is forced to plain, not row " +
                      std::string(f.rows[picked].shortName));
    return out;
}

// Matches the whole text, with ? for one character and * for any run, without recursion. On a
// mismatch it returns to the last star and lets it take one character more. "a*c" against "abcc"
// first tries the star as "b", finds text left over, and succeeds with "bc".
bool glob_match(std::string_view p, std::string_view t)
{
    size_t pi = 0, ti = 0, star = std::string_view::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (pi < p.size() && p[pi] == '*') {
            // Remembers where the star stands and where its run begins; it starts out matching
            // nothing. Only the latest star needs retrying, as a longer run for an earlier one
            // gains nothing.
            star = pi++;
            mark = ti;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be stars, which match nothing.
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

// Returns 0 when the chosen work passed or help was asked for, 1 when a family failed or was
// refused, and 2 for bad options or an empty choice.
int kernel_check_main(int argc, char** argv, std::ostream& out)
{
    Options o;
    if (const int status = parse(argc, argv, o, out))
        return status == 3 ? 0 : status;

    const std::vector<RegisteredFamily>& all = registered_families();
    std::vector<const RegisteredFamily*> chosen;
    // Every n-th family of the registration order, not a run of them: a
    // check unit registers its slow families (the deep sample sizes) together.
    size_t index = 0;
    // The index moves on only for families that pass the filters, so the parts divide the filtered
    // list. Part 2 of 3 takes its positions 1, 4, 7 and so on, counted from 0.
    for (const RegisteredFamily& f : all)
        if (selected(f, o) && index++ % o.parts == o.part - 1)
            chosen.push_back(&f);
    if (chosen.empty()) {
        out << "no registered family matches\n";
        return 2;
    }

    if (o.list) {
        for (const RegisteredFamily* f : chosen) {
            out << f->family << ":";
            for (const RegisteredRow& r : f->rows)
                out << " " << r.shortName << "(" << hex(r.requiredCpu) << ")";
            out << "\n";
        }
        return 0;
    }

    if (o.ladders) {
        const std::vector<NamedCpuMask> masks = known_cpu_masks();
        size_t faulty = 0;
        for (const RegisteredFamily* f : chosen) {
            const std::vector<std::string> faults = ladder_faults(*f, masks, ladder_rises(f->family));
            for (const std::string& x : faults)
                out << "[ ladder   ] " << x << "\n";
            // Adds one per family, however many faults it has, so the subtraction below gives the
            // number of families without any.
            faulty += !faults.empty();
        }
        out << "[ ladders  ] " << chosen.size() - faulty << " families select by the rule under " << masks.size()
            << " processor types, " << faulty << " do not\n";
        return faulty ? 1 : 0;
    }

    const uint32_t detected = detected_cpu_type();
    const uint64_t seed = o.seedGiven ? o.seed : test_seed();
    if (o.seedGiven)
        out << "random seed " << seed << "\n";
    // The library gets only those requested bits this processor has, plus the steering bits, so
    // that its own selection cannot land on a row that would not execute. The harness keeps the
    // full mask. Both are set before the first row runs.
    if (o.maskGiven) {
        // Families that rows call inside see the same processor type.
        qvSetCpuType(static_cast<eCpuType>(o.mask & (detected | kSteeringBits)));
        set_forced_cpu_mask(o.mask);
        out << "rows limited to what processor type " << cpu_mask_name(o.mask) << " could run\n";
    }
    install_fault_reporter();

    size_t passed = 0, failed = 0;
    std::vector<std::string> failedNames;
    for (const RegisteredFamily* f : chosen) {
        // A refused family runs no row and counts as failed, which makes the exit status 1.
        if (const std::vector<std::string> why = refusals(*f, all); !why.empty()) {
            for (const std::string& w : why)
                out << "[ refused  ] " << f->family << ": " << w << "\n";
            ++failed;
            failedNames.emplace_back(f->family);
            continue;
        }
        // The family's generators start from the seed, the family and the
        // row alone, so this repeats its cases whatever else the run chose.
        std::string repeat = "qv_kernel_check --family=" + std::string(f->family) + " --seed=" + std::to_string(seed);
        if (o.maskGiven)
            repeat += " --cpu-mask=" + hex(o.mask);
        set_repeat_command(repeat);
        RowSummary summary;
        std::vector<CheckFailure> failures;
        for (size_t i = 0; i < f->rows.size(); ++i) {
            const RegisteredRow& r = f->rows[i];
            // The requested mask is asked before the processor, so a row that fails both is listed
            // with what the mask lacks.
            if (o.maskGiven && !can_execute(r.requiredCpu, o.mask)) {
                summary.skipped.push_back(std::string(r.shortName) + " (needs " + missing_features(r.requiredCpu, o.mask) +
                                          ")");
                continue;
            }
            // Needed with a mask too, since the mask may name features this processor does not
            // have, and running such a row would end in an illegal instruction.
            if (!can_execute(r.requiredCpu, detected)) {
                summary.skipped.push_back(std::string(r.shortName) + " (needs " +
                                          missing_features(r.requiredCpu, detected) + ")");
                continue;
            }
            summary.ran.emplace_back(r.shortName);
            // A fault in the row ends the process without flushing the stream, so what has been
            // reported so far goes out first.
            out.flush();
            // An exception becomes a failure of this row, and the remaining rows and families
            // still run.
            try {
                f->check(i, seed, failures);
            } catch (const std::exception& e) {
                failures.push_back({std::string(f->family) + "/" + std::string(r.shortName), e.what()});
            }
            // Without this, a fault between two rows would be put down to the last case of the
            // finished one.
            set_current_case({});
        }
        out << "[ rows     ] " << f->family << ": " << summary.line();
        // Row 0 alone is held against nothing but a second run of itself:
        // that proves its guards and that it repeats itself, not its values,
        // which only the family's own tests judge.
        if (f->rows.size() == 1)
            out << "; reference only: canaries and determinism";
        out << "\n";
        for (const CheckFailure& x : failures)
            out << "[ FAILED   ] " << x.label << ": " << x.detail << "\n";
        if (!failures.empty())
            out << "repeat: " << repeat << "\n";
        set_repeat_command({});
        // Skipped rows add no failure, so a family passes when the rows that did run held.
        if (failures.empty()) {
            ++passed;
        } else {
            ++failed;
            failedNames.emplace_back(f->family);
        }
        out.flush();
    }
    out << "[ families ] " << passed << " passed, " << failed << " failed";
    // The names stand in the order of the run, with refused families among them.
    for (size_t i = 0; i < failedNames.size(); ++i)
        out << (i ? ", " : ": ") << failedNames[i];
    out << "\n";
    out.flush();
    return failed ? 1 : 0;
}

} // namespace qvts
