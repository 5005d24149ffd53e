/*
 * Gives the single, lazily created shared state of the running program.
 */
#include "EstadoGlobal.h"

namespace kem {

EstadoGlobal& Global()
{
    static EstadoGlobal estado;
    return estado;
}

} // namespace kem
