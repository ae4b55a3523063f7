#pragma once

#include "setup/Ordnerwahl.h"

// The source-directory picker of the directories page.
class TQuellDir : public TOrdnerwahl {
    Q_OBJECT
public:
    TQuellDir() : TOrdnerwahl("QuellDir", "Quellverzeichnis:") {}
};

extern TQuellDir* QuellDir;
