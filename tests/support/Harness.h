#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "平台/Engine.h"
#include "平台/Log.h"
#include "平台/Time.h"

namespace 测试 {

// A fresh engine per test: temporary save directory, captured log, seeded random numbers.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    平台::Engine& engine() { return 平台::Engine::get(); }
    // Runs n frames of 1/60 s (or dt).
    void step(int n = 1, double dt = 1.0 / 60.0);
    void step_seconds(double seconds);
    // Registers a scene built by the function and switches to it at once.
    void load(const std::string& name, std::function<void()> builder);
    bool logged(const std::string& fragment) const { return 平台::Log::contains(fragment); }
    int log_count(const std::string& fragment) const { return 平台::Log::count(fragment); }
    std::string log_text() const;
    const std::string& save_dir() const { return save_dir_; }
    std::string save_path(const std::string& name) const { return save_dir_ + "/" + name; }

  private:
    std::string save_dir_;
};

// A fresh temporary directory, removed when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

} // namespace 测试
