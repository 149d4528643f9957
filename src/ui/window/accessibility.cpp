// What Form1 tells assistive technology: each control's name and role, and after a drawing what
// the picture shows and a word that it changed.
#include <QAccessible>
#include <QAccessibleWidget>

#include "ui/window/tform1.h"

namespace goldspiral {
namespace {

// The picture as assistive technology sees it: a graphic, named for what it shows. The word
// after a drawing is a notification, which screen readers speak when it is shown, without
// taking the keyboard.
QAccessibleInterface* pictureAccessible(const QString& key, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  if (key == QLatin1String("goldspiral::PictureView"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
  if (key == QLatin1String("QLabel") && object->objectName() == QLatin1String("Announcement1"))
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
  return nullptr;
}

}  // namespace

void TForm1::describeForAssistiveTechnology() {
  static const bool installed = [] {
    QAccessible::installFactory(pictureAccessible);
    return true;
  }();
  (void)installed;
  for (const FieldInfo& info : fieldTable) edit(info.field)->setAccessibleName(QString::fromUtf8(info.name));
  Image1->setAccessibleName(QStringLiteral("picture: the spiral of circles"));
  Image1->setAccessibleDescription(QStringLiteral("empty until the first drawing"));
  Label12->setAccessibleName(QStringLiteral("phi (deg*0.0001): not drawn yet"));
  Button1->setAccessibleName(QStringLiteral("draw"));
  BitBtn1->setAccessibleName(QString::fromUtf8("閉じる (close)"));
  RadioGroup1->setAccessibleName(QString::fromUtf8("番号 (numbers on the circles)"));
  for (int i = 0; i < RadioGroup1->count(); ++i) RadioGroup1->item(i)->setAccessibleName(RadioGroup1->item(i)->text());
}

void TForm1::describeDrawing() {
  const std::optional<Recipe>& recipe = model_.recipe();
  if (!recipe) return;
  const FieldTexts& f = recipe->fields;
  const QString phi = Label12->text().trimmed();
  const QString description =
      QStringLiteral("%1 circles, %2, first at (%3, %4) with radius %5, shrinking by %6 x 0.00001 each step; phi = %7 deg*0.0001")
          .arg(QString::fromStdString(f[Field::Count]),
               recipe->numbered ? QStringLiteral("numbered") : QStringLiteral("not numbered"),
               QString::fromStdString(f[Field::X0]), QString::fromStdString(f[Field::Y0]),
               QString::fromStdString(f[Field::Radius]), QString::fromStdString(f[Field::Ratio]), phi);
  Image1->setAccessibleDescription(description);
  Label12->setAccessibleName(QStringLiteral("phi = %1 deg*0.0001").arg(phi));
  // Qt's accessibility has no announcement of its own: a notification, named for the drawing
  // and shown to assistive technology (the window shows nothing of it).
  const QString said = QStringLiteral("drawn: ") + description;
  status_->setText(said);
  announcement_->setAccessibleName(said);
  QAccessibleEvent spoken(announcement_, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&spoken);
}

}  // namespace goldspiral
