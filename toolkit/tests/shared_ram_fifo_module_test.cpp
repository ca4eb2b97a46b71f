// The shared RAM and FIFO classes as the module serves them, to a fresh
// process that creates them through the registrations directory.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "qv/QVModule.h"
#include "qvtest/process.h"

namespace {

// Points the COM configuration at a scratch registrations directory, loads the module and has it
// register its classes there, then runs the client program and compares its whole output.
// Registration has to precede the run, because the client finds the classes only through that
// directory.
TEST(SharedRamFifoModule, AFreshProcessSharesBytesAndPassesAChunk) {
    qvtest::TempDir scratch;
    const std::string registrations = scratch.Path() + "/registrations";
    std::filesystem::create_directories("/etc/quovant");
    qvtest::WriteFile("/etc/quovant/qvcom.conf", "ComRegDir = " + registrations + "\n");
    void* module = dlopen(QVTOOLKIT_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto* registerServer = reinterpret_cast<qv::DllRegisterServerFn*>(dlsym(module, "DllRegisterServer"));
    ASSERT_EQ(registerServer(), S_OK);

    const qvtest::RunResult client = qvtest::Run({SHARED_RAM_FIFO_CLIENT});
    ASSERT_EQ(client.exitCode, 0) << client.err;
    // The client exits with 0 whatever its steps return, so this exact comparison is the real
    // check; ring 1048576 is the requested 0x100000 in decimal.
    EXPECT_EQ(client.out,
              "shared ram: managers 0x00000000 0x00000000 connect 0x00000000 view 0x00000000 find 0x00000000"
              " bytes shared\n"
              "fifo: managers 0x00000000 0x00000000 answer truetruetruetrue connect 0x00000000 pair 0x00000000"
              " ring 1048576 confirm 0x00000000 find 0x00000000 read the chunk\n");
}

}  // namespace
