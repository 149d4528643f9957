// The window's dialogs answered by the test instead of the user: each returns the answer it was
// given, and the animation dialog remembers what it was shown with.
#pragma once

#include <optional>

#include "ui/dialogs/animation_dialog.h"
#include "ui/dialogs/export_dialog.h"

namespace goldspiral::testing {

class ScriptedExportDialog : public ExportDialog {
 public:
  std::optional<Choice> answer;

 protected:
  std::optional<Choice> ask(QWidget*) override { return answer; }
};

class ScriptedAnimationDialog : public AnimationDialog {
 public:
  std::optional<Choice> answer;
  std::optional<Choice> offered;  // what the dialog was shown with

 protected:
  std::optional<Choice> ask(QWidget*, const Choice& last) override {
    offered = last;
    return answer;
  }
};

}  // namespace goldspiral::testing
