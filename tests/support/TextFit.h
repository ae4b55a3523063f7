#pragma once

#include <QWidget>

#include <string>
#include <vector>

// The texts of a window that some visible control cannot show whole in its own font: labels,
// buttons, check and radio boxes, group captions, panel captions and the entries of combo
// boxes, each measured against the room its control gives it, and every such control against
// the parent that clips it. One line per fault: "Window/Control: "text" needs 120 x 16, has
// 98 x 16".
std::vector<std::string> cutOffTexts(const QWidget* window);

// The same for every window of the program, each shown as designed (without its show handler)
// while it is measured.
std::vector<std::string> cutOffTextsOfEveryWindow();
