#pragma once

#include "host/crash_hooks.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <optional>

namespace tavelo {

// Runs slow, pure work (key derivation, decoding) away from the window's thread and hands the
// result back on it, to `done`, while `context` still exists. A failure nobody could handle goes
// to the crash log as background work that failed.
template <class Result>
void runInBackground(QObject* context, std::function<Result()> work,
                     std::function<void(Result)> done) {
  auto* watcher = new QFutureWatcher<std::optional<Result>>(context);
  QObject::connect(watcher, &QFutureWatcher<std::optional<Result>>::finished, context,
                   [watcher, done = std::move(done)] {
                     std::optional<Result> result = watcher->result();
                     watcher->deleteLater();
                     if (result)
                       done(std::move(*result));
                   });
  watcher->setFuture(QtConcurrent::run([work = std::move(work)]() -> std::optional<Result> {
    try {
      return work();
    } catch (...) {
      reportBackgroundFailure(currentExceptionMessage());
      return std::nullopt;
    }
  }));
}

} // namespace tavelo
