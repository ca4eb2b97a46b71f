// Error objects: status values and their texts, the location line, and the
// error that throws when it leaves its scope.
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

#include "qv/Error.h"
#include "qv/Exception.h"
#include "qv/ThrowError.h"

namespace {

using qv::ErrorCode;
using std::generic_category;
using std::system_category;

// Keeps the pointers it is given without copying the texts, so they must outlive the object; the
// tests pass literals. message ignores the value it is asked about, so one object answers the same
// text for 2 as for 9.
class Factory : public qv::IErrorCodeFactory {
public:
    Factory(int id, const char* category, const char* message) : m_id(id), m_category(category), m_message(message) {}
    int factory_id() override { return m_id; }
    const char* category_name() override { return m_category; }
    const char* message(int) override { return m_message; }

private:
    int m_id;
    const char* m_category;
    const char* m_message;
};

TEST(ErrorObjects, SetReportsAndTexts) {
    struct Case {
        int err;
        const char* msg;
        const char* file;
        const char* func;
        int line;
        bool success;
        std::string at;
        std::string what;
    };
    const Case cases[] = {
        {0, "done", "/a/b/c.cpp", "f", 7, true, "at file c.cpp:7 function f\n", "done: " + generic_category().message(0)},
        {2, "open", "/a/b/c.cpp", "f", 12, false, "at file c.cpp:12 function f\n",
         "open: " + generic_category().message(2)},
        {EACCES, "", "c:\\x\\y.cpp", "g", 3, false, "at file y.cpp:3 function g\n", generic_category().message(EACCES)},
        {5, "m", "mixed/dir\\z.h", "h", 0, false, "at file z.h:0 function h\n", "m: " + generic_category().message(5)},
        {5, "m", "plain.cpp", "h", -1, false, "", "m: " + generic_category().message(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // A new object for each row, so no text or location from the row before can make a check
        // pass.
        qv::Error e;
        EXPECT_EQ(e.set(c.err, c.msg, c.file, c.func, c.line), c.success);
        EXPECT_EQ(e.success(), c.success);
        EXPECT_EQ(e.at(), c.at);
        EXPECT_EQ(e.msg(), c.msg);
        EXPECT_EQ(e.what(), c.what);
        EXPECT_EQ(e.code().value(), c.err);
        // Holds for the row with value 0 as well: a set that reports success still records the
        // generic source, unlike clear, which takes the id back to 0.
        EXPECT_EQ(e.code().factory_id(), ErrorCode::generic);
        EXPECT_EQ(e.code().error_code(), std::error_code(c.err, generic_category()));
    }
    EXPECT_EQ(qv::detail::MakeAt("f.cpp", "fn", 1), "at file f.cpp:1 function fn\n");
}

TEST(ErrorObjects, WhatIsRebuiltAfterEverySetAndClear) {
    qv::Error e;
    e.set(2, "open", "x.cpp", "f", 1);
    // Copied into a string of its own, so that the next set cannot change the text it is later
    // compared with.
    const std::string first(e.what());
    // The std::errc overload leaves its own mark, errc instead of generic, although the text is
    // still the generic category's for ETIMEDOUT.
    e.set(std::errc::timed_out, "wait", "x.cpp", "f", 2);
    EXPECT_EQ(e.what(), "wait: " + generic_category().message(ETIMEDOUT));
    EXPECT_NE(e.what(), first);
    EXPECT_EQ(e.code().factory_id(), ErrorCode::errc);
    e.clear();
    EXPECT_EQ(e.what(), "");
    EXPECT_EQ(e.msg(), "");
    EXPECT_EQ(e.at(), "");
    EXPECT_TRUE(e.success());
    EXPECT_EQ(e.code().factory_id(), 0);
}

TEST(ErrorObjects, FactoryValuesAndTheirCopies) {
    Factory good(77, "reader", "bad frame");
    qv::Error e;
    // The factory is handed over by address and is declared before the error, so it is destroyed
    // after it. The result is false because 9 is not zero; the text then comes from the factory
    // and not from a standard category.
    EXPECT_FALSE(e.set(9, &good, "decode", "r.cpp", "read", 4));
    EXPECT_EQ(e.code().factory_id(), 77);
    EXPECT_STREQ(e.code().category_name(), "reader");
    EXPECT_EQ(e.what(), "decode: bad frame");
    EXPECT_FALSE(e.code().is_std_error());

    ErrorCode copy(e.code());
    EXPECT_EQ(copy.value(), 9);
    EXPECT_EQ(copy.factory_id(), 77);
    EXPECT_EQ(copy.message(), "bad frame");
    EXPECT_STREQ(copy.category_name(), "reader");

    // A factory that gives no id, or an empty text, leaves a system value.
    Factory noId(0, "reader", "bad frame"), noText(77, "reader", ""), noName(77, nullptr, "x");
    // A null category name counts as unusable too, as noName shows. The cast on the null pointer
    // is needed: the braced list must have one element type, and a bare nullptr would leave it
    // without one.
    for (Factory* f : {&noId, &noText, &noName, static_cast<Factory*>(nullptr)}) {
        ErrorCode c;
        c.set(5, f);
        EXPECT_EQ(c.value(), 5);
        EXPECT_EQ(c.factory_id(), ErrorCode::system);
        EXPECT_EQ(c.message(), system_category().message(5));
        EXPECT_STREQ(c.category_name(), system_category().name());
    }
    ErrorCode zero;
    zero.set(0, &good);  // success takes nothing from the factory
    EXPECT_EQ(zero.factory_id(), ErrorCode::system);
    EXPECT_EQ(ErrorCode(zero).factory_id(), 0);  // a copy of success has no source
}

TEST(ErrorObjects, StandardCopiesRebuildTheirMessage) {
    ErrorCode g;
    g.set(ENOENT);
    EXPECT_TRUE(g.is_std_error());
    EXPECT_TRUE(static_cast<bool>(g));
    ErrorCode copy = g;
    EXPECT_EQ(copy.message(), generic_category().message(ENOENT));
    EXPECT_STREQ(copy.category_name(), generic_category().name());
    EXPECT_EQ(copy.error_code(), std::error_code(ENOENT, generic_category()));

    qv::Error source;
    source.set(ENOENT, "m", "f.cpp", "fn", 1);
    qv::Error other;
    // Setting from another error takes over its message and location as well as its code, and
    // returns the success of the value taken, here false for ENOENT.
    EXPECT_FALSE(other.set(source));
    EXPECT_EQ(other.what(), source.what());
    EXPECT_EQ(other.at(), source.at());
    // This overload takes a finished location text and stores it as given, with no file, line or
    // function put into it.
    EXPECT_FALSE(other.set(g, "again", "here\n"));
    EXPECT_EQ(other.at(), "here\n");
    EXPECT_EQ(other.what(), "again: " + generic_category().message(ENOENT));

    EXPECT_TRUE(ErrorCode::is_std_error(ErrorCode::system));
    EXPECT_FALSE(ErrorCode::is_std_error(ErrorCode::none));
}

// Takes a plain function pointer, so callers pass lambdas without captures, turned into pointers
// by the unary plus. The body must not let an exception out, because the capture is ended only by
// the last statement. Captures of stderr cannot be nested in GoogleTest.
std::string CaptureStderr(void (*body)()) {
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}

TEST(ThrowErrorTest, ThrowsWhatItHoldsWithOneTraceLine) {
    std::string err = CaptureStderr(+[] {
        try {
            // set only stores the failure. The throw comes from the destructor at the closing
            // brace of the try block, which is still inside the block, so the handler below
            // receives it. If nothing is thrown, control passes the handler and its return and
            // reaches ADD_FAILURE.
            qv::ThrowError e;
            e.set(2, "open", "/src/movie.cpp", "Init", 40);
        } catch (const qv::Exception& x) {
            EXPECT_EQ(std::string(x.what()), "open: " + generic_category().message(2));
            EXPECT_EQ(x.code().value(), 2);
            EXPECT_EQ(x.code().message(), generic_category().message(2));
            EXPECT_EQ(x.msg(), "open");
            EXPECT_EQ(x.at(), "at file movie.cpp:40 function Init\n");
            return;
        }
        ADD_FAILURE() << "nothing was thrown";
    });
    // The trace ends in two newlines: one belongs to the location text, the other closes the trace
    // line.
    EXPECT_EQ(err, "Exception throws 'open: " + generic_category().message(2) +
                       "' at file movie.cpp:40 function Init\n\n");
}

TEST(ThrowErrorTest, SuccessThrowsNothing) {
    std::string err = CaptureStderr(+[] {
        // The inner braces end the scope of the error inside the macro, so a throw from its
        // destructor would be counted.
        EXPECT_NO_THROW({
            qv::ThrowError e;
            e.set(0, "fine", "a.cpp", "f", 1);
        });
        EXPECT_NO_THROW({ qv::ThrowError e; });
    });
    EXPECT_EQ(err, "");
}

TEST(ThrowErrorTest, StaysSilentWhileAnotherExceptionUnwinds) {
    // Were it to throw here, the runtime would call std::terminate.
    std::string err = CaptureStderr(+[] {
        try {
            // The runtime_error below destroys this object while it unwinds. The stored failure is
            // then dropped altogether: the first exception arrives unchanged and no trace line is
            // written.
            qv::ThrowError e;
            e.set(5, "io", "a.cpp", "f", 1);
            throw std::runtime_error("first");
        } catch (const qv::Exception&) {
            ADD_FAILURE() << "the error replaced the exception in flight";
        } catch (const std::runtime_error& x) {
            EXPECT_STREQ(x.what(), "first");
        }
    });
    EXPECT_EQ(err, "");
}

TEST(ThrowErrorTest, MadeDuringUnwindingStillThrowsWhenItIsItsOwn) {
    // Made inside a destructor that runs while an exception unwinds: the
    // count it started with already includes that exception.
    struct Guard {
        // A destructor is noexcept by default, so the exception must be caught in here; letting it
        // out would end the program.
        ~Guard() {
            try {
                // An error that merely asked whether some exception is in flight would keep quiet
                // here, and the value 7 would be lost.
                qv::ThrowError e;
                e.set(7, "inner", "g.cpp", "g", 2);
            } catch (const qv::Exception& x) {
                caught = x.code().value();
            }
        }
        // A reference, because the guard is already gone when the test reads the result.
        int& caught;
    };
    int caught = 0;
    // Captured by hand, since the body needs the local variable and so cannot become a plain
    // function pointer. The trace text of the inner throw is read and dropped.
    testing::internal::CaptureStderr();
    try {
        Guard g{caught};
        throw std::runtime_error("outer");
    } catch (const std::runtime_error&) {
    }
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(caught, 7);
}

TEST(ThrowErrorTest, ExceptionFromTwoTexts) {
    // An exception made from texts alone carries a code that counts as success, and its what() is
    // the message without any suffix.
    qv::Exception x("no reader", "at file m.cpp:1 function f\n");
    EXPECT_STREQ(x.what(), "no reader");
    EXPECT_EQ(x.msg(), "no reader");
    EXPECT_TRUE(x.code().success());
    qv::Exception copy = x;
    EXPECT_STREQ(copy.what(), "no reader");
    EXPECT_EQ(copy.at(), x.at());
}

TEST(ErrorObjects, CheckThrowsOnlyOnFailure) {
    qv::Error e;
    EXPECT_NO_THROW(e.Check());
    // Conversion to bool is true for a failure, the reverse of success(), so a fresh object gives
    // false.
    EXPECT_FALSE(static_cast<bool>(e));
    e.set(EIO, "disk", "d.cpp", "w", 9);
    EXPECT_TRUE(static_cast<bool>(e));
    EXPECT_THROW(e.Check(), qv::Exception);
}

}  // namespace
