// The form's controls as its layout makes them: the layout's face, captions kept to their
// laid-out widths, buttons, and fields whose numbers fit theirs.
#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>

#include "drawing/fields.h"

namespace goldspiral {

// The layout's family at a pixel height, served by whatever fontconfig's rules (ours included)
// match for it.
QFont gothic(int pixelHeight);

// A caption at its top-left corner, sized to its text, painting its own background in the window
// colour; where the layout's face is wider than the width it was laid out at, the caption's face
// is narrowed to that width.
QLabel* makeCaption(QWidget* parent, int left, int top, int width, const char* text, int pixelHeight);

// A button at its place, pressed by Enter when it has the keyboard.
QPushButton* makeButton(QWidget* parent, const QRect& place, const QString& text);

// A field of the table at its place, with its default text and its control's object name; its
// face narrowed as far as needed for the widest number it must show whole.
QLineEdit* makeField(QWidget* parent, Field field, const QRect& place);

}  // namespace goldspiral
