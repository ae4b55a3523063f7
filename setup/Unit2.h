#pragma once

#include "setup/Ordnerwahl.h"

// The target-directory picker of the directories page.
class TZielspeichern : public TOrdnerwahl {
    Q_OBJECT
public:
    TZielspeichern() : TOrdnerwahl("Zielspeichern", "Zielverzeichnis:") {}
};

extern TZielspeichern* Zielspeichern;
