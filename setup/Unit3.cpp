/*
 * Defines the global pointer to the source picker, null until assigned.
 */
#include "setup/Unit3.h"

TQuellDir* QuellDir = nullptr;
