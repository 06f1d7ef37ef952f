/*
 * Sets up the one window's name, title and sizes, and brings it back in front of the user on
 * request.
 */
#include "main_window.h"

namespace tavelo {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("main");
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  resize(kInitialWidth, kInitialHeight);
}

void MainWindow::bringToFront() {
  // Only the minimised flag is cleared, so a window that was maximised before comes back
  // maximised.
  if (isMinimized())
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

} // namespace tavelo
