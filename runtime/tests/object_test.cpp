// The base object, the class templates and the smart pointer, in-process.
#include <gtest/gtest.h>

#include <barrier>
#include <climits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "qv/QVComClassFactory.h"
#include "qv/QVSmartPtr.h"
#include "test_classes.h"

namespace {

using namespace qvtest_com;
using qv::QVComObject;
using qv::QVSmartPtr;

const qv::CLINFO CLINFO_Local = {"{0B1EC700-0000-4000-8000-000000000001}"_guid, "ObjectTest", "Local"};

// Names the step at which creating a CLocal goes wrong, fixed at compile time. kReturnsOne stands
// for a FinalConstruct that answers S_FALSE: a non-negative HRESULT, yet creation treats it as a
// failure and hands out no object.
enum class Setup { kSucceeds, kReturnsOne, kConstructorThrows, kFinalConstructThrows };

// A two-interface class whose set-up behaves as Kind says.
template <Setup Kind>
class CLocal : public qv::QVComObjectRoot<CLocal<Kind>, &CLINFO_Local>,
               public TestObjectFace<CLocal<Kind>, 0, kTwoFaces>,
               public IQVTestGreeter {
public:
    // m_counter is already built when this body runs, so the throw still destroys it. A refused
    // constructor therefore shows as one constructed and one destroyed, while FinalConstruct and
    // FinalRelease stay at zero.
    CLocal() {
        if (Kind == Setup::kConstructorThrows) throw std::runtime_error("refused");
    }
    // The base class depends on the template parameter, so the member template is reached through
    // this->template. Identifiers outside the map, apart from the IQVUnknown identity, end in
    // E_NOINTERFACE.
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return this->template QueryInterfaceMap<IQVTestObject, IQVTestGreeter>(iid, out);
    }
    std::int32_t Twice(std::int32_t value) override { return 2 * value; }
    HRESULT FinalConstruct() {
        // Counted before the throw below, so a set-up that fails this way still shows up as a run.
        Count(kTwoFaces, kFinalConstructRuns);
        if (Kind == Setup::kFinalConstructThrows) throw std::logic_error("refused");
        return Kind == Setup::kReturnsOne ? S_FALSE : S_OK;
    }
    // Takes and drops a reference on itself, also when the object dies
    // uncounted after a failed set-up: it must still die only once.
    void FinalRelease() {
        Count(kTwoFaces, kFinalReleaseRuns);
        QVSmartPtr<IQVTestGreeter> self(this);
    }

private:
    // Counts constructions and destructions through its own lifetime, which keeps the numbers
    // right even when the constructor of the enclosing class throws.
    LifeCounter<kTwoFaces> m_counter;
};
using CGood = CLocal<Setup::kSucceeds>;

// All CLocal variants count into the same kTwoFaces row, and the numbers run on from test to test.
// Compare differences between two readings, not absolute values.
std::int64_t Stat(What what) { return g_Stats[kTwoFaces][what].load(); }

