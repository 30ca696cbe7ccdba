#include "codage.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace chromacode {

namespace {

bool Simple(const char *nom) { return !nom || !*nom || !std::strcmp(nom, "C") || !std::strcmp(nom, "POSIX"); }

} // namespace

void PasserEnUtf8()
{
    // The character type the environment gives, by glibc's order of precedence.
    const char *tout = std::getenv("LC_ALL");
    const char *type = tout && *tout ? tout : std::getenv("LC_CTYPE");
    if (!type || !*type)
        type = std::getenv("LANG");
    if (!Simple(type))
        return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        return;
    // LC_ALL, when set, overrides every category: it is the one to change.
    setenv(tout && *tout ? "LC_ALL" : "LC_CTYPE", "C.UTF-8", 1);
    std::setlocale(LC_CTYPE, "C");
}

} // namespace chromacode
