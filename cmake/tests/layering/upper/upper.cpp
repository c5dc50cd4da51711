#include UPPER_INCLUDES
int Upper() { return 3; }
