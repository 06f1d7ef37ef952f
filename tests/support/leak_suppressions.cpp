// Allocations that system libraries never free, kept out of the leak check of sanitizer builds:
// fontconfig's fallback patterns, cached by Qt for the life of the process, and the gesture
// recogniser and render thread that QPdfView (Qt 6.4) makes and never deletes. Leaks of our own
// code still fail the run.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:QPdfView::QPdfView\n";
}
#endif
