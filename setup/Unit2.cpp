/*
 * Defines the global pointer to the target picker, null until assigned.
 */
#include "setup/Unit2.h"

TZielspeichern* Zielspeichern = nullptr;
