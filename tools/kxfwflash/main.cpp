// kxfwflash: shows the firmware state of every board of a known model and,
// with "-F", writes the firmware of each board that needs it.
#include <clocale>
#include <cstdlib>
#include <iostream>

#include "FirmwareFlasher.h"
#include "FlashOptions.h"
#include "kxex/KXExt.h"
#include "qv/QVSmartPtr.h"

namespace {

// Held until the end: the tool ends by quick exit, so the board manager is
// never torn down under threads of its own.
qv::QVSmartPtr<kxex::IKXExtMgr> g_manager;

[[noreturn]] void End(int code) {
    std::cout.flush();
    std::quick_exit(code);
}

}  // namespace

int main(int argc, char** argv) {
    // A machine without this locale runs in the C locale just as well.
    std::setlocale(LC_ALL, "ru_RU.UTF-8");

    kxfwflash::FlashOptions options;
    if (auto code = options.Parse(argc, argv)) return *code;

    if (g_manager.CoCreateInstance(kxex::CLSID_KXExtMgr) != S_OK || !g_manager) {
        std::cout << "\nCan not create KXExtMgr\n" << std::flush;
        End(1);
    }
    kxfwflash::FirmwareFlasher flasher(std::cout);
    if (flasher.ShowFirmwareState(g_manager) && options.Flush() && !flasher.WriteFirmware(g_manager))
        std::cout << "\nSome Problems with Firmware Update. See above\n" << std::flush;
    End(flasher.HadFailure() ? 1 : 0);
}
