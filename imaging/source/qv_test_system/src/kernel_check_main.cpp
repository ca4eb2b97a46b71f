// qv_kernel_check: every registered kernel family's rows against row 0.
#include "qv_test_system/kernel_registry.h"

#include <iostream>

int main(int argc, char** argv)
{
    return qvts::kernel_check_main(argc, argv, std::cout);
}
