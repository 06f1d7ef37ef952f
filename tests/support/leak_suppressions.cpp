// Allocations that system libraries keep for the life of the process, left out of the leak check
// of sanitizer builds. Leaks of our own code still fail the run.
// - fontconfig's fallback patterns, cached by Qt's font database;
// - QPdfView (Qt 6.4): the gesture recogniser it registers through QScroller, and its page
//   renderer's worker and thread, never deleted. Our code makes no QThread of its own (workers are
//   std::thread), and only the first frames of a Qt allocation are seen, so the thread is named
//   by its constructor.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:QScroller::grabGesture\n"
         "leak:QPdfPageRenderer::setRenderMode\n"
         "leak:QThread::QThread\n";
}
#endif