// A reading of the life-cycle counters and the module count. The tests fill it by position, so the
// field order matters: {0, 1, 0, 1, -1} means one object was destroyed, FinalRelease ran once and
// the module count fell by one.
struct Counts {
    std::int64_t constructed, destroyed, finalConstructs, finalReleases;
    std::int32_t module;
    // The values are loaded one after the other, not as one atomic snapshot. Take a reading while
    // no other thread creates or releases objects, as the threaded test does before starting its
    // threads and after joining them.
    static Counts Now() {
        return {Stat(kConstructed), Stat(kDestroyed), Stat(kFinalConstructRuns), Stat(kFinalReleaseRuns),
                qv::g_QVModule.load()};
    }
    Counts operator-(const Counts& o) const {
        return {constructed - o.constructed, destroyed - o.destroyed, finalConstructs - o.finalConstructs,
                finalReleases - o.finalReleases, module - o.module};
    }
    // Compares field by field; when EXPECT_EQ fails, the stream operator below prints both sides
    // by name.
    bool operator==(const Counts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Counts& c) {
    return os << "{constructed " << c.constructed << ", destroyed " << c.destroyed << ", FinalConstruct "
              << c.finalConstructs << ", FinalRelease " << c.finalReleases << ", g_QVModule " << c.module << "}";
}

// Gives the caller one owned reference to a new factory for T. The check is an EXPECT because the
// fatal ASSERT macros work only in functions that return void.
template <class T>
QVSmartPtr<qv::IQVClassFactory> Factory() {
    QVSmartPtr<qv::IQVClassFactory> factory;
    EXPECT_EQ(qv::QVComCreator<T>::CreateClassFactory(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    return factory;
}

// Follows one count by hand from 0 up to 4 and back. The pointers are raw on purpose, so that each
// reference is given back at a visible line instead of by a destructor.
TEST(QVUnknown, IdentityIsStableAndCountsEveryInterface) {
    QVComObject<CGood>* object = nullptr;
    ASSERT_EQ(QVComObject<CGood>::CreateInstance(&object), S_OK);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->OwnRefCount(), 0) << "direct creation hands the object back uncounted";

    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(object->NonDelegatingQueryInterface(qv::IID_IQVUnknown, &first), S_OK);
    EXPECT_EQ(object->OwnRefCount(), 1);
    ASSERT_EQ(object->NonDelegatingQueryInterface(qv::IID_IQVUnknown, &second), S_OK);
    EXPECT_EQ(object->OwnRefCount(), 2);
    EXPECT_EQ(first, second);

    // Every interface answers the same identity and counts on the one object.
    IQVTestGreeter* greeter = nullptr;
    // The one-argument form takes the interface from the type of the pointer, so no identifier is
    // passed.
    ASSERT_EQ(static_cast<qv::IQVUnknown*>(first)->QueryInterface(&greeter), S_OK);
    EXPECT_EQ(object->OwnRefCount(), 3);
    void* third = nullptr;
    ASSERT_EQ(greeter->QueryInterface(qv::IID_IQVUnknown, &third), S_OK);
    // COM's identity rule: two interface pointers belong to the same object exactly when their
    // queries for the unknown give the same address.
    EXPECT_EQ(third, first);
    EXPECT_EQ(greeter->Twice(21), 42);

    Counts before = Counts::Now();
    // Four references are out: first, second, third and greeter. Each Release answers what is
    // left, so 3, 2, 1 and then 0, and nothing is destroyed or finalised before the last one.
    EXPECT_EQ(static_cast<qv::IQVUnknown*>(third)->Release(), 3u);
    EXPECT_EQ(greeter->Release(), 2u);
    EXPECT_EQ(static_cast<qv::IQVUnknown*>(second)->Release(), 1u);
    EXPECT_EQ(Counts::Now() - before, (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(static_cast<qv::IQVUnknown*>(first)->Release(), 0u);
    EXPECT_EQ(Counts::Now() - before, (Counts{0, 1, 0, 1, -1}));
}

// A release at count 0 moves it to -1 and answers 1, so the caller does not read the answer as the
// end of the object. Destruction belongs to the step from 1 to 0, which this call never makes.
TEST(QVUnknown, ReleaseWithoutReferenceKeepsTheObject) {
    QVComObject<CGood>* object = nullptr;
    ASSERT_EQ(QVComObject<CGood>::CreateInstance(&object), S_OK);
    Counts before = Counts::Now();
    EXPECT_EQ(object->NonDelegatingRelease(), 1u);
    EXPECT_EQ(object->OwnRefCount(), -1);
    EXPECT_EQ(Counts::Now() - before, (Counts{0, 0, 0, 0, 0}));
    EXPECT_EQ(object->Twice(2), 4) << "still alive";
    EXPECT_EQ(object->NonDelegatingAddRef(), 1u) << "a count not above zero answers 1";
    EXPECT_EQ(object->OwnRefCount(), 0);
    // Deleting directly takes the same way out as the last Release: FinalRelease runs once and the
    // module count falls by one.
    delete object;  // the owner's way out for an object it never referenced
    EXPECT_EQ(Counts::Now() - before, (Counts{0, 1, 0, 1, -1}));
}

// The count is signed: past its largest value AddRef keeps answering 1.
TEST(QVUnknown, AddRefPastTheLargestCountAnswersOne) {
    // Sets the count directly, since reaching the limit through AddRef would take more than two
    // billion calls.
    struct Wrapping : qv::QVUnknown {
        void Set(std::int32_t n) { m_RefCount = n; }
    } object;
    // From 2147483646 the first AddRef reaches 2147483647 and answers it. The second wraps to
    // -2147483648, which is not above zero, so the answer is 1.
    object.Set(INT32_MAX - 1);
    EXPECT_EQ(object.NonDelegatingAddRef(), static_cast<std::uint32_t>(INT32_MAX));
    EXPECT_EQ(object.NonDelegatingAddRef(), 1u);
    // This object is a local and ends with its scope, not through a count, so the count is put
    // back to zero first.
    object.Set(0);
}

TEST(QVUnknown, FailedQueriesClearTheOutPointer) {
    QVSmartPtr<IQVTestObject> object;
    ASSERT_EQ(Factory<CGood>()->CreateInstance(nullptr, IQVTestObject::__uuid, reinterpret_cast<void**>(&object)),
              S_OK);
    struct Case {
        const char* name;
        qv::IID iid;
    };
    const Case cases[] = {
        {"unknown interface", IID_IQVTestNobody},
        {"marshaler without one aggregated", qv::IID_IQVMarshal},
        {"factory interface on an object", qv::IID_IQVClassFactory},
        {"null identifier", qv::IID_NULL},
    };
    // The out pointer starts at a real address in each case, so finding null afterwards proves
    // that the failed query wrote it.
    int sentinel = 0;
    for (const Case& c : cases) {
        void* out = &sentinel;
        EXPECT_EQ(object->QueryInterface(c.iid, &out), E_NOINTERFACE) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
    }
    EXPECT_EQ(object->OwnRefCount(), 1) << "no failed query took a reference";

    // Both identifiers are ones the object supports, so E_POINTER can come only from the check of
    // the out pointer.
    EXPECT_EQ(object->QueryInterface(qv::IID_IQVUnknown, nullptr), E_POINTER);
    EXPECT_EQ(object->QueryInterface(IQVTestGreeter::__uuid, nullptr), E_POINTER);
    // A bare base object has no interface map, which shows that the base itself clears the out
    // pointer when it refuses an interface.
    qv::QVUnknown base;
    EXPECT_EQ(base.NonDelegatingQueryInterface(qv::IID_IQVUnknown, nullptr), E_POINTER);
    void* out = &base;
    EXPECT_EQ(base.NonDelegatingQueryInterface(IQVTestObject::__uuid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

// Runs each outcome through a class factory and checks three things together: the result code, the
// out pointer and the life-cycle counts. Rows that fail after construction must still show as many
// destructions as constructions.
TEST(QVComClassFactory, CreationOutcomes) {
    struct Case {
        const char* name;
        HRESULT (*create)(qv::IQVUnknown* outer, const qv::IID& iid, void** out);
        qv::IID iid;
        // Whether the case passes the outer object, which makes the call a request for
        // aggregation.
        bool outer;
        HRESULT expected;
        Counts delta;  // after the created object, if any, is released
    };
    // Turns a type, carried by an empty tag value, into a creation function for that type.
    auto create = [](auto tag) {
        using T = typename decltype(tag)::type;
        // The unary plus converts the lambda, which captures nothing, to a plain function pointer.
        // Without it each T would give a different closure type and the rows could not share one
        // field.
        return +[](qv::IQVUnknown* outer, const qv::IID& iid, void** out) {
            // The factory is a temporary that dies at the end of this statement, so its own share
            // of the module count is gone before the delta is read.
            return Factory<T>()->CreateInstance(outer, iid, out);
        };
    };
    // The deltas show how far each attempt got. A missing interface is noticed after the object is
    // complete, hence {1, 1, 1, 1, 0}; a throwing constructor reaches neither FinalConstruct nor
    // FinalRelease; an aggregation that asks for anything but the unknown is refused before
    // construction.
    const Case cases[] = {
        {"plain creation", create(std::type_identity<CGood>{}), IQVTestObject::__uuid, false, S_OK, {1, 1, 1, 1, 0}},
        {"interface the class lacks", create(std::type_identity<CGood>{}), IQVTestInner::__uuid, false,
         E_NOINTERFACE, {1, 1, 1, 1, 0}},
        {"FinalConstruct answers 1", create(std::type_identity<CLocal<Setup::kReturnsOne>>{}),
         IQVTestObject::__uuid, false, S_FALSE, {1, 1, 1, 1, 0}},
        {"constructor throws", create(std::type_identity<CLocal<Setup::kConstructorThrows>>{}),
         IQVTestObject::__uuid, false, E_OUTOFMEMORY, {1, 1, 0, 0, 0}},
        {"FinalConstruct throws", create(std::type_identity<CLocal<Setup::kFinalConstructThrows>>{}),
         IQVTestObject::__uuid, false, E_OUTOFMEMORY, {1, 1, 1, 1, 0}},
        {"aggregation asks for another interface", create(std::type_identity<CGood>{}), IQVTestObject::__uuid, true,
         CLASS_E_NOAGGREGATION, {0, 0, 0, 0, 0}},
    };
    // Created before the loop, so its own construction falls outside the deltas.
    QVSmartPtr<IQVTestObject> outer;
    ASSERT_EQ(Factory<CGood>()->CreateInstance(nullptr, IQVTestObject::__uuid, reinterpret_cast<void**>(&outer)),
              S_OK);
    int sentinel = 0;
    for (const Case& c : cases) {
        Counts before = Counts::Now();
        void* out = &sentinel;
        HRESULT hr = c.create(c.outer ? outer.get() : nullptr, c.iid, &out);
        EXPECT_EQ(hr, c.expected) << c.name;
        // S_OK alone comes with an object. S_FALSE would pass a test for non-negative results and
        // still leave the pointer null, so callers have to compare with S_OK.
        EXPECT_EQ(out == nullptr, c.expected != S_OK) << c.name;
        if (out) static_cast<qv::IQVUnknown*>(out)->Release();
        EXPECT_EQ(Counts::Now() - before, c.delta) << c.name;
    }
    EXPECT_EQ(outer->OwnRefCount(), 1) << "a refused aggregation leaves the outer object's count alone";

    Counts before = Counts::Now();
    // The null out pointer is refused before anything is constructed, which is why no counter
    // moves.
    EXPECT_EQ(Factory<CGood>()->CreateInstance(nullptr, IQVTestObject::__uuid, nullptr), E_POINTER);
    EXPECT_EQ(Counts::Now() - before, (Counts{0, 0, 0, 0, 0}));
}

TEST(QVComClassFactory, DirectCreationRunsTheSameSteps) {
    Counts before = Counts::Now();
    QVComObject<CLocal<Setup::kReturnsOne>>* failing = nullptr;
    EXPECT_EQ(QVComObject<CLocal<Setup::kReturnsOne>>::CreateInstance(&failing), S_FALSE);
    EXPECT_EQ(failing, nullptr);
    QVComObject<CLocal<Setup::kConstructorThrows>>* throwing = nullptr;
    EXPECT_EQ(QVComObject<CLocal<Setup::kConstructorThrows>>::CreateInstance(&throwing), E_OUTOFMEMORY);
    QVComObject<CLocal<Setup::kFinalConstructThrows>>* throwingLater = nullptr;
    EXPECT_EQ(QVComObject<CLocal<Setup::kFinalConstructThrows>>::CreateInstance(&throwingLater), E_OUTOFMEMORY);
    // Three attempts construct and destroy three objects. FinalConstruct and FinalRelease ran
    // twice, since the throwing constructor reached neither.
    EXPECT_EQ(Counts::Now() - before, (Counts{3, 3, 2, 2, 0}));
    EXPECT_EQ(QVComObject<CGood>::CreateInstance(nullptr), E_POINTER);

    // The owner's query takes the first reference; its release ends the object.
    QVComObject<CGood>* object = nullptr;
    ASSERT_EQ(QVComObject<CGood>::CreateInstance(&object), S_OK);
    // An object counts in the module from its creation, even while its own reference count is
    // still 0.
    EXPECT_EQ(qv::g_QVModule.load() - before.module, 1);
    QVSmartPtr<IQVTestGreeter> greeter;
    ASSERT_EQ(object->QueryInterface(IQVTestGreeter::__uuid, reinterpret_cast<void**>(&greeter)), S_OK);
    EXPECT_EQ(object->OwnRefCount(), 1);
    greeter.Release();
    // The fourth object brings the totals to 4, 4, 3 and 3, and the module count is back where it
    // began.
    EXPECT_EQ(Counts::Now() - before, (Counts{4, 4, 3, 3, 0}));
}

TEST(QVComCreator, FactoriesForTheTwoIdentifiersOnly) {
    std::int32_t baseline = qv::g_QVModule.load();
    // Any non-null address will do here; it lets the next check see that the refusal cleared the
    // pointer.
    void* out = &baseline;
    EXPECT_EQ(qv::QVComCreator<CGood>::CreateClassFactory(IQVTestObject::__uuid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(qv::QVComCreator<CGood>::CreateClassFactory(qv::IID_IQVClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(qv::g_QVModule.load(), baseline);

    // The identity answer is a working unknown of the factory.
    ASSERT_EQ(qv::QVComCreator<CGood>::CreateClassFactory(qv::IID_IQVUnknown, &out), S_OK);
    auto* identity = static_cast<qv::IQVUnknown*>(out);
    // A living factory holds the module count up by one, just as an object does.
    EXPECT_EQ(qv::g_QVModule.load(), baseline + 1);
    QVSmartPtr<qv::IQVClassFactory> factory;
    ASSERT_EQ(identity->QueryInterface(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    void* again = nullptr;
    ASSERT_EQ(factory->QueryInterface(qv::IID_IQVUnknown, &again), S_OK);
    EXPECT_EQ(again, out);
    // The factory has three references here: identity, factory and again. Two are given back by
    // hand and the smart pointer keeps the last.
    EXPECT_EQ(static_cast<qv::IQVUnknown*>(again)->Release(), 2u);
    EXPECT_EQ(identity->Release(), 1u);

    // Two locks and one unlock leave one lock; with the living factory itself that makes baseline
    // + 2.
    EXPECT_EQ(factory->LockServer(1), S_OK);
    EXPECT_EQ(factory->LockServer(1), S_OK);
    EXPECT_EQ(factory->LockServer(0), S_OK);
    EXPECT_EQ(qv::g_QVModule.load(), baseline + 2);
    factory.Release();
    EXPECT_EQ(qv::g_QVModule.load(), baseline + 1) << "the lock outlives the factory";
    // A different factory takes the lock off. Locks are kept in the module count and not in the
    // factory that set them, and this temporary adds and removes its own one.
    EXPECT_EQ(Factory<CGood>()->LockServer(0), S_OK);
    EXPECT_EQ(qv::g_QVModule.load(), baseline);
}

// Eight threads share one object and one factory: counts end exact and the
// object is destroyed once, on whichever thread drops the last reference.
TEST(QVUnknown, CountsHoldAcrossThreads) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    Counts before = Counts::Now();
    auto factory = Factory<CGood>();
    QVSmartPtr<IQVTestObject> shared;
    ASSERT_EQ(factory->CreateInstance(nullptr, IQVTestObject::__uuid, reinterpret_cast<void**>(&shared)), S_OK);
    QVSmartPtr<IQVTestGreeter> greeter;
    ASSERT_EQ(shared->QueryInterface(&greeter), S_OK);

    // Holds the threads back until all eight have arrived, so that their rounds overlap and really
    // compete for the count.
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            // Each AddRef comes before the Release that balances it, so the count cannot fall
            // below the two references held by shared and greeter, and no thread can end the
            // object during the loop.
            for (int i = 0; i < kRounds; ++i) {
                // References taken through different views land on one count.
                if ((i + t) % 2)
                    greeter->AddRef(), shared->Release();
                else
                    shared->AddRef(), greeter->Release();
                shared->AddRef();
                greeter->AddRef();
                shared->Release();
                greeter->Release();
                if (i % 64 == 0) {
                    QVSmartPtr<IQVTestObject> own;
                    if (factory->CreateInstance(nullptr, IQVTestObject::__uuid, reinterpret_cast<void**>(&own)) != S_OK)
                        ADD_FAILURE();
                }
            }
        });
    for (auto& thread : threads) thread.join();
    // Every thread gave back each reference it took.
    EXPECT_EQ(shared->OwnRefCount(), 2);

    // The last references go on two threads at once.
    QVSmartPtr<IQVTestObject> last;
    // Detach and Attach move the reference without changing the count. last and greeter then hold
    // one each, and whichever thread releases second destroys the object.
    last.Attach(shared.Detach());
    std::thread a([&] { last.Release(); });
    std::thread b([&] { greeter.Release(); });
    a.join();
    b.join();
    // The factory counts in the module while it lives, so it has to go before the module
    // difference can be 0.
    factory.Release();
    // Creations happen at i = 0, 64, 128 up to 19968, so the division rounds up: 20063 / 64 = 313
    // per thread. With the shared object that makes 1 + 8 * 313 = 2505.
    const std::int64_t perThread = (kRounds + 63) / 64;
    EXPECT_EQ(Counts::Now() - before,
              (Counts{1 + kThreads * perThread, 1 + kThreads * perThread, 1 + kThreads * perThread,
                      1 + kThreads * perThread, 0}));
}

// A smart pointer that a dying object can look at.
QVSmartPtr<IQVTestObject> g_Holder;
// Written by CWatcher::FinalRelease and read by the test after the object is gone.
bool g_HolderWasEmpty = false;

class CWatcher : public qv::QVComObjectRoot<CWatcher, &CLINFO_Local>, public TestObjectFace<CWatcher, 0, kProbe> {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override {
        return QueryInterfaceMap<IQVTestObject>(iid, out);
    }
    // Runs while the last reference is being dropped, so it sees g_Holder as any code called from
    // a dying object would.
    void FinalRelease() { g_HolderWasEmpty = !g_Holder; }
};

TEST(QVSmartPtr, OwnsExactlyOneReference) {
    QVSmartPtr<IQVTestObject> a;
    ASSERT_EQ(Factory<CGood>()->CreateInstance(nullptr, IQVTestObject::__uuid, reinterpret_cast<void**>(&a)), S_OK);
    // The conversion to a raw pointer takes no reference. raw is borrowed and stays valid while
    // one of the owners below holds the object.
    IQVTestObject* raw = a;
    EXPECT_EQ(raw->OwnRefCount(), 1);
    {
        QVSmartPtr<IQVTestObject> copy(a);
        EXPECT_EQ(raw->OwnRefCount(), 2);
        QVSmartPtr<IQVTestObject> moved(std::move(copy));
        EXPECT_EQ(raw->OwnRefCount(), 2);
        EXPECT_FALSE(copy);
        EXPECT_TRUE(moved == a);
        moved = moved;  // self-assignment keeps the reference
        EXPECT_EQ(raw->OwnRefCount(), 2);
        // The object assigned is the one already held: one reference is taken and one given back,
        // so the count stays at 2.
        moved = raw;
        EXPECT_EQ(raw->OwnRefCount(), 2);
        // Move assignment hands the reference over without touching the
        // source through its out-parameter operator.
        QVSmartPtr<IQVTestObject> target;
        target = std::move(moved);
        EXPECT_EQ(raw->OwnRefCount(), 2);
        EXPECT_FALSE(moved);
        EXPECT_TRUE(target == a);
    }
    EXPECT_EQ(raw->OwnRefCount(), 1);

    IQVTestObject* copied = nullptr;
    // CopyTo takes a reference for the receiver, and Attach below adopts that same reference
    // without adding another.
    EXPECT_EQ(a.CopyTo(&copied), S_OK);
    EXPECT_EQ(copied, raw);
    EXPECT_EQ(raw->OwnRefCount(), 2);
    QVSmartPtr<IQVTestObject> attached;
    attached.Attach(copied);
    EXPECT_EQ(raw->OwnRefCount(), 2);
    EXPECT_EQ(attached.Detach(), raw);
    EXPECT_FALSE(attached);
    // Detach gave the reference up without releasing it, so it has to be returned by hand.
    raw->Release();
    EXPECT_EQ(a.CopyTo(nullptr), E_POINTER);

    // Same object through another interface, a different object, and null.
    QVSmartPtr<IQVTestGreeter> greeter;
    ASSERT_EQ(a->QueryInterface(&greeter), S_OK);
    // The two pointers have different interface types, so the comparison goes by object identity
    // and not by address.
    EXPECT_TRUE(a.IsEqualObject(greeter));
    QVSmartPtr<IQVTestObject> other;
    ASSERT_EQ(Factory<CGood>()->CreateInstance(nullptr, IQVTestObject::__uuid, reinterpret_cast<void**>(&other)),
              S_OK);
    EXPECT_FALSE(a.IsEqualObject(other));
    EXPECT_FALSE(QVSmartPtr<IQVTestObject>().IsEqualObject(other));
    EXPECT_TRUE(QVSmartPtr<IQVTestObject>().IsEqualObject(nullptr));
    greeter.Release();
    EXPECT_EQ(raw->OwnRefCount(), 1);

    // The out-parameter address gives up what was held instead of leaking it.
    Counts before = Counts::Now();
    // Taking the address releases the object held, here its last reference, and yields the emptied
    // slot. Do not use it just to look at a pointer that should keep its object.
    IQVTestObject** slot = &other;
    EXPECT_EQ(*slot, nullptr);
    EXPECT_EQ(Counts::Now() - before, (Counts{0, 1, 0, 1, -1}));
}

// The pointer must be null before it calls Release on the object. Otherwise code run by the dying
// object could reach it again through the same pointer.
TEST(QVSmartPtr, EmptiesItselfBeforeReleasing) {
    QVSmartPtr<qv::IQVClassFactory> factory;
    ASSERT_EQ(qv::QVComCreator<CWatcher>::CreateClassFactory(qv::IID_IQVClassFactory,
                                                             reinterpret_cast<void**>(&factory)),
              S_OK);
    for (int how = 0; how < 2; ++how) {
        ASSERT_EQ(factory->CreateInstance(nullptr, IQVTestObject::__uuid, reinterpret_cast<void**>(&g_Holder)), S_OK);
        // The first round leaves the flag true, so without this reset the second could pass
        // without FinalRelease having run.
        g_HolderWasEmpty = false;
        if (how == 0)
            g_Holder.Release();
        else
            g_Holder = nullptr;
        EXPECT_TRUE(g_HolderWasEmpty) << (how == 0 ? "Release()" : "assignment from null");
    }
}

}  // namespace
