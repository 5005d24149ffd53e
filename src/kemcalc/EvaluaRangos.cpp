#include "EstudioJson.h"

namespace kem {

EstudioEvaluado EvaluaRangos(const RegistroJson&, const Criterios*)
{
    FallaKemcalc(QStringLiteral("unsupported method"));
}

} // namespace kem
