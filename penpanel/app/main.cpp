// penpanel: the suite's settings application.

#include "penpanel/app/startup.h"

int main(int argc, char** argv) { return penpanel::RunPenpanel(argc, argv); }
