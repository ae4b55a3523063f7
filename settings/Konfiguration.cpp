#include "settings/Konfiguration.h"
