// Until a subsystem is built its entry points fail: no stub may ever pass
// for a success.
#include <gtest/gtest.h>

#include "qv_services/qv_image_resize.h"
#include "qv_services/qv_intra_codecs.h"

namespace {

TEST(QVServiceStubs, EveryCreatorGivesNothing)
{
    using Creator = QuovantSoftware::IBasicInterface* (*)();
    const struct {
        const char* name;
        Creator create;
    } creators[] = {
        {"qvCreateDVCPRO100Encoder50Hz", &qvCreateDVCPRO100Encoder50Hz},
        {"qvCreateDVCPRO100Encoder60Hz", &qvCreateDVCPRO100Encoder60Hz},
    };
    for (const auto& creator : creators)
        EXPECT_EQ(creator.create(), nullptr) << creator.name;
}

}  // namespace
