#pragma once

#include "host/crash_hooks.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace tavelo {

// What background work that threw left behind: its message.
struct BackgroundFailure {
  std::string message;
};

// Runs slow, pure work (key derivation, decoding) away from the window's thread and hands the
// result back on it, to `done`, while `context` still exists. Work that throws goes to the crash
// log as background work that failed, and `failed` is called with its message instead, so that
// whoever waits (a busy dialog) is never left waiting.
template <class Result>
void runInBackground(QObject* context, std::function<Result()> work,
                     std::function<void(Result)> done,
                     std::function<void(const std::string&)> failed) {
  using Outcome = std::variant<Result, BackgroundFailure>;
  auto* watcher = new QFutureWatcher<Outcome>(context);
  QObject::connect(watcher, &QFutureWatcher<Outcome>::finished, context,
                   [watcher, done = std::move(done), failed = std::move(failed)] {
                     Outcome outcome = watcher->result();
                     watcher->deleteLater();
                     if (auto* result = std::get_if<Result>(&outcome))
                       done(std::move(*result));
                     else
                       failed(std::get<BackgroundFailure>(outcome).message);
                   });
  watcher->setFuture(QtConcurrent::run([work = std::move(work)]() -> Outcome {
    try {
      return Outcome(std::in_place_index<0>, work());
    } catch (...) {
      const std::string message = currentExceptionMessage();
      reportBackgroundFailure(message);
      return Outcome(std::in_place_index<1>, BackgroundFailure{message});
    }
  }));
}

} // namespace tavelo
