// Process hardening as the application's main routine applies it, seen from inside the process
// (each test runs in a process of its own).
#include "process/ProcessHardening.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

TEST(ProcessHardening, NoCoreFileAndNotDumpable) {
    ASSERT_TRUE(ProcessHardening::apply());
    rlimit core{};
    ASSERT_EQ(::getrlimit(RLIMIT_CORE, &core), 0);
    EXPECT_EQ(core.rlim_cur, 0U);
    EXPECT_EQ(core.rlim_max, 0U);
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    // A limit of 0 cannot be raised again by the process itself.
    const rlimit raised{RLIM_INFINITY, RLIM_INFINITY};
    EXPECT_NE(::setrlimit(RLIMIT_CORE, &raised), 0);

    std::ifstream limits("/proc/self/limits");
    std::string line;
    bool seen = false;
    while (std::getline(limits, line)) {
        const std::string name = "Max core file size";
        if (line.starts_with(name)) {
            seen = true;
            std::istringstream values(line.substr(name.size()));
            std::string soft;
            std::string hard;
            values >> soft >> hard;
            EXPECT_EQ(soft, "0") << line;
            EXPECT_EQ(hard, "0") << line;
        }
    }
    EXPECT_TRUE(seen);
}

} // namespace
