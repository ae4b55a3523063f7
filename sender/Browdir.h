#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

class TBrowserDir : public vcl::TForm {
    Q_OBJECT
public:
    TBrowserDir();

private:
    void CreateControls();
};

extern TBrowserDir* BrowserDir;
