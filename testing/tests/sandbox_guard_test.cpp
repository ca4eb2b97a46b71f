// A program registered to run in the sandbox is inside one however it was
// started; sandbox_guard_test.sh starts this one by hand and looks at the host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(SandboxGuard, WritesToEtcStayInside)
{
    ASSERT_NE(std::getenv("QV_SANDBOXED"), nullptr) << "the program runs outside the sandbox";
    const char* marker = std::getenv("QV_GUARD_MARKER");
    const std::string name = marker ? marker : "qvsandbox-guard-probe";
    std::filesystem::create_directories("/etc/quovant");
    std::ofstream("/etc/quovant/" + name) << "ComRegDir=/nowhere\n";
    EXPECT_TRUE(std::filesystem::exists("/etc/quovant/" + name));
}

}  // namespace
