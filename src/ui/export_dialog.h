// The export dialog: a name for the picture as PNG (the default) or SVG.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace goldspiral {

class ExportDialog {
 public:
  enum class Type { Png, Svg };
  struct Choice {
    QString path;
    Type type;
  };
  virtual ~ExportDialog() = default;

  // Shows the dialog, modal over parent. The type follows the name's extension (.png or .svg, in
  // any case); a name with neither gets the chosen type's. Nothing on cancel.
  std::optional<Choice> execute(QWidget* parent);

 protected:
  // Asks the user: a name and the type chosen in the dialog. Tests answer here instead. The
  // real dialog adds the chosen type's extension itself and asks before replacing a file.
  virtual std::optional<Choice> ask(QWidget* parent);
};

// The file a chosen name and type come to.
ExportDialog::Choice exportTarget(const QString& path, ExportDialog::Type chosen);

}  // namespace goldspiral
