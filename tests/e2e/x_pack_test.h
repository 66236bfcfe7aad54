// What the tests of programs on an X server share: an Xvfb of their own, a
// fresh copy of the demo pack, the X tools they use, and the process they
// start, ended after them.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "program_e2e.h"
#include "support/temp_dir.h"
#include "x_server.h"

class XPackTest : public testing::Test {
 protected:
  // Skips where no X server can start; fails where a tool is missing.
  void start_x(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
      ASSERT_EQ(run_command({"sh", "-c", std::string("command -v ") + tool},
                            nullptr, nullptr),
                0)
          << tool << " is not installed (scripts/check installs it)";
    server_ = std::make_unique<x_server>("1280x1024x24");
    if (server_->display().empty())
      GTEST_SKIP() << "the X server (Xvfb) cannot start here";
    dir_ = std::make_unique<temp_dir>();
    work_ = (dir_->path() / "pack").string();
    std::filesystem::copy(pack_path, work_,
                          std::filesystem::copy_options::recursive);
  }

  void TearDown() override {
    end_process(process_);
    server_.reset();
    dir_.reset();
  }

  std::unique_ptr<x_server> server_;
  std::unique_ptr<temp_dir> dir_;
  std::string work_;    // the pack copy
  pid_t process_ = -1;  // what the test started
};
