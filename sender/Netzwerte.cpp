/*
 * Recognizes the networks D1 and D2; one leading blank is dropped, so " d2" matches but two blanks
 * do not.
 */
#include "sender/Netzwerte.h"

namespace {

bool istNetz(const QString& netz, const QString& name) {
    const QString ohneBlank = netz.startsWith(' ') ? netz.mid(1) : netz;
    return ohneBlank == name || ohneBlank == name.toLower();
}

} // namespace

bool istNetzD1(const QString& netz) {
    return istNetz(netz, "D1");
}
bool istNetzD2(const QString& netz) {
    return istNetz(netz, "D2");
}
