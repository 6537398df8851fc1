#pragma once

#include "tests/support/ConformanceVaults.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace testsupport {

// The base of a test over the real vaults: skipped when VORREL_CONFORMANCE_VAULTS names none,
// failed when the folder's README lists none.
class RealVaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_conformance = ConformanceVaults::fromEnvironment();
        if (!m_conformance) {
            GTEST_SKIP() << ConformanceVaults::skipReason;
        }
        ASSERT_FALSE(m_conformance->vaults().empty())
            << "no vault listed in " << m_conformance->readme();
    }

    const std::vector<ConformanceVaults::Listed>& vaults() const { return m_conformance->vaults(); }

private:
    std::optional<ConformanceVaults> m_conformance;
};

} // namespace testsupport
