/*
 * Hands the command line to runApplication, whose result becomes the exit code.
 */
#include "host/host.h"

int main(int argc, char** argv) {
  return tavelo::runApplication(argc, argv);
}
