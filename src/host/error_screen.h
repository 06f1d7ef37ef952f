#pragma once

#include <QWidget>
#include <functional>

namespace tavelo {

// Shown over the whole window when a view fails to draw. It uses fixed dark colours and reads
// nothing from the store, so it works whatever state the application is in.
class ErrorScreen : public QWidget {
  Q_OBJECT
public:
  ErrorScreen(const QString& message, std::function<void()> reload,
              std::function<void()> copyDiagnostic, QWidget* parent = nullptr);
};

} // namespace tavelo
