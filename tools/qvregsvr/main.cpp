// qvregsvr: registers (or with "-u" unregisters) the component modules named
// on its command line, in order, stopping at the first that fails.
#include <clocale>
#include <iostream>

#include "ModuleRegistrar.h"
#include "RegSvrOptions.h"

int main(int argc, char** argv) {
    // A machine without this locale runs in the C locale just as well.
    std::setlocale(LC_ALL, "en_US.UTF-8");

    qvregsvr::RegSvrOptions options;
    if (auto code = options.Parse(argc, argv)) return *code;

    if (options.Modules().empty()) {
        if (!options.Silent()) std::cout << "No Modules File Names found" << '\n' << options.Help() << std::flush;
        return 1;
    }
    return qvregsvr::ModuleRegistrar(std::cout, options.Silent()).Run(options.Modules(), options.Uninstall());
}
