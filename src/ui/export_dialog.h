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

  // Shows the dialog, modal over parent, pre-filled with the last file exported to. The type
  // follows the name's extension (.png or .svg, in any case); a name with neither gets the
  // chosen type's. Nothing on cancel. The file it comes to is remembered for the next showing.
  std::optional<Choice> execute(QWidget* parent);

  // The last file exported to (or the folder to start in), empty before the first export.
  const QString& lastPath() const { return lastPath_; }
  void setLastPath(const QString& path) { lastPath_ = path; }

 protected:
  // Asks the user: a name and the type chosen in the dialog. Tests answer here instead. The
  // real dialog asks before replacing the file the name comes to, extension added.
  virtual std::optional<Choice> ask(QWidget* parent);

 private:
  QString lastPath_;
};

// The file a chosen name and type come to.
ExportDialog::Choice exportTarget(const QString& path, ExportDialog::Type chosen);

// The question before an existing file is replaced, named as it will be written.
QString replaceQuestion(const QString& path);

}  // namespace goldspiral
