// A desktop for the shell that keeps what ShellExecuteA hands it: URIs are
// recorded as {"open", uri} and never opened; pins go to the real
// applications folder (under the test's own home) and are recorded with
// their result. Installed for its lifetime.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/shell/shell_desktop.h"

namespace test_support {

class RecordingShellDesktop final : public shell::ShellDesktop {
 public:
  struct Pin {
    std::string file;
    int result;
  };

  explicit RecordingShellDesktop(std::vector<std::vector<std::string>>* opened) : opened_(opened) {
    shell::InstallShellDesktop(this);
  }
  ~RecordingShellDesktop() override { shell::InstallShellDesktop(nullptr); }
  RecordingShellDesktop(const RecordingShellDesktop&) = delete;
  RecordingShellDesktop& operator=(const RecordingShellDesktop&) = delete;

  int OpenUri(const std::string& uri) override {
    opened_->push_back({"open", uri});
    return 42;
  }
  int PinToStart(const std::string& linkPath) override {
    int result = shell::DefaultShellDesktop().PinToStart(linkPath);
    pins_.push_back({linkPath, result});
    return result;
  }
  // The pins asked for so far, oldest first; taking them clears them.
  std::vector<Pin> TakePins() { return std::exchange(pins_, {}); }

 private:
  std::vector<std::vector<std::string>>* opened_;
  std::vector<Pin> pins_;
};

}  // namespace test_support
