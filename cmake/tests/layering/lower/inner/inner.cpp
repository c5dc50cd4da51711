#include "lower/inner/inner.h"
int Inner() { return 2; }
