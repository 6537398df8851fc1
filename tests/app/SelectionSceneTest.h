#pragma once

#include "app/MainViewController.h"
#include "discovery/VaultSelectionViewController.h"
#include "tests/app/AppEnvironment.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace apptest {

// A test of the "Choose a Vault" scene, made from the real storyboard, in a fresh home of its own.
class SelectionSceneTest : public testing::Test {
protected:
    // Makes the scene's controller, loads its view and lets it appear once; returns what it
    // wrote.
    std::string appear();

    AppEnvironment m_environment;
    MainViewController m_root;
    std::unique_ptr<VaultSelectionViewController> m_controller;
};

} // namespace apptest
