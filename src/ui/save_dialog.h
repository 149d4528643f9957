// SaveDialog1: asks for the name to save under and remembers the last one confirmed.
#pragma once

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

 protected:
  // Asks the user; the chosen full path, or nothing on cancel. Tests answer here instead.
  virtual std::optional<QString> ask(QWidget* parent, const QString& prefill);

 private:
  QString fileName_;
};

}  // namespace goldspiral
