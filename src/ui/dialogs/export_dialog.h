// The export dialog: a name for the picture as PNG (the default), SVG, PDF or DXF, its size in
// pixels and its resolution in dots per inch.
#pragma once

#include <QSettings>
#include <QString>
#include <QWidget>
#include <optional>

#include "drawing/picture_geometry.h"
#include "drawing/output_limits.h"
#include "output/output_kinds.h"

namespace goldspiral {

class ExportDialog {
 public:
  enum class Type { Png, Svg, Pdf, Dxf };
  struct Choice {
    QString path;
    Type type;
    int size = pictureSize;  // pixels a side: the PNG's, and with dpi the vector outputs' physical size
    int dpi = defaultDpi;
  };
  virtual ~ExportDialog() = default;

  // Shows the dialog, modal over parent, pre-filled with the last file exported to and the last
  // options. The type follows the name's extension (.png, .svg, .pdf or .dxf, in any case); a
  // name with none of them gets the chosen type's. Nothing on cancel. The file it comes to and
  // the options are remembered for the next showing.
  std::optional<Choice> execute(QWidget* parent);

  // The last file exported to (or the folder to start in), empty before the first export.
  const QString& lastPath() const { return lastPath_; }

  // What the last showings chose, kept between runs; values out of range are not taken back.
  void restore(const QSettings& settings);
  void store(QSettings& settings) const;

 protected:
  // Asks the user: a name, the type chosen in the dialog, the size and the dpi. Tests answer
  // here instead. The real dialog refuses a size or dpi out of range and asks before replacing
  // the file the name comes to, extension added.
  virtual std::optional<Choice> ask(QWidget* parent);

 private:
  QString lastPath_;
  Type lastType_ = Type::Png;
  int lastSize_ = pictureSize;
  int lastDpi_ = defaultDpi;
};

// The kind of file a type is written as.
OutputKind outputKindOf(ExportDialog::Type type);

// The file a chosen name and type come to.
ExportDialog::Choice exportTarget(const QString& path, ExportDialog::Type chosen);

// The question before an existing file is replaced, named as it will be written.
QString replaceQuestion(const QString& path);

// The reading of a size or dpi field: the whole number in [lowest, highest], or nothing.
std::optional<int> numberInRange(const QString& text, int lowest, int highest);

// Why a file cannot be written into the folder its name is in (none, not a folder, not
// writable), or nothing where it can be.
std::optional<QString> folderRefusal(const QString& path);

// What the dialog says when a size or a dpi is out of range.
QString sizeRangeMessage();
QString dpiRangeMessage();

}  // namespace goldspiral
