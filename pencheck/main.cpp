// Pencheck: checks and repairs what the pen driver needs outside its own
// programs, in a window or silently.

#include "pencheck/app/pencheck_app.h"

int main(int argc, char** argv) {
  pencheck::CPencheckApp app;
  return app.InitInstance(argc, argv) ? 1 : 0;
}
