// Making the form's controls in the layout's face.
#include "ui/window/controls.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cstring>
#include <limits>

#include "fonts/font_config.h"

namespace goldspiral {
namespace {

// The widest text of a number that a field must show whole: five characters (the largest count,
// 10001, and a radius such as 70000), or the default's length where that is more.
QString widestNumber(QLineEdit* edit, int characters) {
  const QFontMetrics metrics(edit->font());
  QChar widest = '0';
  for (QChar c : QStringLiteral("0123456789-"))
    if (metrics.horizontalAdvance(c) > metrics.horizontalAdvance(widest)) widest = c;
  return QString(characters, widest);
}

// The room a field gives its text in its style.
int textRoom(QLineEdit* edit) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
  const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
  const QMargins margins = edit->textMargins();
  return contents.width() - margins.left() - margins.right() - 2 * 2;  // the field's own 2-pixel margins
}

// The field's face narrowed, as the captions' are, until the widest number fits its laid-out width.
void fitNumbers(QLineEdit* edit, int characters) {
  QFont font = edit->font();
  for (int stretch = 100; stretch > 50; stretch -= 2) {
    font.setStretch(stretch);
    edit->setFont(font);
    if (QFontMetrics(font).horizontalAdvance(widestNumber(edit, characters)) <= textRoom(edit)) return;
  }
}

}  // namespace

// Qt looks families up in its own list, which knows nothing of fontconfig's aliases: the family
// is substituted by the one fontconfig matches.
QFont gothic(int pixelHeight) {
  static const bool substituted = [] {
    const FontFile file = findFontFile(pictureFontFamily);
    if (!file.family.empty())
      QFont::insertSubstitution(QString::fromUtf8(pictureFontFamily), QString::fromStdString(file.family));
    return true;
  }();
  (void)substituted;
  QFont font(QString::fromUtf8(pictureFontFamily));
  font.setPixelSize(pixelHeight);
  return font;
}

// The layout gives each caption's width as measured in the face it was made for; where ours is
// wider, the caption's face is narrowed to that width, so that no caption runs under its field
// or off the window.
QLabel* makeCaption(QWidget* parent, int left, int top, int width, const char* text, int pixelHeight) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setAutoFillBackground(true);
  QFont font = gothic(pixelHeight);
  l->setFont(font);
  const int natural = l->sizeHint().width();
  if (natural > width) {
    for (int stretch = 100 * width / natural; stretch > 1; --stretch) {
      font.setStretch(stretch);
      l->setFont(font);
      if (l->sizeHint().width() <= width) break;
    }
  }
  l->move(left, top);
  l->adjustSize();
  return l;
}

QPushButton* makeButton(QWidget* parent, const QRect& place, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setGeometry(place);
  b->setAutoDefault(true);  // Enter on the focused button presses it
  return b;
}

QLineEdit* makeField(QWidget* parent, Field field, const QRect& place) {
  const FieldInfo& info = infoOf(field);
  auto* edit = new QLineEdit(QString::fromUtf8(info.defaultText), parent);
  edit->setObjectName(info.control);
  edit->setGeometry(place);
  edit->setMaxLength(std::numeric_limits<int>::max());
  fitNumbers(edit, std::max<int>(5, static_cast<int>(std::strlen(info.defaultText))));
  return edit;
}

}  // namespace goldspiral
