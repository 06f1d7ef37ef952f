#pragma once

#include <QString>
#include <QWidget>

namespace tavelo::testing {

// The widget of type T under `root` whose accessible name (a form field's label) is `name`;
// with `visibleOnly`, among the visible ones.
template <class T> T* findNamed(QWidget* root, const QString& name, bool visibleOnly = false) {
  for (T* w : root->findChildren<T*>())
    if (w->accessibleName() == name && (!visibleOnly || w->isVisible()))
      return w;
  return nullptr;
}

} // namespace tavelo::testing
