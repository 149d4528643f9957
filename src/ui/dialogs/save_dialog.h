// SaveDialog1: asks for the name to save under and remembers the last one confirmed.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QWidget>
#include <optional>

namespace goldspiral {

class SaveDialog {
 public:
  virtual ~SaveDialog() = default;

  // Shows the dialog, modal over parent and pre-filled with the remembered name. True when
  // the user confirmed a name, which is then remembered exactly as chosen; a cancel leaves
  // the remembered name as it was.
  bool execute(QWidget* parent);
  const QString& fileName() const { return fileName_; }
  // The folder the dialog opens in while no name is remembered (the last run's, say).
  void setStartFolder(const QString& folder) { startFolder_ = folder; }

 protected:
  // Asks the user; the chosen full path, or nothing on cancel. Tests answer here instead.
  virtual std::optional<QString> ask(QWidget* parent, const QString& prefill);

 private:
  QString fileName_;

 protected:
  QString startFolder_;
};

// Pre-fills a file dialog's name box with a full path: its folder opened where it exists.
void prefillName(QFileDialog& dialog, const QString& name);

}  // namespace goldspiral
