/*
 * Returns the dialog configured but not yet opened; closing deletes it, so a caller must not keep
 * the pointer past that.
 */
#include "window/filechooser.h"

#include <QDir>

namespace zodizede::window {

QFileDialog* FileChooser(QWidget* parent, const QString& title, const QString& name) {
  auto* dialog = new QFileDialog(parent, title);
  dialog->setObjectName(name);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setDirectory(QDir::homePath());
  return dialog;
}

}  // namespace zodizede::window
