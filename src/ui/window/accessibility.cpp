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
  Image1->setAccessibleName(QString::fromUtf8("図: 円の渦巻き"));
  Image1->setAccessibleDescription(QString::fromUtf8("最初の描画までは空です"));
  Label12->setAccessibleName(QString::fromUtf8("phi (deg*0.0001): まだ描画していません"));
  Button1->setAccessibleName(QStringLiteral("draw"));
  BitBtn1->setAccessibleName(QString::fromUtf8("閉じる"));
  RadioGroup1->setAccessibleName(QString::fromUtf8("円の番号"));
  for (int i = 0; i < RadioGroup1->count(); ++i) RadioGroup1->item(i)->setAccessibleName(RadioGroup1->item(i)->text());
}

void TForm1::describeDrawing() {
  const std::optional<Recipe>& recipe = model_.recipe();
  if (!recipe) return;
  const FieldTexts& f = recipe->fields;
  const QString phi = Label12->text().trimmed();
  const QString description =
      QString::fromUtf8("円 %1 個、%2、最初の円は (%3, %4) で半径 %5、1回あたりの縮小率 %6 x 0.00001、phi = %7 deg*0.0001")
          .arg(QString::fromStdString(f[Field::Count]),
               recipe->numbered ? QString::fromUtf8("番号付き") : QString::fromUtf8("番号なし"),
               QString::fromStdString(f[Field::X0]), QString::fromStdString(f[Field::Y0]),
               QString::fromStdString(f[Field::Radius]), QString::fromStdString(f[Field::Ratio]), phi);
  Image1->setAccessibleDescription(description);
  Label12->setAccessibleName(QStringLiteral("phi = %1 deg*0.0001").arg(phi));
  // Qt's accessibility has no announcement of its own: a notification, named for the drawing
  // and shown to assistive technology (the window shows nothing of it).
  const QString said = QString::fromUtf8("描画しました: ") + description;
  status_->setText(said);
  announcement_->setAccessibleName(said);
  QAccessibleEvent spoken(announcement_, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&spoken);
}

}  // namespace goldspiral
