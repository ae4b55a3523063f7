#pragma once

namespace vcl {

// Teaches Qt's accessibility what the layer's own controls are: a panel with a click handler
// is a button named by its caption (the programs build push buttons from panels), another
// panel a pane with its caption as name. Installed once; every panel calls it.
void installAccessibleControls();

} // namespace vcl
