#pragma once

#include <QMainWindow>

namespace tavelo {

inline constexpr const char* kProductName = "Tavelo";
inline constexpr const char* kVersion = "2.3.1";
inline constexpr const char* kApplicationId = "app.tavelo.desktop";
inline constexpr const char* kWindowTitle = "Tavelo — Personal Management";
inline constexpr int kInitialWidth = 1200;
inline constexpr int kInitialHeight = 760;
inline constexpr int kMinimumWidth = 900;
inline constexpr int kMinimumHeight = 600;

// The one window of the application ("main"); the shell is its central widget.
class MainWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit MainWindow(QWidget* parent = nullptr);

  // Shown, restored when minimised, raised and given the focus (another start asked for it).
  void bringToFront();
};

} // namespace tavelo
