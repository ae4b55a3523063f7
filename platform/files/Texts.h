#pragma once

#include <QString>

// Upper-casing as the old run time did it: the ASCII letters a to z only, so that
// umlauts and other characters stay as typed.
void InGrossbuchstaben(QString& text);
QString AlsGrossbuchstaben(QString text);
