// Form1's menus: ファイル, 編集 (the history), 表示 and ヘルプ, and the keys that reach them.
#include <QDir>
#include <QMenuBar>
#include <QShortcut>

#include "ui/widgets/alt_navigation_style.h"
#include "ui/window/tform1.h"
#include "ui/window/window_settings.h"

namespace goldspiral {

void TForm1::buildMenus() {
  // A widget does not own the style it is given: one, kept for the program's life, serves
  // every window.
  static AltNavigationStyle* const altNavigation = new AltNavigationStyle;
  menuBar()->setStyle(altNavigation);
  File1 = menuBar()->addMenu(QString::fromUtf8("ファイル"));
  SaveAs1 = File1->addAction(QString::fromUtf8("名前を付けて保存"));
  File1->addSeparator();
  // No mnemonics in this menu, as the window's own ファイル has none. The shortcuts leave a
  // field's keys as they are: Ctrl+C in a field copies its text.
  Export1 = File1->addAction(QString::fromUtf8("エクスポート…"));
  Export1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  CopyImage1 = File1->addAction(QString::fromUtf8("画像をコピー"));
  CopyImage1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  Animation1 = File1->addAction(QString::fromUtf8("アニメーションを書き出す…"));
  File1->addSeparator();
  Open1 = File1->addAction(QString::fromUtf8("開く…"));
  Open1->setShortcut(QKeySequence::Open);
  Recent1 = File1->addMenu(QString::fromUtf8("最近使ったファイル"));
  File1->addSeparator();
  Print1 = File1->addAction(QString::fromUtf8("印刷…"));
  Print1->setShortcut(QKeySequence::Print);
  File1->addSeparator();
  Quit1 = File1->addAction(QString::fromUtf8("終了"));
  Quit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  // The added menus take mnemonics, as Japanese programs write them.

  History1 = menuBar()->addMenu(QString::fromUtf8("編集(&E)"));
  // Ctrl+Z stays the fields' own: inside a field it undoes the field's text.
  Back1 = History1->addAction(QString::fromUtf8("戻る"));
  Back1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  Forward1 = History1->addAction(QString::fromUtf8("進む"));
  Forward1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  History1->addSeparator();
  Reset1 = History1->addAction(QString::fromUtf8("既定値に戻す"));

  View1 = menuBar()->addMenu(QString::fromUtf8("表示(&V)"));
  LivePreview1 = View1->addAction(QString::fromUtf8("ライブ描画"));
  LivePreview1->setCheckable(true);
  View1->addSeparator();
  ZoomIn1 = View1->addAction(QString::fromUtf8("拡大"));
  ZoomIn1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  ZoomOut1 = View1->addAction(QString::fromUtf8("縮小"));
  ZoomOut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  ActualSize1 = View1->addAction(QString::fromUtf8("等倍"));
  ActualSize1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  FitWindow1 = View1->addAction(QString::fromUtf8("全体を表示"));
  View1->addSeparator();
  Style1 = View1->addAction(QString::fromUtf8("スタイル…"));

  Help1 = menuBar()->addMenu(QString::fromUtf8("ヘルプ(&H)"));
  About1 = Help1->addAction(QString::fromUtf8("goldspiral について"));

  // F10 opens the first menu, as on every desktop.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(File1->menuAction()); });

  connect(SaveAs1, &QAction::triggered, this, [this] { runCommand([this] { SaveAs1Click(); }); });
  connect(Export1, &QAction::triggered, this, [this] { runCommand([this] { Export1Click(); }); });
  connect(Animation1, &QAction::triggered, this, [this] { runCommand([this] { Animation1Click(); }); });
  connect(CopyImage1, &QAction::triggered, this, [this] { runCommand([this] { CopyImage1Click(); }); });
  connect(Open1, &QAction::triggered, this, [this] { runCommand([this] { Open1Click(); }); });
  connect(Print1, &QAction::triggered, this, [this] { runCommand([this] { Print1Click(); }); });
  connect(Quit1, &QAction::triggered, this, &QWidget::close);
  connect(Reset1, &QAction::triggered, this, [this] { runCommand([this] { Reset1Click(); }); });
  connect(Back1, &QAction::triggered, this, [this] { runCommand([this] { model_.back(); }); });
  connect(Forward1, &QAction::triggered, this, [this] { runCommand([this] { model_.forward(); }); });
  connect(&model_.history(), &QUndoStack::canUndoChanged, Back1, &QAction::setEnabled);
  connect(&model_.history(), &QUndoStack::canRedoChanged, Forward1, &QAction::setEnabled);
  Back1->setEnabled(false);
  Forward1->setEnabled(false);
  connect(LivePreview1, &QAction::toggled, this, [this](bool on) {
    setLivePreview(on);
    store([on](QSettings& s) { s.setValue(livePreviewKey, on); });
  });
  connect(ZoomIn1, &QAction::triggered, this, [this] { setZoom(zoom_ * 1.25); });
  connect(ZoomOut1, &QAction::triggered, this, [this] { setZoom(zoom_ / 1.25); });
  connect(ActualSize1, &QAction::triggered, this, [this] { setZoom(1.0); });
  connect(FitWindow1, &QAction::triggered, this, [this] { setZoom(fittingZoom()); });
  connect(Style1, &QAction::triggered, this, &TForm1::Style1Click);
  connect(About1, &QAction::triggered, this, &TForm1::showAbout);
  // Read again each time it opens: another window of the program may have added to the list.
  connect(Recent1, &QMenu::aboutToShow, this, &TForm1::updateRecentMenu);
  updateRecentMenu();
}

void TForm1::updateRecentMenu() {
  Recent1->clear();
  const QStringList files = recentFiles();
  for (const QString& path : files) {
    QAction* item = Recent1->addAction(QDir::toNativeSeparators(path));
    connect(item, &QAction::triggered, this, [this, path] { runCommand([this, path] { openRecent(path); }); });
  }
  if (!files.isEmpty()) {
    Recent1->addSeparator();
    QAction* clear = Recent1->addAction(QString::fromUtf8("一覧を消去"));
    clear->setObjectName("ClearRecent1");
    connect(clear, &QAction::triggered, this, [this] {
      noteSettings(clearRecentFiles());
      updateRecentMenu();
    });
  }
  Recent1->setEnabled(!files.isEmpty());
}

}  // namespace goldspiral
